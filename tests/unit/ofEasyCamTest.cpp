// What the camera does with no viewport given yet and no renderer. Its mouse
// control needs the viewport that only begin() stores, and begin() needs a GL
// context: those tests are in tests/gl/ofEasyCamControlGLTest.cpp.

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "3d/ofEasyCam.h"
#include "events/ofEvents.h"
#include "events/ofInputState.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double relativeTolerance = 1e-6;  // a few float operations

// d = h / (2 tan 30 degrees) for the 60 degree field of view.
double distanceFor(double height) { return height / (2.0 * std::tan(30.0 * pi / 180.0)); }

// Opens the step of begin() that fixes the clip planes, which needs no renderer.
class ClipPlaneProbe : public ofEasyCam {
public:
	using ofEasyCam::calcClipPlanes;
};

struct DistanceCase {
	float width, height;
};

TEST(ofEasyCam, ImagePlaneDistanceFollowsTheHeightAlone) {
	const DistanceCase cases[] = {{1024, 768}, {0, 768}, {4000, 768}, {800, 600}, {1, 1}, {1024, 0}, {0, 0}};
	ofEasyCam camera;
	for (const DistanceCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
		const double expected = distanceFor(c.height);
		EXPECT_NEAR(camera.getImagePlaneDistance(ofRectangle(0, 0, c.width, c.height)), expected,
		            expected * relativeTolerance);
	}
	EXPECT_NEAR(camera.getImagePlaneDistance(ofRectangle(0, 0, 1024, 768)), 665.1075, 1e-4);
}

// A viewport without height fixes nothing; the first with one fixes near at
// 0.01 d and far at 10 d, and later viewports change neither.
TEST(ofEasyCam, ClipPlanesAreFixedByTheFirstViewportWithAHeight) {
	ClipPlaneProbe camera;
	EXPECT_EQ(camera.getNearClip(), 0.0f);
	EXPECT_EQ(camera.getFarClip(), 0.0f);
	camera.calcClipPlanes(ofRectangle(0, 0, 1024, 0));
	EXPECT_EQ(camera.getNearClip(), 0.0f);
	EXPECT_EQ(camera.getFarClip(), 0.0f);

	const double d = distanceFor(768);
	camera.calcClipPlanes(ofRectangle(0, 0, 1024, 768));
	EXPECT_NEAR(camera.getNearClip(), 0.01 * d, 0.01 * d * relativeTolerance);
	EXPECT_NEAR(camera.getFarClip(), 10.0 * d, 10.0 * d * relativeTolerance);
	EXPECT_NEAR(camera.getNearClip(), 6.651075, 1e-5);
	EXPECT_NEAR(camera.getFarClip(), 6651.075, 1e-2);

	const float nearClip = camera.getNearClip(), farClip = camera.getFarClip();
	for (const ofRectangle& later : {ofRectangle(0, 0, 800, 600), ofRectangle(0, 0, 2048, 1536), ofRectangle()}) {
		camera.calcClipPlanes(later);
		EXPECT_EQ(camera.getNearClip(), nearClip);
		EXPECT_EQ(camera.getFarClip(), farClip);
	}
}

// Only a plane still at 0 is fixed.
TEST(ofEasyCam, ClipPlaneSetBeforehandIsKept) {
	const double d = distanceFor(768);
	ClipPlaneProbe nearSet;
	nearSet.setNearClip(2.0f);
	nearSet.calcClipPlanes(ofRectangle(0, 0, 1024, 768));
	EXPECT_EQ(nearSet.getNearClip(), 2.0f);
	EXPECT_NEAR(nearSet.getFarClip(), 10.0 * d, 10.0 * d * relativeTolerance);

	ClipPlaneProbe farSet;
	farSet.setFarClip(500.0f);
	farSet.calcClipPlanes(ofRectangle(0, 0, 1024, 768));
	EXPECT_NEAR(farSet.getNearClip(), 0.01 * d, 0.01 * d * relativeTolerance);
	EXPECT_EQ(farSet.getFarClip(), 500.0f);
}

struct ProjectionCase {
	const char* name;
	float width, height;
	bool vFlip;
};

// The perspective of a 60 degree vertical field of view: x scaled by the
// viewport's aspect, depth mapped from the clip planes fixed at first.
TEST(ofEasyCam, ProjectionTakesTheAspectOfTheViewportGiven) {
	const ProjectionCase cases[] = {
	    {"window", 1024, 768, false}, {"wide", 1000, 500, false}, {"tall", 500, 1000, false},
	    {"flipped", 1024, 768, true},
	};
	ClipPlaneProbe camera;
	camera.calcClipPlanes(ofRectangle(0, 0, 1024, 768));
	const double n = camera.getNearClip(), f = camera.getFarClip();
	const double focal = 1.0 / std::tan(30.0 * pi / 180.0);
	for (const ProjectionCase& c : cases) {
		SCOPED_TRACE(c.name);
		camera.setVFlip(c.vFlip);
		const glm::mat4 p = camera.getProjectionMatrix(ofRectangle(0, 0, c.width, c.height));
		const double aspect = double(c.width) / c.height;
		EXPECT_NEAR(p[0][0], focal / aspect, 1e-6);
		EXPECT_NEAR(p[1][1], c.vFlip ? -focal : focal, 1e-6);
		EXPECT_NEAR(p[2][2], -(f + n) / (f - n), 1e-6);
		EXPECT_NEAR(p[3][2], -2.0 * f * n / (f - n), 1e-3);
		EXPECT_EQ(p[2][3], -1.0f);
		EXPECT_EQ(p[3][3], 0.0f);
		EXPECT_EQ(p[2][0], 0.0f);  // no lens offset
		EXPECT_EQ(p[2][1], 0.0f);
	}
}

