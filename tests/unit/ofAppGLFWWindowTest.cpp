#include <gtest/gtest.h>

#include "window/ofAppGLFWWindow.h"

// On a display with s framebuffer pixels per screen unit the window is made
// 1024 / s x 768 / s units (whole-number division), so that its framebuffer
// stays 1024 x 768 pixels.
TEST(OfAppGLFWWindow, ShrunkWindowSizeDividesByTheScale) {
	struct Case {
		int scale;
		int width, height;
	};
	const Case cases[] = {{1, 1024, 768}, {2, 512, 384}, {3, 341, 256}, {4, 256, 192}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.scale);
		const glm::ivec2 size = ofAppGLFWWindow::shrunkWindowSize(1024, 768, c.scale);
		EXPECT_EQ(size.x, c.width);
		EXPECT_EQ(size.y, c.height);
	}
}

TEST(OfAppGLFWWindow, ShrunkWindowSizeOfOtherSizes) {
	EXPECT_EQ(ofAppGLFWWindow::shrunkWindowSize(800, 600, 2), glm::ivec2(400, 300));
	EXPECT_EQ(ofAppGLFWWindow::shrunkWindowSize(1025, 769, 2), glm::ivec2(512, 384));
	EXPECT_EQ(ofAppGLFWWindow::shrunkWindowSize(1, 1, 3), glm::ivec2(0, 0));
}
