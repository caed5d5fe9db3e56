#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include "3d/ofEasyCam.h"
#include "3d/ofNode.h"
#include "app/ofAppRunner.h"
#include "events/ofEvents.h"
#include "gl/ofGraphics.h"
#include "events/ofInputState.h"
#include "glTestSupport.h"

namespace {

constexpr int exact = 0;
constexpr double pi = 3.14159265358979323846;

// d = h / (2 tan 30 degrees): one world unit of the target plane covers one pixel.
double distanceFor(double viewportHeight) { return viewportHeight / (2.0 * std::tan(30.0 * pi / 180.0)); }

// Float results of a few operations on values near d.
constexpr double relativeTolerance = 1e-6;

void expectPosition(const ofVec3f& actual, double x, double y, double z) {
	const double tolerance = 1e-3;  // world units
	EXPECT_NEAR(actual.x, x, tolerance);
	EXPECT_NEAR(actual.y, y, tolerance);
	EXPECT_NEAR(actual.z, z, tolerance);
}

class ofEasyCamGL : public GLTest {
protected:
	// One frame as the loop and the application run it: the update event, on
	// which the camera's update reads the toolkit's input and clock, the
	// frame's start, then begin over the current viewport (or `viewport`), the
	// depth test, the scene, end. Returns the frame read back before the swap.
	template <class Scene>
	Frame frame(Scene scene, const ofRectangle* viewport = nullptr) {
		ofNotifyUpdate();
		startFrame();
		camera.begin(viewport ? *viewport : ofGetCurrentViewport());
		ofEnableDepthTest();
		scene();
		camera.end();
		Frame picture = Frame::readBackBuffer();
		swapBuffers();
		return picture;
	}

	// Held through pointers: a node's destructor may throw, a fixture's may not.
	std::unique_ptr<ofEasyCam> ownCamera = std::make_unique<ofEasyCam>();
	std::unique_ptr<ofNode> ownRoot = std::make_unique<ofNode>();
	ofEasyCam& camera = *ownCamera;
	ofNode& root = *ownRoot;
};

// Frame 1 is drawn with the camera at the origin, inside the root cube: the
// near plane, 0.01 d in front of it, cuts everything away. From frame 2 on the
// camera stands at (0, 0, d) and the cube covers the middle of the window.
TEST_F(ofEasyCamGL, FirstFrameFromTheOriginThenFromTheDistance) {
	const double d = distanceFor(glTestHeight);
	auto drawRoot = [this] { root.draw(); };

	const Frame first = frame(drawRoot);
	{
		SaveFrameOnFailure save(first, "frame1");
		expectPosition(camera.getPosition(), 0, 0, 0);
		EXPECT_EQ(countPixelsOtherThan(first, testBackground, exact), 0u);
		EXPECT_NEAR(camera.getNearClip(), 0.01 * d, 0.01 * d * relativeTolerance);
		EXPECT_NEAR(camera.getFarClip(), 10.0 * d, 10.0 * d * relativeTolerance);
	}

	const Frame second = frame(drawRoot);
	SaveFrameOnFailure save(second, "frame2");
	expectPosition(camera.getPosition(), 0, 0, d);
	expectPosition(camera.getPosition(), 0, 0, 665.1075);
	EXPECT_NEAR(camera.getDistance(), d, d * relativeTolerance);
	EXPECT_NEAR(camera.getResetDistance(), d, d * relativeTolerance);
	const int cx = glTestWidth / 2, cy = glTestHeight / 2;
	EXPECT_TRUE(pixelIs(second, cx, cy, white, exact));
	// Edge 10 at one unit per pixel.
	EXPECT_TRUE(pixelIs(second, cx - 4, cy - 4, white, exact));
	EXPECT_TRUE(pixelIs(second, cx + 3, cy + 3, white, exact));
	EXPECT_TRUE(pixelIs(second, cx - 8, cy + 8, testBackground, exact));
	EXPECT_TRUE(pixelIs(second, cx + 8, cy - 8, testBackground, exact));
}

struct FarCase {
	const char* name;
	double depthOverFar;  // the box's centre in front of the camera, minus the far plane, world units
	bool visible;
};

void PrintTo(const FarCase& c, std::ostream* out) { *out << c.name; }

class FarPlane : public ofEasyCamGL, public ::testing::WithParamInterface<FarCase> {};

// The far plane stands at 10 d: a box of edge 100 shows just before it and not just beyond.
TEST_P(FarPlane, BoxAroundTheFarPlane) {
	const FarCase& c = GetParam();
	const double d = distanceFor(glTestHeight);
	frame([] {});
	const float z = static_cast<float>(d - (10.0 * d + c.depthOverFar));
	const Frame picture = frame([z] {
		ofPushMatrix();
		ofMultMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, z)));
		ofDrawBox(100);
		ofPopMatrix();
	});
	SaveFrameOnFailure save(picture, c.name);
	const int cx = glTestWidth / 2, cy = glTestHeight / 2;
	if (c.visible) {
		EXPECT_TRUE(pixelIs(picture, cx, cy, white, exact));
	} else {
		EXPECT_EQ(countPixelsOtherThan(picture, testBackground, exact), 0u);
	}
}

