// The real program under half a minute of random real input: drags with every
// button and modifier, the pan key, quick double presses, pointer trips out of
// the window and resizes down to a single pixel. It must keep drawing, keep
// its memory flat once the trail is full, and end on Escape with status 0 and
// nothing printed. Bounded in time; the seed is printed for a rerun.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "ProgramSession.h"

using namespace std::chrono_literals;
using testsupport::ProgramSession;

namespace {

constexpr auto soakDuration = 30s;
// Resident memory is sampled from here on: by then the trail is full and the
// driver's buffers for every window size have been made at least once.
constexpr auto warmUp = 8s;

long residentKiB(pid_t pid) {
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	for (std::string line; std::getline(status, line);) {
		if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
	}
	return -1;
}

class RandomUser {
public:
	RandomUser(ProgramSession& session, unsigned seed) : session(session), random(seed) {}

	void act() {
		switch (pick(0, 9)) {
		case 0: resize(); break;
		case 1: doublePress(); break;
		case 2: wander(); break;
		default: drag(); break;
		}
	}

	void restoreSize() {
		XResizeWindow(session.x().raw(), session.window(), 1024, 768);
		session.x().sync();
	}

private:
	int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

	void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(pick(0, 30))); }

	// Somewhere in or a little beyond the window, negative positions included.
	void movePointer() { session.x().movePointer(session.window(), pick(-60, 1080), pick(-60, 820)); }

	void drag() {
		static const KeySym modifiers[] = {0, XK_Control_L, XK_Alt_L, XK_m, XK_Shift_L};
		const KeySym modifier = modifiers[pick(0, 4)];
		const unsigned button = static_cast<unsigned>(pick(1, 3));
		movePointer();
		if (modifier) session.x().pressKey(modifier);
		session.x().pressButton(button);
		for (int steps = pick(1, 12); steps > 0; --steps) {
			movePointer();
			pause();
		}
		session.x().releaseButton(button);
		if (modifier) session.x().releaseKey(modifier);
	}

	void doublePress() {
		movePointer();
		for (int i = 0; i < 2; ++i) {
			session.x().pressButton(1);
			session.x().releaseButton(1);
			std::this_thread::sleep_for(std::chrono::milliseconds(pick(5, 80)));
		}
	}

	void wander() {
		for (int steps = pick(1, 20); steps > 0; --steps) movePointer();
	}

	void resize() {
		static const int sizes[][2] = {{1, 1}, {2, 3}, {1, 700}, {900, 1}, {40, 30}, {300, 200}, {1280, 1024}, {1024, 768}};
		const auto& size = sizes[pick(0, 7)];
		XResizeWindow(session.x().raw(), session.window(), static_cast<unsigned>(size[0]),
		              static_cast<unsigned>(size[1]));
		session.x().sync();
		pause();
	}

	ProgramSession& session;
	std::mt19937 random;
};

} // namespace

TEST(SoakProgramTest, RandomInputForHalfAMinuteThenEscape) {
	const unsigned seed = std::random_device{}();
	RecordProperty("seed", static_cast<int>(seed));
	std::printf("seed %u\n", seed);

	ProgramSession session;
	ASSERT_TRUE(session.launch(NODESCENE_PROGRAM)) << session.failure();
	session.x().focus(session.window());
	const pid_t pid = session.process().pid();

	RandomUser user(session, seed);
	std::vector<long> samples;  // KiB, one a second after the warm-up
	const auto start = std::chrono::steady_clock::now();
	auto nextSample = start + warmUp;
	while (std::chrono::steady_clock::now() - start < soakDuration) {
		ASSERT_TRUE(session.process().running()) << "the program ended during the soak: "
		                                         << *session.process().status() << "\nstderr: "
		                                         << session.process().standardError();
		user.act();
		if (std::chrono::steady_clock::now() >= nextSample) {
			samples.push_back(residentKiB(pid));
			nextSample += 1s;
		}
	}

	user.restoreSize();
	EXPECT_TRUE(session.x().waitForFrames(session.window(), 3, 5s)) << "the program no longer draws";

	session.x().focus(session.window());
	session.x().typeKey(XK_Escape);
	auto status = session.process().wait(10s);
	EXPECT_TRUE(status.exitedWith(0)) << status;
	EXPECT_EQ(session.process().standardOutput(), "");
	EXPECT_EQ(session.process().standardError(), "");

#ifndef NODESCENE_SANITIZED  // the sanitizers keep freed memory in quarantine: RSS grows by design
	ASSERT_GE(samples.size(), 10u);
	const auto third = static_cast<std::ptrdiff_t>(samples.size() / 3);
	const long early = *std::max_element(samples.begin(), samples.begin() + third);
	const long late = *std::max_element(samples.end() - third, samples.end());
	// A frame that kept a few bytes would add megabytes over the thousands of
	// frames of the soak; the driver's own variation stays well below this.
	EXPECT_LE(late - early, 2048) << "resident memory grew from " << early << " KiB to " << late << " KiB";
#endif
}
