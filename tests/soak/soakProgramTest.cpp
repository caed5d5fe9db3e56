// The real program under half a minute of random real input: drags with every
// button and modifier, the pan key, quick double presses, pointer trips out of
// the window and resizes down to a single pixel. It must keep running, keep
// its memory flat once the trail is full, and still end on Escape, with
// status 0 and nothing printed. Bounded in time; the seed is printed for a rerun.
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

// Two phases: random input with resizes, then random input at the window's
// own size while resident memory is sampled once a second. Each resize makes
// the driver free and make its multisampled buffers again, which moves the
// resident size by tens of megabytes either way; at one size it is steady.
constexpr auto resizingPhase = 18s;
constexpr auto steadyPhase = 12s;
// Long enough for several frames at a new size. Whether the picture changes
// says nothing here: the random drags may have turned the scene out of view.
constexpr auto settle = 300ms;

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

	void act(bool resizing) {
		switch (pick(0, 9)) {
		case 0:
			if (resizing) resize();
			break;
		case 1: doublePress(); break;
		case 2: wander(); break;
		default: drag(); break;
		}
	}

	void restoreSize() { resizeTo(1024, 768); }

	void visitEverySize() {
		for (const auto& size : sizes) {
			resizeTo(size[0], size[1]);
			std::this_thread::sleep_for(settle);
		}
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
		const auto& size = sizes[pick(0, 7)];
		resizeTo(size[0], size[1]);
		pause();
	}

	void resizeTo(int width, int height) {
		XResizeWindow(session.x().raw(), session.window(), static_cast<unsigned>(width), static_cast<unsigned>(height));
		session.x().sync();
	}

	static constexpr int sizes[8][2] = {{1, 1}, {2, 3}, {1, 700}, {900, 1}, {40, 30}, {300, 200}, {1280, 1024}, {1024, 768}};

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
	auto keepGoing = [&](std::chrono::steady_clock::duration length, bool resizing, std::vector<long>* samples) {
		const auto start = std::chrono::steady_clock::now();
		auto nextSample = start;
		while (std::chrono::steady_clock::now() - start < length) {
			ASSERT_TRUE(session.process().running()) << "the program ended during the soak: "
			                                         << *session.process().status() << "\nstderr: "
			                                         << session.process().standardError();
			user.act(resizing);
			if (samples && std::chrono::steady_clock::now() >= nextSample) {
				samples->push_back(residentKiB(pid));
				nextSample += 1s;
			}
		}
	};
	user.visitEverySize();
	keepGoing(resizingPhase, true, nullptr);
	user.restoreSize();
	std::this_thread::sleep_for(settle);
	std::vector<long> samples;  // KiB
	keepGoing(steadyPhase, false, &samples);

	session.x().focus(session.window());
	session.x().typeKey(XK_Escape);
	auto status = session.process().wait(10s);
	EXPECT_TRUE(status.exitedWith(0)) << status;
	EXPECT_EQ(session.process().standardOutput(), "");
	EXPECT_EQ(session.process().standardError(), "");

#ifndef NODESCENE_SANITIZED  // the sanitizers keep freed memory in quarantine: RSS grows by design
	std::printf("resident KiB:");
	for (long kib : samples) std::printf(" %ld", kib);
	std::printf("\n");
	ASSERT_GE(samples.size(), 4u);
	// The trail has long been full: what must not happen is growth that goes
	// on, so the second half may not reach above the first half's peak.
	const auto half = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
	const long early = *std::max_element(samples.begin(), half);
	const long late = *std::max_element(half, samples.end());
	EXPECT_LE(late - early, 2048) << "resident memory went on growing, from a peak of " << early << " KiB to "
	                              << late << " KiB";
#endif
}