TEST(ofEasyCam, Defaults) {
	ofEasyCam camera;
	EXPECT_EQ(camera.getFov(), 60.0f);
	EXPECT_EQ(camera.getNearClip(), 0.0f);
	EXPECT_EQ(camera.getFarClip(), 0.0f);
	EXPECT_FALSE(camera.isVFlipped());
	EXPECT_FALSE(camera.getIsActive());
	EXPECT_TRUE(camera.getMouseInputEnabled());
	EXPECT_FALSE(camera.isDragging());
	EXPECT_FALSE(camera.isCoasting());
	EXPECT_EQ(camera.getTarget().getGlobalPosition(), ofVec3f(0, 0, 0));
	EXPECT_EQ(camera.getPosition(), ofVec3f(0, 0, 0));
	EXPECT_EQ(camera.getResetDistance(), 0.0f);
	EXPECT_TRUE(camera.getViewport().isEmpty());

	EXPECT_EQ(ofEasyCam::drag, 0.9f);
	EXPECT_EQ(ofEasyCam::minDifference, 0.000001f);
	EXPECT_EQ(ofEasyCam::doubleclickTime, 200u);
	EXPECT_EQ(ofEasyCam::sensitivityRot, 1.0f);
	EXPECT_EQ(ofEasyCam::sensitivityTranslate, 0.5f);
	EXPECT_EQ(ofEasyCam::sensitivityDolly, 0.7f);
	EXPECT_EQ(ofEasyCam::translationKey, 109);
}

class ofEasyCamInput : public ::testing::Test {
protected:
	void SetUp() override { ofGetInputState().clear(); }
	void TearDown() override { ofGetInputState().clear(); }
};

struct PressCase {
	const char* name;
	int button;
	int x, y;
};

// Until a begin() stores a viewport the stored one is empty: the automatic
// distance has d = 0 and waits, and no press is inside, so no drag starts.
// This is frame 1 of the program, drawn from the origin.
TEST_F(ofEasyCamInput, BeforeAnyViewportTheCameraStaysAtTheOrigin) {
	const PressCase cases[] = {
	    {"left at the origin", OF_MOUSE_BUTTON_LEFT, 0, 0},   {"left in the window", OF_MOUSE_BUTTON_LEFT, 512, 384},
	    {"right", OF_MOUSE_BUTTON_RIGHT, 512, 384},           {"middle", OF_MOUSE_BUTTON_MIDDLE, 100, 100},
	    {"left above and left", OF_MOUSE_BUTTON_LEFT, -5, -5},
	};
	for (const PressCase& c : cases) {
		SCOPED_TRACE(c.name);
		ofGetInputState().clear();
		ofEasyCam camera;
		ofEventArgs args;
		camera.update(args);
		ofGetInputState().setMousePosition(c.x, c.y);
		ofGetInputState().setMousePressed(c.button, true);
		camera.update(args);
		ofGetInputState().setMousePosition(c.x + 40, c.y + 30);
		camera.update(args);
		EXPECT_FALSE(camera.isDragging());
		EXPECT_EQ(camera.getPosition(), ofVec3f(0, 0, 0));
		const ofQuaternion q = camera.getOrientationQuat();
		EXPECT_EQ(q.w, 1.0f);
		EXPECT_EQ(glm::length(glm::vec3(q.x, q.y, q.z)), 0.0f);
		EXPECT_EQ(camera.getResetDistance(), 0.0f);
	}
}

// Reset: the target at the origin, no rotation, the camera at (0, 0, reset
// distance), which is still 0 before any viewport.
TEST(ofEasyCam, ResetPutsTheCameraBackOnTheTarget) {
	ofEasyCam camera;
	camera.setPosition(3, 4, 5);
	camera.setOrientation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
	camera.reset();
	EXPECT_EQ(camera.getPosition(), ofVec3f(0, 0, 0));
	EXPECT_EQ(camera.getXAxis(), ofVec3f(1, 0, 0));
	EXPECT_EQ(camera.getZAxis(), ofVec3f(0, 0, 1));
	EXPECT_EQ(camera.getTarget().getGlobalPosition(), ofVec3f(0, 0, 0));
}

// The camera's update listens on the toolkit's update event while mouse input
// is on, once however often it is switched on, and leaves with the camera.
TEST(ofEasyCam, ListensOnTheUpdateEventWhileMouseInputIsOn) {
	ofEvent<ofEventArgs>& update = ofEvents().update;
	ASSERT_TRUE(update.empty());
	{
		ofEasyCam camera;
		EXPECT_FALSE(update.empty());
		camera.disableMouseInput();
		EXPECT_FALSE(camera.getMouseInputEnabled());
		EXPECT_TRUE(update.empty());
		camera.enableMouseInput();
		camera.enableMouseInput();
		EXPECT_FALSE(update.empty());
		camera.disableMouseInput();
		EXPECT_TRUE(update.empty());
		camera.enableMouseInput();
	}
	EXPECT_TRUE(update.empty());
}

} // namespace