INSTANTIATE_TEST_SUITE_P(ofEasyCamGL, FarPlane,
                         ::testing::Values(FarCase{"before", -300.0, true}, FarCase{"beyond", 300.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a resize the viewport passed to begin is a new size: the distance and
// the clip planes fixed at first stay, the projection takes the new aspect.
TEST_F(ofEasyCamGL, ResizeKeepsDistanceAndClipPlanesAndTakesTheNewAspect) {
	const double d = distanceFor(glTestHeight);
	frame([] {});
	frame([] {});
	const float nearClip = camera.getNearClip();
	const float farClip = camera.getFarClip();

	const ofRectangle resized(0, 0, 1000, 500);
	glm::mat4 projection(0.0f);
	auto drawBox = [&] {
		projection = renderer().getProjectionMatrix();
		ofDrawBox(200);
	};
	frame(drawBox, &resized);
	const Frame picture = frame(drawBox, &resized);
	SaveFrameOnFailure save(picture, "resized");
	EXPECT_EQ(camera.getNearClip(), nearClip);
	EXPECT_EQ(camera.getFarClip(), farClip);
	expectPosition(camera.getPosition(), 0, 0, d);
	EXPECT_EQ(camera.getViewport(), resized);
	EXPECT_NEAR(projection[1][1] / projection[0][0], 2.0, 1e-6);

	// The front face, 100 units nearer than the target, spans 100 d / (d - 100)
	// units on each side; a unit now covers 500 / 768 pixels, across and down alike.
	const double halfSide = 100.0 * d / (d - 100.0) * (500.0 / 768.0);
	const int cx = 500, cy = 250;
	EXPECT_TRUE(pixelIs(picture, cx, cy, white, exact));
	EXPECT_NEAR(rowRunLength(picture, cx, cy, white, exact), 2.0 * halfSide, 2.0);
	EXPECT_NEAR(columnRunLength(picture, cx, cy, white, exact), 2.0 * halfSide, 2.0);
	// The box's centre is the new viewport's centre, not the window's.
	EXPECT_TRUE(pixelIs(picture, cx + int(halfSide) + 3, cy, testBackground, exact));
	EXPECT_TRUE(pixelIs(picture, cx, cy + int(halfSide) + 3, testBackground, exact));
}

// A viewport without height gives d = 0: the clip planes and the distance wait
// for the first viewport that has one.
TEST_F(ofEasyCamGL, ViewportOfHeightZeroLeavesClipPlanesAndDistanceUnset) {
	const ofRectangle flat(0, 0, glTestWidth, 0);
	frame([] {}, &flat);
	frame([] {}, &flat);
	frame([] {}, &flat);
	EXPECT_EQ(camera.getNearClip(), 0.0f);
	EXPECT_EQ(camera.getFarClip(), 0.0f);
	EXPECT_EQ(camera.getResetDistance(), 0.0f);
	expectPosition(camera.getPosition(), 0, 0, 0);

	const ofRectangle full(0, 0, glTestWidth, glTestHeight);
	const double d = distanceFor(glTestHeight);
	frame([] {}, &full);
	EXPECT_NEAR(camera.getNearClip(), 0.01 * d, 0.01 * d * relativeTolerance);
	EXPECT_NEAR(camera.getFarClip(), 10.0 * d, 10.0 * d * relativeTolerance);
	expectPosition(camera.getPosition(), 0, 0, 0);

	const Frame picture = frame([this] { root.draw(); }, &full);
	SaveFrameOnFailure save(picture, "after_flat_viewports");
	expectPosition(camera.getPosition(), 0, 0, d);
	EXPECT_NEAR(camera.getResetDistance(), d, d * relativeTolerance);
	EXPECT_TRUE(pixelIs(picture, glTestWidth / 2, glTestHeight / 2, white, exact));
}

void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance) {
	for (int i = 0; i < 16; ++i) {
		EXPECT_NEAR(glm::value_ptr(actual)[i], glm::value_ptr(expected)[i], tolerance) << "element " << i;
	}
}

// Between begin and end: the viewport given, no vertical flip, the 60 degree
// perspective and the inverse of the camera's transform. After end: the
// toolkit's screen view again.
TEST_F(ofEasyCamGL, BeginLoadsTheCameraViewAndEndRestoresTheScreenView) {
	const double d = distanceFor(glTestHeight);
	frame([] {});
	ofEventArgs args;
	camera.update(args);
	startFrame();
	ofGLRenderer& r = renderer();
	const ofRectangle screenViewport = r.getCurrentViewport();
	const glm::mat4 screenProjection = r.getProjectionMatrix();
	const glm::mat4 screenModelView = r.getModelViewMatrix();
	const bool screenFlip = r.isVFlipped();

	const ofRectangle viewport(0, 0, glTestWidth, glTestHeight);
	camera.begin(viewport);
	EXPECT_TRUE(camera.getIsActive());
	EXPECT_EQ(r.getCurrentViewport(), viewport);
	EXPECT_FALSE(r.isVFlipped());
	const float nearClip = static_cast<float>(0.01 * d), farClip = static_cast<float>(10.0 * d);
	expectMatrixNear(r.getProjectionMatrix(),
	                 glm::perspective(glm::radians(60.0f), 1024.0f / 768.0f, nearClip, farClip), 1e-5f);
	expectMatrixNear(r.getModelViewMatrix(),
	                 glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -static_cast<float>(d))), 1e-3f);
	camera.end();

	EXPECT_FALSE(camera.getIsActive());
	EXPECT_EQ(r.getCurrentViewport(), screenViewport);
	expectMatrixNear(r.getProjectionMatrix(), screenProjection, 0.0f);
	expectMatrixNear(r.getModelViewMatrix(), screenModelView, 0.0f);
	EXPECT_EQ(r.isVFlipped(), screenFlip);
	// A second end changes nothing.
	camera.end();
	EXPECT_EQ(r.getCurrentViewport(), screenViewport);
}

