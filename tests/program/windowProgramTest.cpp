/*
 * Tests the running program's window through a fixture that launches it on an X server of its own
 * before each test and fails the test if launch fails. Each test then reads the window through the
 * session's X client, checking its properties, size and grabbed pictures, and the first test also
 * ends the program with Escape and checks its status and silent output.
 */
#include <X11/keysym.h>

#include <thread>

#include "programTest.h"

namespace programtest {
namespace {

class WindowProgramTest : public ::testing::Test {
protected:
	// An assertion failing in SetUp keeps the test body from running, so bodies can take
	// session.window() as a live window.
	void SetUp() override { ASSERT_TRUE(session.launch(programPath, startTimeout)) << session.failure(); }

	ProgramSession session;
};

TEST_F(WindowProgramTest, OpensOneUntitledWindowOf1024x768AndPrintsNothingUntilEscape) {
	testsupport::XClient& x = session.x();
	const Window window = session.window();

	EXPECT_EQ(x.processIdOf(window), static_cast<long>(session.process().pid()));
	testsupport::XClient::Size size = x.size(window);
	EXPECT_EQ(size.width, windowWidth);
	EXPECT_EQ(size.height, windowHeight);

	// Either name property may be absent; value_or("") lets an absent one pass as empty, while the
	// next check still demands that at least one exists.
	std::optional<std::string> wmName = x.textProperty(window, "WM_NAME");
	std::optional<std::string> netWmName = x.textProperty(window, "_NET_WM_NAME");
	EXPECT_TRUE(wmName || netWmName) << "the window has no name property at all";
	EXPECT_EQ(wmName.value_or(""), "");
	EXPECT_EQ(netWmName.value_or(""), "");
	EXPECT_EQ(x.title(window), "");

	int viewable = 0;
	// Counts every viewable top-level window on the server, so any second shown window makes the
	// count exceed 1.
	for (Window w : x.topLevelWindows()) {
		if (x.isViewable(w)) ++viewable;
	}
	EXPECT_EQ(viewable, 1) << "the program shows exactly one window";

	// The framebuffer is the window's size: the picture read back is 1024 x 768.
	RgbImage picture = x.grab(window);
	EXPECT_EQ(picture.width(), windowWidth);
	EXPECT_EQ(picture.height(), windowHeight);

	// Escape is sent only after three frames, so the exit path is taken once the loop is running.
	ASSERT_TRUE(x.waitForFrames(window, 3, framesTimeout));
	x.focus(window);
	x.typeKey(XK_Escape);
	ExitStatus status = session.process().wait(exitTimeout);
	EXPECT_TRUE(status.exitedWith(0)) << status;
	EXPECT_EQ(session.process().standardOutput(), "");
	EXPECT_EQ(session.process().standardError(), "");
}

// From frame 2 on the camera stands back from the origin and the root node's
// cube fills the middle of the picture; the first frame, drawn from inside the
// cube, shows background alone.
TEST_F(WindowProgramTest, ShowsTheRootCubeAtTheCentreOnTheBackgroundOnceFramesHaveRun) {
	testsupport::XClient& x = session.x();
	ASSERT_TRUE(x.waitForFrames(session.window(), 3, framesTimeout));
	RgbImage picture = x.grab(session.window());
	ASSERT_FALSE(picture.empty());
	EXPECT_TRUE(keepPictureIfFailed(cornersAreBackground(picture), picture, "corners"));
	EXPECT_TRUE(keepPictureIfFailed(cubeAtCentre(picture), picture, "centre"));
}

TEST_F(WindowProgramTest, TheSceneMovesWhileTheBackgroundStays) {
	testsupport::XClient& x = session.x();
	ASSERT_TRUE(x.waitForFrames(session.window(), 2, framesTimeout));
	RgbImage before = x.grab(session.window());
	// The scene must change within these 300 ms, while the corners stay background in both
	// pictures.
	std::this_thread::sleep_for(300ms);
	RgbImage after = x.grab(session.window());
	ASSERT_FALSE(before.empty());
	ASSERT_FALSE(after.empty());

	EXPECT_GT(testsupport::countDifferingPixels(before, after), 0) << "the picture did not change in 300 ms";
	EXPECT_TRUE(cornersAreBackground(before)) << "first picture";
	EXPECT_TRUE(cornersAreBackground(after)) << "second picture";
	// Pictures are saved only when a check above failed, so a passing run leaves no files.
	if (HasFailure()) {
		testsupport::saveArtifact(before, pictureName("before"));
		testsupport::saveArtifact(after, pictureName("after"));
	}
}

} // namespace
} // namespace programtest
