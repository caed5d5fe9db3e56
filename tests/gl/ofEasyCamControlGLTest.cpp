// The camera's mouse control, driven frame by frame with scripted polled input
// and a scripted clock. The camera learns its viewport only from begin(), which
// needs the renderer and a GL context; that is why these tests run in a window.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "3d/ofEasyCam.h"
#include "events/ofInputState.h"
#include "glTestSupport.h"
#include "utils/ofUtils.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double epsilon = 1.0 / 8388608.0;  // 2^-23, added to the camera's distance
constexpr double positionTolerance = 1e-3;   // world units, after a few float steps near d
constexpr double axisTolerance = 1e-5;

double radians(double degrees) { return degrees * pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / pi; }

// d = h / (2 tan 30 degrees) of the first viewport, 768 pixels high.
const double d = 768.0 / (2.0 * std::tan(radians(30.0)));

const ofRectangle window(0, 0, glTestWidth, glTestHeight);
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

class ofEasyCamControl : public GLTest {
protected:
	void SetUp() override {
		GLTest::SetUp();
		clockMicros = origin;
		ofSetClockSource(&readClock);
	}
	void TearDown() override {
		ofSetClockSource(nullptr);
		GLTest::TearDown();
	}

	// One frame as the camera meets it in the loop: its update reads the input
	// and the viewport of the last begin, then the draw begins it over `viewport`.
	void frame() {
		ofEventArgs args;
		camera.update(args);
		camera.begin(viewport);
		camera.end();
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

	void moveTo(int x, int y) { ofGetInputState().setMousePosition(x, y); }
	void moveBy(int dx, int dy) {
		const ofInputState& input = ofGetInputState();
		moveTo(input.getMouseX() + dx, input.getMouseY() + dy);
	}
	void press(int button) { ofGetInputState().setMousePressed(button, true); }
	void release(int button) { ofGetInputState().setMousePressed(button, false); }
	// Each scripted key is its own physical key, typing itself.
	void hold(int key) { ofGetInputState().pressKey(key, key); }
	void letGo(int key) { ofGetInputState().releaseKey(key); }
	void advanceMillis(double millis) { clockMicros += static_cast<uint64_t>(std::llround(millis * 1000.0)); }
	void setMillis(double millis) { clockMicros = origin + static_cast<uint64_t>(std::llround(millis * 1000.0)); }

	static uint64_t readClock() { return clockMicros; }
	static uint64_t clockMicros;
	static constexpr uint64_t origin = 1'000'000'000;  // microseconds at elapsed time 0

	ofRectangle viewport = window;
	// Held through a pointer: a node's destructor may throw, a fixture's may not.
	std::unique_ptr<ofEasyCam> ownCamera = std::make_unique<ofEasyCam>();
	ofEasyCam& camera = *ownCamera;
};

uint64_t ofEasyCamControl::clockMicros = 0;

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

} // namespace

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
