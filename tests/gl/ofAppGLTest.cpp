#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "glTestSupport.h"
#include "ofApp.h"

namespace {

constexpr int exact = 0;

uint64_t stoppedClock() { return 0; }

class ofAppGL : public GLTest {
protected:
	// The clock stands at 0 s, so the second node slides to x = 50 in every frame.
	void SetUp() override {
		GLTest::SetUp();
		ofSetClockSource(&stoppedClock);
	}
	void TearDown() override {
		ofSetClockSource(nullptr);
		GLTest::TearDown();
	}

	// One frame as the loop runs it: the application's update, then the
	// camera's (the update event's order), the frame's start, the draw.
	Frame frame(ofApp& app) {
		app.update();
		ofEventArgs args;
		app.camera.update(args);
		startFrame();
		app.draw();
		Frame picture = Frame::readBackBuffer();
		swapBuffers();
		return picture;
	}
};

// The whole application through setup and its first two frames: frame 1 is
// seen from inside the root cube, frame 2 from the camera's distance, with the
// root cube white in the middle and the background in the corners.
TEST_F(ofAppGL, SetupAndTwoFrames) {
	// Value-initialised, as the program creates it.
	std::unique_ptr<ofApp> app(new ofApp());
	app->setup();
	EXPECT_EQ(renderer().getBackgroundColor(), testBackground);

	const int cx = glTestWidth / 2, cy = glTestHeight / 2;
	const int corners[4][2] = {{0, 0}, {glTestWidth - 1, 0}, {0, glTestHeight - 1}, {glTestWidth - 1, glTestHeight - 1}};
	{
		const Frame first = frame(*app);
		SaveFrameOnFailure save(first, "frame1");
		EXPECT_TRUE(pixelIsNot(first, cx, cy, white, 100));
		for (const auto& corner : corners) EXPECT_TRUE(pixelIs(first, corner[0], corner[1], testBackground, exact));
	}

	const Frame second = frame(*app);
	SaveFrameOnFailure save(second, "frame2");
	// The root cube fills the middle. Its blue z axis, turned 2 degrees by now,
	// points almost straight at the camera and shows as a dot over the very
	// centre, so the cube is looked at just beside it, away from every axis and
	// from the trail.
	EXPECT_TRUE(pixelIs(second, cx - 4, cy - 4, white, exact));
	EXPECT_TRUE(pixelIs(second, cx - 3, cy + 3, white, exact));
	EXPECT_TRUE(pixelIsNot(second, cx, cy, testBackground, 100));
	for (const auto& corner : corners) EXPECT_TRUE(pixelIs(second, corner[0], corner[1], testBackground, exact));
	// Every node's cube shows around the pixel its centre projects to.
	const ofRectangle viewport = app->camera.getViewport();
	const glm::mat4 projection = app->camera.getProjectionMatrix(viewport);
	const glm::mat4 view = app->camera.getModelViewMatrix();
	for (int i = 0; i < 5; ++i) {
		const glm::vec2 at = pixelOf(projection, view, viewport, app->nodes[i]->getGlobalPosition());
		EXPECT_TRUE(colourNear(second, at, 3, white, exact)) << "node" << i + 1;
	}
}

} // namespace