// Stands in for the application: listens on the update event at the
// application's priority and notes where the camera stands when it runs.
struct ApplicationListener {
	explicit ApplicationListener(const ofEasyCam& camera) : camera(camera) {
		ofAddListener(ofEvents().update, this, &ApplicationListener::update, OF_EVENT_ORDER_APP);
	}
	~ApplicationListener() { ofRemoveListener(ofEvents().update, this, &ApplicationListener::update, OF_EVENT_ORDER_APP); }
	void update(ofEventArgs&) {
		seen = camera.getPosition();
		++calls;
	}
	const ofEasyCam& camera;
	ofVec3f seen{-1, -1, -1};
	int calls = 0;
};

// The camera's update listens on the update event and runs after the application's.
TEST_F(ofEasyCamGL, CameraUpdatesOnTheUpdateEventAfterTheApplication) {
	const double d = distanceFor(glTestHeight);
	startFrame();
	camera.begin(ofRectangle(0, 0, glTestWidth, glTestHeight));
	camera.end();
	ApplicationListener application(camera);
	ofNotifyUpdate();
	EXPECT_EQ(application.calls, 1);
	expectPosition(application.seen, 0, 0, 0);
	expectPosition(camera.getPosition(), 0, 0, d);
}

// The viewport that begin() stores is the one the next update decides by:
// after a frame begun over a smaller viewport, a press inside the window but
// outside that viewport starts nothing, and an orbit inside it turns by
// 180 degrees per smaller side of it (600 pixels).
TEST_F(ofEasyCamGL, TheViewportOfBeginIsTheOneTheNextUpdateUses) {
	const double d = distanceFor(glTestHeight);
	const ofRectangle smaller(100, 50, 800, 600);
	frame([] {});
	frame([] {});
	frame([] {}, &smaller);
	EXPECT_EQ(camera.getViewport(), smaller);

	ofInputState& input = ofGetInputState();
	input.setMousePosition(50, 350);
	input.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
	frame([] {}, &smaller);
	EXPECT_FALSE(camera.isDragging());
	input.setMousePressed(OF_MOUSE_BUTTON_LEFT, false);
	frame([] {}, &smaller);

	input.setMousePosition(500, 350);
	input.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
	frame([] {}, &smaller);
	EXPECT_TRUE(camera.isDragging());
	input.setMousePosition(560, 380);
	frame([] {}, &smaller);
	// About the camera's own x axis first, then its own y axis.
	const double degreesPerPixel = 180.0 / 600.0;
	const glm::dmat4 turn = glm::rotate(glm::dmat4(1.0), glm::radians(-60.0 * degreesPerPixel), glm::dvec3(0, 1, 0)) *
	                        glm::rotate(glm::dmat4(1.0), glm::radians(-30.0 * degreesPerPixel), glm::dvec3(1, 0, 0));
	const glm::dvec3 expected(turn * glm::dvec4(0.0, 0.0, d, 1.0));
	expectPosition(camera.getPosition(), expected.x, expected.y, expected.z);
	const glm::dvec3 zAxis(turn * glm::dvec4(0.0, 0.0, 1.0, 0.0));
	EXPECT_LT(glm::length(glm::dvec3(camera.getZAxis()) - zAxis), 1e-5);
}

