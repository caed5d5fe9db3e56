/*
 * Checks ofAppNoWindow on its own: setup opens it at the given size without an OpenGL context, the
 * frame count given to the constructor sets after how many swaps it asks to close, and each poll
 * is counted whether or not a callback is set.
 */
#include <vector>

#include <gtest/gtest.h>

#include "window/ofAppNoWindow.h"

TEST(OfAppNoWindow, OpensWithTheGivenSizeAndNoGLContext) {
	ofAppNoWindow window(3);
	EXPECT_FALSE(window.isOpen());
	ASSERT_TRUE(window.setup(640, 480, OF_WINDOW));
	EXPECT_TRUE(window.isOpen());
	EXPECT_FALSE(window.hasGLContext());
	EXPECT_EQ(window.getWidth(), 640);
	EXPECT_EQ(window.getHeight(), 480);
	window.close();
	// A second close of a closed window is harmless.
	window.close();
	EXPECT_FALSE(window.isOpen());
}

TEST(OfAppNoWindow, AsksToCloseOnceItHasSwappedItsFrames) {
	ofAppNoWindow window(2);
	window.setup(1, 1, OF_WINDOW);
	EXPECT_FALSE(window.getWindowShouldClose());
	window.swapBuffers();
	EXPECT_FALSE(window.getWindowShouldClose());
	window.swapBuffers();
	// Constructed with 2, so the second swap reaches the limit.
	EXPECT_TRUE(window.getWindowShouldClose());
	EXPECT_EQ(window.getSwapCount(), 2u);
}

TEST(OfAppNoWindow, AskedToCloseItClosesBeforeItsLastFrame) {
	ofAppNoWindow window(5);
	window.setup(1, 1, OF_WINDOW);
	window.setWindowShouldClose();
	EXPECT_TRUE(window.getWindowShouldClose());
}

TEST(OfAppNoWindow, EachPollRunsTheCallbackWithTheNumberOfPollsBefore) {
	ofAppNoWindow window(5);
	std::vector<uint64_t> seen;
	window.pollEvents();
	// The poll before this still counts, so the callback's first call sees 1.
	window.setPollCallback([&](uint64_t poll) { seen.push_back(poll); });
	window.pollEvents();
	window.pollEvents();
	EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2}));
	EXPECT_EQ(window.getPollCount(), 3u);
}
