#include <X11/keysym.h>

#include <thread>

#include "Deadline.h"
#include "programTest.h"

namespace programtest {
namespace {

using testsupport::Clock;
using testsupport::milliseconds;

constexpr unsigned leftButton = 1;

// Pixels of the root node's green y axis in the block from 9 to 18 pixels
// above the centre, 9 pixels wide. In the start view the camera looks along
// -z with world +y up, and the root node only ever turns about the world y
// axis, so its y axis stands straight up from the centre whatever the scene's
// motion: 20 pixels long and 3 wide, about 40 pixels of the block. That is
// what the start view and any other view of the moving scene can be told
// apart by; a pixel-by-pixel comparison cannot, since the nodes go on turning
// between two pictures.
int greenAboveCentre(const RgbImage& picture) {
	const int cx = picture.width() / 2;
	const int cy = picture.height() / 2;
	int count = 0;
	for (int y = cy - 18; y <= cy - 9; ++y) {
		for (int x = cx - 4; x <= cx + 4; ++x) {
			Rgb c = picture.at(x, y);
			// Edge pixels of the line mix with the background under multisampling;
			// a pixel counts while green clearly dominates it.
			if (c.g >= 128 && c.r <= 100 && c.b <= 100) ++count;
		}
	}
	return count;
}

// Half the axis' pixels: lines of the trail that pass in front may hide some.
constexpr int greenInStartView = 20;
// An orbit of 70 degrees about the camera's x axis foreshortens the axis to
// under 7 pixels, all below the block.
constexpr int greenWhenOrbited = 5;

::testing::AssertionResult showsStartView(const RgbImage& picture) {
	if (::testing::AssertionResult r = cornersAreBackground(picture); !r) return r;
	if (::testing::AssertionResult r = cubeAtCentre(picture); !r) return r;
	int green = greenAboveCentre(picture);
	if (green < greenInStartView) {
		return ::testing::AssertionFailure() << "the root node's y axis does not stand up from the centre: " << green
		                                     << " green pixels above it, expected at least " << greenInStartView;
	}
	return ::testing::AssertionSuccess();
}

class CameraProgramTest : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(session.launch(programPath, startTimeout)) << session.failure();
		window = session.window();
		cx = windowWidth / 2;
		cy = windowHeight / 2;
	}

	// Input is seen by the camera only in a frame update, so each step of a
	// gesture is held until two more frames have been shown.
	::testing::AssertionResult settle() {
		if (session.x().waitForFrames(window, 2, framesTimeout)) return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure() << "the program stopped showing new frames";
	}

	// A left drag from the centre 300 pixels straight down, at 180 degrees per
	// 768 pixels: an orbit of about 70 degrees round the camera's x axis. The
	// pointer rests before the release, so nothing coasts afterwards. Returns
	// only once the drag's start lies 300 ms back, so that the next press
	// cannot make a double click with it.
	void orbitDown() {
		testsupport::XClient& x = session.x();
		x.movePointer(window, cx, cy);
		ASSERT_TRUE(settle());
		x.pressButton(leftButton);
		ASSERT_TRUE(settle());
		const Clock::time_point started = Clock::now();
		for (int step = 1; step <= 15; ++step) {
			x.movePointer(window, cx, cy + 20 * step);
			ASSERT_TRUE(x.waitForFrames(window, 1, framesTimeout));
		}
		ASSERT_TRUE(settle());
		x.releaseButton(leftButton);
		ASSERT_TRUE(settle());
		std::this_thread::sleep_until(started + 300ms);
	}

	// Two presses at the centre. The first drag starts no earlier than its
	// press was sent and the second no later than the two frames shown after
	// its press: `took` is the time between those two moments, so the drag
	// starts are certainly closer than that.
	void doubleClickAtCentre(milliseconds* took) {
		testsupport::XClient& x = session.x();
		Clock::time_point firstSent = Clock::now();
		x.pressButton(leftButton);
		ASSERT_TRUE(settle());
		x.releaseButton(leftButton);
		ASSERT_TRUE(settle());
		x.pressButton(leftButton);
		ASSERT_TRUE(settle());
		*took = std::chrono::duration_cast<milliseconds>(Clock::now() - firstSent);
		x.releaseButton(leftButton);
		ASSERT_TRUE(settle());
	}

	void TearDown() override {
		if (!HasFailure()) return;
		for (auto [picture, label] : {std::pair{&start, "start"}, std::pair{&orbited, "orbited"}, std::pair{&reset, "reset"}}) {
			if (!picture->empty()) testsupport::saveArtifact(*picture, pictureName(label));
		}
	}

	ProgramSession session;
	Window window = 0;
	int cx = 0;
	int cy = 0;
	// The pictures the test judged, saved when it fails.
	RgbImage start, orbited, reset;
};

TEST_F(CameraProgramTest, ALeftDragFromTheCentreOrbitsAndTwoQuickPressesBringBackTheStartView) {
	testsupport::XClient& x = session.x();
	x.movePointer(window, cx, cy);
	ASSERT_TRUE(settle());
	start = x.grab(window);
	EXPECT_TRUE(showsStartView(start)) << "at the start";

	ASSERT_NO_FATAL_FAILURE(orbitDown());
	orbited = x.grab(window);
	int green = greenAboveCentre(orbited);
	EXPECT_LE(green, greenWhenOrbited) << "the drag did not turn the view: " << green
	                                   << " green pixels still stand above the centre";

	x.movePointer(window, cx, cy);
	ASSERT_TRUE(settle());
	bool quickEnough = false;
	std::string tries;
	for (int attempt = 0; attempt < 5 && !quickEnough; ++attempt) {
		milliseconds took{0};
		ASSERT_NO_FATAL_FAILURE(doubleClickAtCentre(&took));
		// 10 ms under the camera's 200 ms, for its clock's whole milliseconds.
		quickEnough = took < 190ms;
		tries += " " + std::to_string(took.count()) + " ms";
	}
	ASSERT_TRUE(quickEnough) << "every double click took 190 ms or more (" << tries
	                         << "): the program ran too slowly to tell whether it resets the view";
	reset = x.grab(window);
	EXPECT_TRUE(showsStartView(reset)) << "after two quick presses";
}

TEST_F(CameraProgramTest, TwoPressesFarApartKeepTheOrbitedView) {
	testsupport::XClient& x = session.x();
	ASSERT_NO_FATAL_FAILURE(orbitDown());
	orbited = x.grab(window);
	ASSERT_LE(greenAboveCentre(orbited), greenWhenOrbited) << "the drag did not turn the view";
	x.movePointer(window, cx, cy);
	ASSERT_TRUE(settle());

	x.pressButton(leftButton);
	ASSERT_TRUE(settle());
	Clock::time_point firstSeen = Clock::now();
	x.releaseButton(leftButton);
	ASSERT_TRUE(settle());
	// The first drag started no later than firstSeen, the second starts no
	// earlier than its press is sent.
	std::this_thread::sleep_until(firstSeen + 300ms);
	x.pressButton(leftButton);
	ASSERT_TRUE(settle());
	x.releaseButton(leftButton);
	ASSERT_TRUE(settle());

	reset = x.grab(window);
	int green = greenAboveCentre(reset);
	EXPECT_LE(green, greenWhenOrbited) << "presses 300 ms apart brought the start view back: " << green
	                                   << " green pixels stand above the centre";
}

} // namespace
} // namespace programtest