// A right drag through the loop's update event and real begin and end: each
// frame dollies by the pointer's motion times 0.7 times the distance over the
// viewport's height, and a box of edge 200 at the target shrinks on the screen
// as the camera backs away.
TEST_F(ofEasyCamGL, RightDragThroughTheLoopDolliesAndTheBoxShrinks) {
	const double d = distanceFor(glTestHeight);
	const double epsilon = 1.0 / 8388608.0;  // 2^-23, added to the camera's distance
	auto drawBox = [] { ofDrawBox(200); };
	frame(drawBox);
	frame(drawBox);

	ofInputState& input = ofGetInputState();
	input.setMousePosition(512, 384);
	input.setMousePressed(OF_MOUSE_BUTTON_RIGHT, true);
	frame(drawBox);
	double z = d;
	for (int i = 0; i < 3; ++i) {
		input.setMousePosition(512, 384 + 100 * (i + 1));
		frame(drawBox);
		z += 100.0 * 0.7 * (z + epsilon) / glTestHeight;
	}
	expectPosition(camera.getPosition(), 0, 0, z);
	ASSERT_TRUE(camera.isDragging());

	const Frame picture = frame(drawBox);
	SaveFrameOnFailure save(picture, "dollied");
	// The front face, 100 units nearer than the target, at z - 100 from the camera.
	const double halfSide = 100.0 * d / (z - 100.0);
	const int cx = glTestWidth / 2, cy = glTestHeight / 2;
	EXPECT_NEAR(rowRunLength(picture, cx, cy, white, exact), 2.0 * halfSide, 2.0);
	EXPECT_NEAR(columnRunLength(picture, cx, cy, white, exact), 2.0 * halfSide, 2.0);
}

} // namespace
