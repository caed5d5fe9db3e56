// The camera without a renderer: its settings, clip planes and projection, and
// its mouse control driven frame by frame with scripted polled input, a
// scripted clock and the viewport that a draw's begin() would store.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "3d/ofEasyCam.h"
#include "events/ofEvents.h"
#include "events/ofInputState.h"
#include "scriptedClock.h"
#include "utils/ofUtils.h"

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

struct PressCase {
	const char* name;
	int button;
	int x, y;
};

// Until a begin() stores a viewport the stored one is empty: the automatic
// distance has d = 0 and waits, and no press is inside, so no drag starts.
// This is frame 1 of the program, drawn from the origin.
TEST(ofEasyCam, BeforeAnyViewportTheCameraStaysAtTheOrigin) {
	const PressCase cases[] = {
	    {"left at the origin", OF_MOUSE_BUTTON_LEFT, 0, 0},   {"left in the window", OF_MOUSE_BUTTON_LEFT, 512, 384},
	    {"right", OF_MOUSE_BUTTON_RIGHT, 512, 384},           {"middle", OF_MOUSE_BUTTON_MIDDLE, 100, 100},
	    {"left above and left", OF_MOUSE_BUTTON_LEFT, -5, -5},
	};
	for (const PressCase& c : cases) {
		SCOPED_TRACE(c.name);
		ofInputState input;
		ofEasyCam camera;
		camera.update(input, 0);
		input.setMousePosition(c.x, c.y);
		input.setMousePressed(c.button, true);
		camera.update(input, 1000);
		input.setMousePosition(c.x + 40, c.y + 30);
		camera.update(input, 2000);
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

// The listener steps the camera from the toolkit's polled input and its
// elapsed milliseconds: a press at the centre starts an orbit, and a second
// drag start 150 ms after the first resets the view, one 400 ms later does not.
TEST(ofEasyCam, TheListenerReadsTheToolkitsInputAndClock) {
	ScriptedClock clock;
	ofInputState& input = ofGetInputState();
	input.clear();
	ofEasyCam camera;
	camera.setViewport(ofRectangle(0, 0, 1024, 768));
	ofEventArgs args;
	camera.update(args);
	const ofVec3f placed = camera.getPosition();
	ASSERT_NEAR(placed.z, distanceFor(768), 1e-3);

	auto orbit = [&] {
		input.setMousePosition(512, 384);
		input.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
		camera.update(args);
		EXPECT_TRUE(camera.isDragging());
		input.setMousePosition(612, 384);
		camera.update(args);
		camera.update(args);
		input.setMousePressed(OF_MOUSE_BUTTON_LEFT, false);
		camera.update(args);
		EXPECT_FALSE(camera.isDragging());
		EXPECT_FALSE(camera.isCoasting());
	};
	orbit();
	const ofVec3f orbited = camera.getPosition();
	ASSERT_GT(glm::length(glm::vec3(orbited - placed)), 100.0f);

	clock.advance(150'000);
	input.setMousePosition(512, 384);
	input.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
	camera.update(args);
	EXPECT_EQ(camera.getPosition(), placed);
	input.setMousePressed(OF_MOUSE_BUTTON_LEFT, false);
	camera.update(args);

	clock.advance(400'000);
	orbit();
	const ofVec3f orbitedAgain = camera.getPosition();
	clock.advance(400'000);
	input.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
	camera.update(args);
	EXPECT_EQ(camera.getPosition(), orbitedAgain);
	input.clear();
}

// --- The mouse control ---

constexpr double epsilon = 1.0 / 8388608.0;  // 2^-23, added to the camera's distance
constexpr double positionTolerance = 1e-3;   // world units, after a few float steps near d
constexpr double axisTolerance = 1e-5;

double radians(double degrees) { return degrees * pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / pi; }

// d = h / (2 tan 30 degrees) of the first viewport, 768 pixels high.
const double d = 768.0 / (2.0 * std::tan(radians(30.0)));

const ofRectangle window(0, 0, 1024, 768);  // the program's first viewport
const ofRectangle offset(100, 50, 800, 600);  // a viewport after a resize, away from the window's corner

// The camera's position and its own x, y and z axes (the columns), in world units.
struct Pose {
	glm::dvec3 position;
	glm::dmat3 axes;
};

const Pose start{{0.0, 0.0, d}, glm::dmat3(1.0)};

// A right-handed turn about a world axis.
glm::dmat3 turn(double angleDegrees, glm::dvec3 axis) {
	return glm::dmat3(glm::rotate(glm::dmat4(1.0), radians(angleDegrees), axis));
}

Pose poseOf(const ofEasyCam& camera) {
	return Pose{glm::dvec3(camera.getPosition()),
	            glm::dmat3(glm::dvec3(camera.getXAxis()), glm::dvec3(camera.getYAxis()), glm::dvec3(camera.getZAxis()))};
}

::testing::AssertionResult poseNear(const Pose& actual, const Pose& expected, double positionTol = positionTolerance,
                                    double axisTol = axisTolerance) {
	auto describe = [](const glm::dvec3& v) {
		return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
	};
	// Written as !(x <= tolerance) so that a NaN fails too.
	if (!(glm::length(actual.position - expected.position) <= positionTol)) {
		return ::testing::AssertionFailure() << "camera at " << describe(actual.position) << ", expected "
		                                     << describe(expected.position);
	}
	const char* names[] = {"x", "y", "z"};
	for (int i = 0; i < 3; ++i) {
		if (!(glm::length(actual.axes[i] - expected.axes[i]) <= axisTol)) {
			return ::testing::AssertionFailure() << "camera's " << names[i] << " axis " << describe(actual.axes[i])
			                                     << ", expected " << describe(expected.axes[i]);
		}
	}
	return ::testing::AssertionSuccess();
}

class ofEasyCamControl : public ::testing::Test {
protected:
	// One frame as the camera meets it in the loop: its update reads the input,
	// the elapsed milliseconds and the viewport stored by the previous frame's
	// draw, then the draw's begin() stores `viewport`.
	void frame() {
		camera.update(input, ofGetElapsedTimeMillis());
		camera.setViewport(viewport);
	}
	void frames(int count) {
		for (int i = 0; i < count; ++i) frame();
	}

	// Frames 1 and 2 over the whole window put the camera at (0, 0, d); a third
	// frame hands it `later`, which the updates from then on use.
	void settle(const ofRectangle& later = window) {
		viewport = window;
		frames(2);
		if (later != window) {
			viewport = later;
			frame();
		}
	}

	void moveTo(int x, int y) { input.setMousePosition(x, y); }
	void moveBy(int dx, int dy) { moveTo(input.getMouseX() + dx, input.getMouseY() + dy); }
	void press(int button) { input.setMousePressed(button, true); }
	void release(int button) { input.setMousePressed(button, false); }
	// Each scripted key is its own physical key, typing itself.
	void hold(int key) { input.pressKey(key, key); }
	void letGo(int key) { input.releaseKey(key); }
	void advanceMillis(double millis) { clock.advance(static_cast<uint64_t>(std::llround(millis * 1000.0))); }
	void setMillis(double millis) { clock.set(origin + static_cast<uint64_t>(std::llround(millis * 1000.0))); }

	static constexpr uint64_t origin = 1'000'000'000;  // clock microseconds at elapsed time 0
	ScriptedClock clock{origin};
	ofInputState input;
	ofRectangle viewport = window;
	// Held through a pointer: a node's destructor may throw, a fixture's may not.
	std::unique_ptr<ofEasyCam> ownCamera = std::make_unique<ofEasyCam>();
	ofEasyCam& camera = *ownCamera;
};

// --- One step of a drag: the mode chosen at its start and the step's size ---

enum class Mode { none, orbit, roll, dolly, pan };

struct DragCase {
	const char* name;
	ofRectangle viewport;
	std::vector<int> buttons;
	std::vector<int> keys;
	glm::ivec2 from;  // where the buttons go down
	glm::ivec2 to;    // the pointer in the next frame
	Mode mode;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

// The pose after the camera, at (0, 0, d) with no rotation, has taken the one
// step of a drag from `from` to `to`, by the formulas of the camera's control.
Pose afterOneStep(const DragCase& c) {
	const double w = c.viewport.width, h = c.viewport.height;
	const glm::dvec2 delta = glm::dvec2(c.to) - glm::dvec2(c.from);
	const glm::dvec2 centre(c.viewport.x + w / 2.0, c.viewport.y + h / 2.0);
	const double dist = d + epsilon;
	switch (c.mode) {
	case Mode::none: return start;
	case Mode::orbit: {
		const double f = 180.0 / std::min(w, h);  // degrees per pixel
		// About the camera's own x axis first, then its own y axis.
		const glm::dmat3 r = turn(-delta.x * f, {0, 1, 0}) * turn(-delta.y * f, {1, 0, 0});
		return Pose{r * start.position, r};
	}
	case Mode::roll: {
		const glm::dvec2 a = glm::dvec2(c.from) - centre, b = glm::dvec2(c.to) - centre;
		const double angle = degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
		return Pose{start.position, turn(angle, {0, 0, 1})};
	}
	case Mode::dolly: return Pose{{0.0, 0.0, d + delta.y * 0.7 * dist / h}, glm::dmat3(1.0)};
	case Mode::pan: return Pose{{-delta.x * 0.5 * dist / w, delta.y * 0.5 * dist / h, d}, glm::dmat3(1.0)};
	}
	return start;
}

class DragStep : public ofEasyCamControl, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragStep, ModeAndStepFromTheFormulas) {
	const DragCase& c = GetParam();
	settle(c.viewport);
	ASSERT_TRUE(poseNear(poseOf(camera), start));
	for (int key : c.keys) hold(key);
	moveTo(c.from.x, c.from.y);
	for (int button : c.buttons) press(button);
	frame();
	// The frame that starts a drag has no motion yet.
	EXPECT_TRUE(poseNear(poseOf(camera), start));
	EXPECT_EQ(camera.isDragging(), c.mode != Mode::none);
	moveTo(c.to.x, c.to.y);
	frame();
	EXPECT_TRUE(poseNear(poseOf(camera), afterOneStep(c)));
	if (c.mode == Mode::orbit) {
		EXPECT_NEAR(camera.getDistance(), d, positionTolerance);
	}
}

constexpr int left = OF_MOUSE_BUTTON_LEFT;
constexpr int middle = OF_MOUSE_BUTTON_MIDDLE;  // also a left press with Alt, as the window reports it
constexpr int right = OF_MOUSE_BUTTON_RIGHT;    // also a left press with Control

// Centre (512, 384) and orbit radius 384 in the window; (500, 350) and 300 in `offset`.
const DragCase dragCases[] = {
    {"orbit_right", window, {left}, {}, {512, 384}, {612, 384}, Mode::orbit},
    {"orbit_down", window, {left}, {}, {512, 384}, {512, 434}, Mode::orbit},
    {"orbit_both_axes", window, {left}, {}, {500, 400}, {560, 330}, Mode::orbit},
    {"orbit_just_inside_the_circle", window, {left}, {}, {895, 384}, {895, 434}, Mode::orbit},
    {"roll_on_the_circle", window, {left}, {}, {896, 384}, {896, 434}, Mode::roll},
    {"roll_beyond_by_45_degrees", window, {left}, {}, {900, 384}, {812, 684}, Mode::roll},
    {"roll_near_a_corner", window, {left}, {}, {10, 10}, {30, 5}, Mode::roll},
    {"roll_just_inside_the_left_edge", window, {left}, {}, {1, 384}, {1, 300}, Mode::roll},
    {"dolly_down_moves_back_right_or_control_left", window, {right}, {}, {512, 384}, {512, 484}, Mode::dolly},
    {"dolly_up_moves_forward", window, {right}, {}, {512, 384}, {512, 284}, Mode::dolly},
    {"pan_middle_or_alt_left", window, {middle}, {}, {512, 384}, {562, 414}, Mode::pan},
    {"pan_left_with_m", window, {left}, {'m'}, {512, 384}, {562, 414}, Mode::pan},
    {"pan_left_with_m_outside_the_circle", window, {left}, {'m'}, {1000, 700}, {960, 720}, Mode::pan},
    {"orbit_left_with_capital_M", window, {left}, {'M'}, {512, 384}, {562, 414}, Mode::orbit},
    {"orbit_left_with_shift_and_M", window, {left}, {OF_KEY_LEFT_SHIFT, 'M'}, {512, 384}, {562, 414}, Mode::orbit},
    {"orbit_left_with_another_key", window, {left}, {'n'}, {512, 384}, {562, 414}, Mode::orbit},
    {"dolly_right_with_m", window, {right}, {'m'}, {512, 384}, {512, 434}, Mode::dolly},
    {"pan_middle_with_m", window, {middle}, {'m'}, {512, 384}, {470, 350}, Mode::pan},
    {"pan_left_and_middle", window, {left, middle}, {}, {512, 384}, {562, 414}, Mode::pan},
    {"dolly_left_and_right", window, {left, right}, {}, {512, 384}, {512, 434}, Mode::dolly},
    {"dolly_middle_and_right", window, {middle, right}, {}, {512, 384}, {512, 434}, Mode::dolly},
    {"dolly_all_three", window, {left, middle, right}, {}, {512, 384}, {512, 434}, Mode::dolly},
    {"none_on_the_left_edge", window, {left}, {}, {0, 384}, {0, 434}, Mode::none},
    {"none_on_the_right_edge", window, {left}, {}, {1024, 384}, {1024, 434}, Mode::none},
    {"none_on_the_top_edge", window, {left}, {}, {512, 0}, {560, 0}, Mode::none},
    {"none_on_the_bottom_edge", window, {left}, {}, {512, 768}, {560, 768}, Mode::none},
    {"none_middle_on_the_edge", window, {middle}, {}, {0, 384}, {0, 300}, Mode::none},
    {"none_right_on_the_edge", window, {right}, {}, {1024, 100}, {1024, 300}, Mode::none},
    {"none_outside", window, {left}, {}, {-3, 384}, {-3, 300}, Mode::none},
    {"none_below", window, {left}, {}, {512, 800}, {512, 900}, Mode::none},
    {"resized_orbit", offset, {left}, {}, {500, 350}, {560, 380}, Mode::orbit},
    {"resized_orbit_just_inside_the_circle", offset, {left}, {}, {799, 350}, {799, 400}, Mode::orbit},
    {"resized_roll_on_the_circle", offset, {left}, {}, {800, 350}, {800, 400}, Mode::roll},
    {"resized_roll_near_the_corner", offset, {left}, {}, {899, 640}, {880, 645}, Mode::roll},
    {"resized_pan", offset, {middle}, {}, {500, 350}, {540, 320}, Mode::pan},
    {"resized_dolly", offset, {right}, {}, {500, 350}, {500, 410}, Mode::dolly},
    {"resized_none_on_the_left_edge", offset, {left}, {}, {100, 350}, {100, 400}, Mode::none},
    {"resized_none_on_the_top_edge", offset, {left}, {}, {500, 50}, {520, 50}, Mode::none},
    {"resized_none_on_the_right_edge", offset, {left}, {}, {900, 350}, {900, 300}, Mode::none},
    {"resized_none_on_the_bottom_edge", offset, {left}, {}, {500, 650}, {520, 650}, Mode::none},
    {"resized_none_inside_the_old_viewport_only", offset, {left}, {}, {50, 350}, {50, 300}, Mode::none},
};

INSTANTIATE_TEST_SUITE_P(ofEasyCamControl, DragStep, ::testing::ValuesIn(dragCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Drags over several frames ---

struct HalfTurnCase {
	const char* name;
	ofRectangle viewport;
	glm::ivec2 from;  // inside the central circle
	glm::ivec2 step;  // per frame, four frames: the smaller side in all
	int turnedAxis;   // the camera's axis that ends reversed besides z: 0 for x, 1 for y
};

void PrintTo(const HalfTurnCase& c, std::ostream* out) { *out << c.name; }

class HalfTurn : public ofEasyCamControl, public ::testing::WithParamInterface<HalfTurnCase> {};

// An orbit across the whole of the smaller side of the viewport turns the
// camera 180 degrees about the target: it ends at (0, 0, -d), looking back.
TEST_P(HalfTurn, DragAcrossTheSmallerSide) {
	const HalfTurnCase& c = GetParam();
	settle(c.viewport);
	moveTo(c.from.x, c.from.y);
	press(left);
	frame();
	for (int i = 0; i < 4; ++i) {
		moveBy(c.step.x, c.step.y);
		frame();
	}
	glm::dmat3 axes(1.0);
	axes[2] = {0, 0, -1};
	axes[c.turnedAxis] = -axes[c.turnedAxis];
	EXPECT_TRUE(poseNear(poseOf(camera), Pose{{0, 0, -d}, axes}, 1e-2, 1e-4));
	EXPECT_NEAR(camera.getDistance(), d, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(ofEasyCamControl, HalfTurn,
                         ::testing::Values(HalfTurnCase{"rightwards", window, {130, 384}, {192, 0}, 0},
                                           HalfTurnCase{"leftwards", window, {894, 384}, {-192, 0}, 0},
                                           HalfTurnCase{"downwards", window, {512, 2}, {0, 192}, 1},
                                           HalfTurnCase{"resized_rightwards", offset, {202, 350}, {150, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mode is fixed when the drag starts: a right button pressed during a
// translation started with m makes those frames dolly, the frames without it
// pan, and letting go of m changes nothing; a right button during an orbit
// still orbits.
TEST_F(ofEasyCamControl, TranslationStartedWithMDolliesWhileTheRightButtonIsDown) {
	settle();
	hold('m');
	moveTo(512, 384);
	press(left);
	frame();
	letGo('m');

	Pose expected = start;
	auto dist = [&expected] { return glm::length(expected.position) + epsilon; };
	moveBy(20, 10);
	expected.position += glm::dvec3(-20 * 0.5 * dist() / 1024, 10 * 0.5 * dist() / 768, 0);
	frame();
	EXPECT_TRUE(poseNear(poseOf(camera), expected)) << "pan";

	press(right);
	moveBy(0, 30);
	expected.position += glm::dvec3(0, 0, 30 * 0.7 * dist() / 768);
	frame();
	EXPECT_TRUE(poseNear(poseOf(camera), expected)) << "dolly";

	release(right);
	moveBy(-10, -6);
	expected.position += glm::dvec3(10 * 0.5 * dist() / 1024, -6 * 0.5 * dist() / 768, 0);
	frame();
	EXPECT_TRUE(poseNear(poseOf(camera), expected)) << "pan again";
}

TEST_F(ofEasyCamControl, RightButtonDuringAnOrbitStillOrbits) {
	settle();
	moveTo(512, 384);
	press(left);
	frame();
	press(right);
	moveBy(100, 0);
	frame();
	const glm::dmat3 r = turn(-100 * 180.0 / 768, {0, 1, 0});
	EXPECT_TRUE(poseNear(poseOf(camera), Pose{r * start.position, r}));
}

// A button pressed outside the viewport starts nothing; the drag starts in the
// first frame in which the held pointer is inside, and moves from there.
TEST_F(ofEasyCamControl, DragStartsWhereTheHeldPointerFirstIsInside) {
	settle();
	moveTo(0, 384);
	press(left);
	frame();
	EXPECT_FALSE(camera.isDragging());
	moveTo(512, 384);
	frame();
	EXPECT_TRUE(camera.isDragging());
	EXPECT_TRUE(poseNear(poseOf(camera), start));
	moveTo(612, 384);
	frame();
	const glm::dmat3 r = turn(-100 * 180.0 / 768, {0, 1, 0});
	EXPECT_TRUE(poseNear(poseOf(camera), Pose{r * start.position, r}));
}

// --- Coasting ---

struct CoastCase {
	const char* name;
	int button;
	glm::ivec2 motion;  // of the one moving frame before the release
	Mode mode;
};

void PrintTo(const CoastCase& c, std::ostream* out) { *out << c.name; }

class Coasting : public ofEasyCamControl, public ::testing::WithParamInterface<CoastCase> {};

// The one number that each mode's motion changes, in the unit of its step:
// the orbit's angle about the world's y axis in degrees, else world units.
double progress(Mode mode, const Pose& p) {
	switch (mode) {
	case Mode::orbit: return degrees(std::atan2(p.position.x, p.position.z));
	case Mode::pan: return p.position.x;
	case Mode::dolly: return p.position.z;
	default: return 0.0;
	}
}

// After the release each frame repeats the last step times 0.9, the release
// frame included, until all three amounts are at most 0.000001.
TEST_P(Coasting, DecaysByNineTenthsAndStopsBelowTheThreshold) {
	const CoastCase& c = GetParam();
	settle();
	moveTo(512, 384);
	press(c.button);
	frame();
	const double before = progress(c.mode, poseOf(camera));
	moveBy(c.motion.x, c.motion.y);
	frame();
	double step = 0.0;  // the one non-zero amount of the step, by the formulas
	switch (c.mode) {
	case Mode::orbit: step = -c.motion.x * 180.0 / 768; break;
	case Mode::pan: step = -c.motion.x * 0.5 * (d + epsilon) / 1024; break;
	case Mode::dolly: step = c.motion.y * 0.7 * (d + epsilon) / 768; break;
	default: break;
	}
	double last = progress(c.mode, poseOf(camera));
	EXPECT_NEAR(last - before, step, 1e-4);

	// The frame after which the amount is first at most 0.000001.
	const double exactFrames = std::log(std::abs(step) / 1e-6) / std::log(1.0 / 0.9);
	const int stopFrame = static_cast<int>(std::ceil(exactFrames));
	ASSERT_GT(exactFrames - std::floor(exactFrames), 0.02) << "too close to call in float";
	ASSERT_LT(exactFrames - std::floor(exactFrames), 0.98) << "too close to call in float";

	release(c.button);
	double factor = 1.0, travelled = step;
	for (int k = 1; k <= stopFrame; ++k) {
		frame();
		factor *= 0.9;
		travelled += step * factor;
		const double now = progress(c.mode, poseOf(camera));
		if (k <= 5) {
			EXPECT_NEAR(now - last, step * factor, 1e-4 + 1e-4 * std::abs(step)) << "coasting frame " << k;
		}
		last = now;
		EXPECT_FALSE(camera.isDragging()) << k;
		EXPECT_EQ(camera.isCoasting(), k < stopFrame) << "coasting frame " << k << " of " << stopFrame;
	}
	// Positions near d are floats: the smallest steps are lost in rounding.
	EXPECT_NEAR(last - before, travelled, 5e-3);
	frames(3);
	EXPECT_NEAR(progress(c.mode, poseOf(camera)), last, 1e-6 * std::max(1.0, std::abs(last)));
}

INSTANTIATE_TEST_SUITE_P(ofEasyCamControl, Coasting,
                         ::testing::Values(CoastCase{"orbit", left, {10, 0}, Mode::orbit},
                                           CoastCase{"pan", middle, {10, 0}, Mode::pan},
                                           CoastCase{"dolly", right, {0, 10}, Mode::dolly}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame without motion makes the step 0, so a release right after it stops the camera at once.
TEST_F(ofEasyCamControl, ReleaseAfterAFrameWithoutMotionStopsAtOnce) {
	settle();
	moveTo(512, 384);
	press(left);
	frame();
	moveBy(40, 0);
	frame();
	const Pose moved = poseOf(camera);
	frame();
	release(left);
	frame();
	EXPECT_FALSE(camera.isCoasting());
	EXPECT_FALSE(camera.isDragging());
	frames(3);
	EXPECT_TRUE(poseNear(poseOf(camera), moved, 1e-6, 1e-7));
}

// A drag starting while the camera coasts ends the coasting: held still, it stays put.
TEST_F(ofEasyCamControl, NewDragEndsCoasting) {
	settle();
	moveTo(512, 384);
	press(left);
	frame();
	moveBy(40, 0);
	frame();
	release(left);
	frames(2);
	ASSERT_TRUE(camera.isCoasting());
	advanceMillis(500);
	press(left);
	frame();
	EXPECT_TRUE(camera.isDragging());
	EXPECT_FALSE(camera.isCoasting());
	const Pose held = poseOf(camera);
	frames(3);
	EXPECT_TRUE(poseNear(poseOf(camera), held, 1e-6, 1e-7));
}

// --- Reset by two drag starts within doubleclickTime ---

struct ResetCase {
	const char* name;
	double releaseMillis;      // after the first drag's start
	double secondStartMillis;  // after the first drag's start
	bool resets;
};

void PrintTo(const ResetCase& c, std::ostream* out) { *out << c.name; }

class DoubleClick : public ofEasyCamControl, public ::testing::WithParamInterface<ResetCase> {};

// The first drag orbits the camera; the second starts at its time and resets
// the view, or not, by the milliseconds between the two starts.
TEST_P(DoubleClick, ResetsWithinTheIntervalBetweenDragStarts) {
	const ResetCase& c = GetParam();
	settle();
	setMillis(0);
	moveTo(512, 384);
	press(left);
	frame();
	setMillis(10);
	moveTo(612, 384);
	frame();
	setMillis(20);
	frame();
	const Pose orbited = poseOf(camera);
	ASSERT_FALSE(poseNear(orbited, start));
	setMillis(c.releaseMillis);
	release(left);
	frame();

	setMillis(c.secondStartMillis);
	moveTo(512, 384);
	press(left);
	frame();
	EXPECT_TRUE(poseNear(poseOf(camera), c.resets ? start : orbited));
	EXPECT_TRUE(camera.isDragging());
	EXPECT_EQ(camera.getTarget().getGlobalPosition(), ofVec3f(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    ofEasyCamControl, DoubleClick,
    ::testing::Values(ResetCase{"after_150_ms", 30, 150, true}, ResetCase{"after_199_ms", 30, 199, true},
                      ResetCase{"after_199_999_ms_counts_as_199", 30, 199.999, true},
                      ResetCase{"after_200_ms", 30, 200, false}, ResetCase{"after_350_ms", 30, 350, false},
                      ResetCase{"counted_from_the_start_not_the_release", 300, 350, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The reset also stops the motion: a coasting camera reset by a quick second
// drag stays at the start view while the pointer is held still.
TEST_F(ofEasyCamControl, ResetStopsCoasting) {
	settle();
	setMillis(0);
	moveTo(512, 384);
	press(left);
	frame();
	setMillis(10);
	moveBy(60, 20);
	frame();
	setMillis(20);
	release(left);
	frame();
	ASSERT_TRUE(camera.isCoasting());
	setMillis(100);
	press(left);
	frame();
	EXPECT_TRUE(poseNear(poseOf(camera), start));
	frames(2);
	release(left);
	frames(3);
	EXPECT_TRUE(poseNear(poseOf(camera), start));
	EXPECT_FALSE(camera.isCoasting());
}

// A window shrunk to nothing in the middle of a drag gives no pixel scale:
// the camera takes no step until it has a size again, and stays finite.
TEST_F(ofEasyCamControl, AViewportWithoutSizeDuringADragMovesNothing) {
	for (int button : {left, OF_MOUSE_BUTTON_MIDDLE, OF_MOUSE_BUTTON_RIGHT}) {
		SCOPED_TRACE("button " + std::to_string(button));
		settle();
		camera.reset();
		advanceMillis(1000);  // no reset from the previous drag's start
		moveTo(512, 384);
		press(button);
		frame();
		ASSERT_TRUE(camera.isDragging());
		for (const ofRectangle& empty : {ofRectangle(0, 0, 0, 0), ofRectangle(0, 0, 1024, 0), ofRectangle(0, 0, 0, 768)}) {
			viewport = empty;
			frame();  // hands the camera the empty viewport
			moveBy(40, -30);
			frame();
			EXPECT_TRUE(poseNear(poseOf(camera), start));
		}
		release(button);
		viewport = window;
		frames(3);
		EXPECT_TRUE(poseNear(poseOf(camera), start));
		EXPECT_FALSE(camera.isDragging());
	}
}


// --- A pixel scale that runs away ---

bool isFinite(const ofEasyCam& camera) {
	const ofVec3f p = camera.getPosition();
	const ofQuaternion q = camera.getOrientationQuat();
	return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
	       std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct RunawayCase {
	const char* name;
	int button;
	glm::ivec2 motion;  // per frame
};

void PrintTo(const RunawayCase& c, std::ostream* out) { *out << c.name; }

class Runaway : public ofEasyCamControl, public ::testing::WithParamInterface<RunawayCase> {
protected:
	// A drag started over the window, then the window shrunk to 1 x 1 pixel:
	// each pixel of motion moves the camera by the whole distance or more, so
	// the distance grows some thirtyfold a frame until a float cannot hold it.
	void startOnOnePixel() {
		settle();
		setMillis(0);
		moveTo(512, 384);
		press(GetParam().button);
		frame();
		ASSERT_TRUE(camera.isDragging());
		viewport = onePixel;
		frame();  // hands the camera the shrunk viewport
	}
	static constexpr int manyFrames = 200;
	const ofRectangle onePixel{0, 0, 1, 1};
};

// The step that would leave the finite numbers is not taken and ends the
// drag; nothing moves the camera after it while the button is still held,
// and the release starts no coasting.
TEST_P(Runaway, NoStepLeavesTheFiniteNumbersAndTheDragEnds) {
	const RunawayCase& c = GetParam();
	startOnOnePixel();
	int endedAt = -1;
	for (int i = 0; i < manyFrames; ++i) {
		const Pose before = poseOf(camera);
		moveBy(c.motion.x, c.motion.y);
		frame();
		ASSERT_TRUE(isFinite(camera)) << "frame " << i;
		if (endedAt < 0 && !camera.isDragging()) {
			endedAt = i;
			EXPECT_TRUE(poseNear(poseOf(camera), before, 0.0, 0.0)) << "the ending step moved the camera";
		}
		if (endedAt >= 0) {
			EXPECT_FALSE(camera.isDragging()) << "frame " << i;
			EXPECT_FALSE(camera.isCoasting()) << "frame " << i;
		}
	}
	ASSERT_GT(endedAt, 0) << "the drag never ended";
	EXPECT_GT(camera.getDistance(), 1e30f);
	const Pose far = poseOf(camera);
	release(c.button);
	frames(3);
	EXPECT_FALSE(camera.isDragging());
	EXPECT_FALSE(camera.isCoasting());
	EXPECT_TRUE(poseNear(poseOf(camera), far, 0.0, 0.0));
}

// Afterwards the camera is usable: a new drag over a window with a size
// moves it by the formulas again, and a second drag start within 200 ms of
// that one resets the view.
TEST_P(Runaway, TheCameraStaysUsable) {
	const RunawayCase& c = GetParam();
	startOnOnePixel();
	for (int i = 0; i < manyFrames; ++i) {
		moveBy(c.motion.x, c.motion.y);
		frame();
	}
	release(c.button);
	viewport = window;
	frame();
	ASSERT_TRUE(isFinite(camera));
	ASSERT_FALSE(camera.isDragging());

	advanceMillis(1000);
	moveTo(512, 384);
	press(c.button);
	frame();
	ASSERT_TRUE(camera.isDragging());
	const Pose far = poseOf(camera);
	const double dist = glm::length(far.position);
	moveBy(-10, -10);  // back towards the target: forwards or across
	frame();
	const glm::dvec3 expected =
	    c.button == OF_MOUSE_BUTTON_RIGHT
	        ? far.position + far.axes[2] * (-10 * 0.7 * dist / 768)
	        : far.position + far.axes[0] * (10 * 0.5 * dist / 1024) + far.axes[1] * (-10 * 0.5 * dist / 768);
	EXPECT_TRUE(isFinite(camera));
	EXPECT_TRUE(camera.isDragging());
	EXPECT_LT(glm::length(poseOf(camera).position - expected), 1e-5 * dist);
	EXPECT_LT(glm::length(poseOf(camera).position - far.position), glm::length(expected - far.position) * 1.01);
	EXPECT_GT(glm::length(poseOf(camera).position - far.position), glm::length(expected - far.position) * 0.99);

	release(c.button);
	frame();
	advanceMillis(150);
	press(c.button);
	frame();
	EXPECT_TRUE(poseNear(poseOf(camera), start));
	EXPECT_TRUE(camera.isDragging());
	release(c.button);
	frames(2);
	EXPECT_TRUE(poseNear(poseOf(camera), start));
}

INSTANTIATE_TEST_SUITE_P(ofEasyCamControl, Runaway,
                         ::testing::Values(RunawayCase{"dolly", OF_MOUSE_BUTTON_RIGHT, {0, 40}},
                                           RunawayCase{"pan", OF_MOUSE_BUTTON_MIDDLE, {40, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused step while the button stays down over a window with a size: the
// drag ends and does not start again until the button is released, so frames
// 16 ms apart never make two drag starts within 200 ms, which would reset the
// view. After the release a drag starts as usual.
TEST_F(ofEasyCamControl, ARefusedStepWithTheButtonHeldNeitherRestartsNorResets) {
	settle();
	camera.setPosition(0.0f, 0.0f, 3.3e38f);
	moveTo(512, 384);
	press(right);
	frame();
	ASSERT_TRUE(camera.isDragging());
	int endedAt = -1;
	for (int i = 0; i < 30; ++i) {
		advanceMillis(16);
		moveBy(0, 4);  // down, backwards; the pointer stays well inside
		frame();
		ASSERT_TRUE(isFinite(camera)) << "frame " << i;
		EXPECT_GT(camera.getDistance(), 3e38f) << "frame " << i;
		if (endedAt < 0 && !camera.isDragging()) endedAt = i;
		if (endedAt >= 0) {
			EXPECT_FALSE(camera.isDragging()) << "frame " << i;
		}
	}
	ASSERT_GE(endedAt, 0) << "the drag never ended";
	release(right);
	frame();
	advanceMillis(1000);
	const float far = camera.getDistance();
	press(right);
	frame();
	EXPECT_TRUE(camera.isDragging());
	moveBy(0, -40);  // up: forwards, towards the target
	frame();
	EXPECT_TRUE(isFinite(camera));
	EXPECT_LT(camera.getDistance(), far);
}

// Released while the distance is still finite but so large that coasting on
// the last step would overflow: the coasting step that would is not taken and
// the camera is idle, long before the hundreds of frames that 0.9 a frame
// would take to bring such a step under minDifference.
TEST_F(ofEasyCamControl, CoastingThatWouldOverflowStops) {
	settle();
	moveTo(512, 384);
	press(right);
	frame();
	viewport = ofRectangle(0, 0, 1, 1);
	frame();
	for (int i = 0; i < 200 && camera.getPosition().z < 1e37f; ++i) {
		moveBy(0, 40);
		frame();
	}
	ASSERT_TRUE(camera.isDragging());
	ASSERT_GE(camera.getPosition().z, 1e37f);
	release(right);
	int coastingFrames = 0;
	for (; coastingFrames < 1000; ++coastingFrames) {
		frame();
		ASSERT_TRUE(isFinite(camera)) << "coasting frame " << coastingFrames;
		if (!camera.isCoasting()) break;
	}
	EXPECT_FALSE(camera.isCoasting());
	EXPECT_FALSE(camera.isDragging());
	EXPECT_LT(coastingFrames, 50);
	frames(3);
	EXPECT_TRUE(isFinite(camera));
}

} // namespace
