#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "ofApp.h"
#include "scriptedClock.h"

namespace {

constexpr double pi = 3.14159265358979323846;
double rad(double degrees) { return degrees * pi / 180.0; }

using Frame = std::array<ofVec3f, 5>;

bool same(const ofVec3f& a, const ofVec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void expectNear(const ofVec3f& actual, double x, double y, double z, double tolerance) {
	EXPECT_NEAR(actual.x, x, tolerance);
	EXPECT_NEAR(actual.y, y, tolerance);
	EXPECT_NEAR(actual.z, z, tolerance);
}

// The slide of node2 for a clock reading of `elapsed` microseconds after the
// reset: seconds in single precision, then sine, times 50, plus 50, each a
// single-precision operation.
float slideFor(uint64_t elapsed) {
	const float t = static_cast<float>(elapsed) * 1e-6f;
	const float s = sinf(t);
	float x = s * 50.0f;
	x = x + 50.0f;
	return x;
}

// Where the n-th update puts the five nodes, x being that update's slide.
Frame expectedFrame(int n, float x) {
	const double a = rad(n * 1.0);
	const double b = rad(n * static_cast<double>(1.7f));
	const double d = rad(n * 5.0);
	const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
	const double u = 100 + 100 * std::cos(d);
	const double v = 200 - 100 * std::sin(d);
	auto point = [](double px, double py, double pz) {
		return ofVec3f(static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz));
	};
	return {
	    point(0, 0, 0),
	    point(x * ca, 0, -x * sa),
	    point(x * ca + 100 * cb * sa, -100 * sb, 100 * cb * ca - x * sa),
	    point(100 * ca + 200 * sa, 0, 200 * ca - 100 * sa),
	    point(u * ca + v * sa, 200, v * ca - u * sa),
	};
}

// The node's orientation relative to its parent is one right-handed turn by
// `degrees` about `axis`; a quaternion and its negation are the same turn.
void expectTurn(const ofNode& node, double degrees, const glm::dvec3& axis, double tolerance) {
	const double half = rad(degrees) / 2;
	const glm::dvec4 expected(axis * std::sin(half), std::cos(half));
	const ofQuaternion& q = node.getOrientationQuat();
	const glm::dvec4 actual(q.x, q.y, q.z, q.w);
	const glm::dvec4 nearer = glm::dot(actual, expected) < 0 ? -actual : actual;
	for (int i = 0; i < 4; ++i) EXPECT_NEAR(nearer[i], expected[i], tolerance) << "component " << i;
}

// Clock scripts: the elapsed microseconds at the n-th update.
struct ClockScript {
	const char* name;
	uint64_t (*elapsedAt)(int n);
};

const ClockScript clockScripts[] = {
    {"60 frames per second", [](int n) { return static_cast<uint64_t>(n) * 16'667; }},
    {"slowing down, up to 1000 s", [](int n) { return static_cast<uint64_t>(n) * n * 997; }},
    {"stopped clock", [](int) { return uint64_t{0}; }},
    {"one frame every 7.3 s", [](int n) { return static_cast<uint64_t>(n) * 7'300'000; }},
};

class OfApp : public ::testing::Test {
protected:
	void SetUp() override {
		// Setup sets the background through the renderer, which clears at
		// once; without a current context that clear does nothing.
		ofGetCurrentRenderer() = std::make_shared<ofGLRenderer>();
		// Value-initialised, as the program creates it: nodes start null.
		app = std::make_unique<ofApp>();
	}
	void TearDown() override {
		app.reset();
		ofGetCurrentRenderer().reset();
	}

	// The n-th update with the clock at `elapsed` microseconds after the reset.
	void updateAt(uint64_t elapsed) {
		clock.set(clockStart + elapsed);
		app->update();
	}

	Frame globalPositions() const {
		Frame f;
		for (int i = 0; i < 5; ++i) f[i] = app->nodes[i]->getGlobalPosition();
		return f;
	}

	static constexpr uint64_t clockStart = 1'000'000'000;
	ScriptedClock clock{clockStart};
	std::unique_ptr<ofApp> app;
};

} // namespace

TEST_F(OfApp, BeforeSetupNodesAreNullAndMouseAtZero) {
	for (ofNode* node : app->nodes) EXPECT_EQ(node, nullptr);
	EXPECT_EQ(app->mouseX, 0);
	EXPECT_EQ(app->mouseY, 0);
	EXPECT_EQ(app->trail.size(), 0u);
	EXPECT_FALSE(app->trail.isClosed());
	for (const ofNode* node : {&app->node1, &app->node2, &app->node3, &app->node4, &app->node5}) {
		EXPECT_EQ(node->getParent(), nullptr);
		EXPECT_TRUE(same(node->getPosition(), ofVec3f(0, 0, 0)));
	}
}

TEST_F(OfApp, SetupLinksTheHierarchyWithExactLocalPositions) {
	app->setup();
	struct Case {
		const char* name;
		const ofNode* node;
		const ofNode* parent;
		ofVec3f position;
	};
	const Case cases[] = {
	    {"node1", &app->node1, nullptr, {0, 0, 0}},       {"node2", &app->node2, &app->node1, {0, 0, 0}},
	    {"node3", &app->node3, &app->node2, {0, 0, 100}}, {"node4", &app->node4, &app->node1, {100, 0, 200}},
	    {"node5", &app->node5, &app->node4, {100, 200, 0}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.node->getParent(), c.parent);
		EXPECT_TRUE(same(c.node->getPosition(), c.position));
		const ofQuaternion& q = c.node->getOrientationQuat();
		EXPECT_EQ(q.w, 1.0f);
		EXPECT_EQ(q.x, 0.0f);
		EXPECT_EQ(q.y, 0.0f);
		EXPECT_EQ(q.z, 0.0f);
		EXPECT_TRUE(same(c.node->getScale(), ofVec3f(1, 1, 1)));
	}
	// node5 keeps its own local offset, not one corrected for node4.
	EXPECT_TRUE(same(app->node5.getGlobalPosition(), ofVec3f(200, 200, 200)));
}

TEST_F(OfApp, SetupFillsNodesInOrderAndLeavesTheTrailEmpty) {
	app->setup();
	const ofNode* expected[] = {&app->node1, &app->node2, &app->node3, &app->node4, &app->node5};
	for (int i = 0; i < 5; ++i) EXPECT_EQ(app->nodes[i], expected[i]) << i;
	EXPECT_EQ(app->trail.size(), 0u);
}

TEST_F(OfApp, SetupSetsTheBackgroundColour) {
	app->setup();
	EXPECT_EQ(ofGetCurrentRenderer()->getBackgroundColor(), ofColor(0, 0, 40, 255));
	EXPECT_TRUE(ofGetCurrentRenderer()->getBackgroundAuto());
}

TEST_F(OfApp, FirstUpdate) {
	app->setup();
	updateAt(16'667);
	const float x = slideFor(16'667);
	EXPECT_GT(x, 50.0f);
	EXPECT_LT(x, 51.0f);
	EXPECT_TRUE(same(app->node1.getGlobalPosition(), ofVec3f(0, 0, 0)));
	EXPECT_TRUE(same(app->node2.getPosition(), ofVec3f(x, 0, 0)));
	// A positive pan carries node4 from the +z side towards +x.
	expectNear(app->node4.getGlobalPosition(), 103.48, 0, 198.22, 0.01);
	ASSERT_EQ(app->trail.size(), 5u);
	const Frame now = globalPositions();
	for (int i = 0; i < 5; ++i) EXPECT_TRUE(same(app->trail.getVertices()[i], now[i])) << i;
}

// After each update the last five trail points are the five closed forms,
// node2 stands exactly at the slide of that update's clock reading, and no
// local position but node1's and node2's has moved.
TEST_F(OfApp, UpdateFollowsTheClosedForms) {
	const int checkpoints[] = {1, 2, 3, 10, 45, 72, 90, 137, 200, 201, 212, 360, 500, 719, 1000};
	for (const ClockScript& script : clockScripts) {
		SCOPED_TRACE(script.name);
		app = std::make_unique<ofApp>();
		app->setup();
		int next = 0;
		for (int n = 1; n <= 1000; ++n) {
			const uint64_t elapsed = script.elapsedAt(n);
			updateAt(elapsed);
			const float x = slideFor(elapsed);
			ASSERT_TRUE(same(app->node2.getPosition(), ofVec3f(x, 0, 0))) << "call " << n;
			if (n != checkpoints[next]) continue;
			++next;
			SCOPED_TRACE("call " + std::to_string(n) + ", x " + std::to_string(x));
			const Frame expected = expectedFrame(n, x);
			const std::vector<ofVec3f>& trail = app->trail.getVertices();
			ASSERT_GE(trail.size(), 5u);
			for (int i = 0; i < 5; ++i) {
				SCOPED_TRACE("node" + std::to_string(i + 1));
				const ofVec3f& point = trail[trail.size() - 5 + i];
				expectNear(point, expected[i].x, expected[i].y, expected[i].z, 0.01);
			}
			// node3's roll and node5's stillness show only in the orientations.
			expectTurn(app->node1, n * 1.0, {0, 1, 0}, 1e-4);
			expectTurn(app->node2, n * static_cast<double>(1.7f), {1, 0, 0}, 1e-4);
			expectTurn(app->node3, n * 4.0, {0, 0, 1}, 1e-4);
			expectTurn(app->node4, n * 5.0, {0, 1, 0}, 1e-4);
			expectTurn(app->node5, 0.0, {0, 0, 1}, 0.0);
			EXPECT_TRUE(same(app->node1.getPosition(), ofVec3f(0, 0, 0)));
			EXPECT_TRUE(same(app->node3.getPosition(), ofVec3f(0, 0, 100)));
			EXPECT_TRUE(same(app->node4.getPosition(), ofVec3f(100, 0, 200)));
			EXPECT_TRUE(same(app->node5.getPosition(), ofVec3f(100, 200, 0)));
		}
		EXPECT_EQ(next, static_cast<int>(std::size(checkpoints)));
	}
}

// node4 and node5 do not depend on the slide, so whatever the clock they are
// at the same places after a quarter and a whole turn of node1.
TEST_F(OfApp, QuarterAndFullTurnWhateverTheClock) {
	for (const ClockScript& script : clockScripts) {
		SCOPED_TRACE(script.name);
		app = std::make_unique<ofApp>();
		app->setup();
		for (int n = 1; n <= 360; ++n) {
			updateAt(script.elapsedAt(n));
			if (n == 90) {
				expectNear(app->node4.getGlobalPosition(), 200, 0, -100, 0.01);
				expectNear(app->node5.getGlobalPosition(), 100, 200, -100, 0.01);
			}
		}
		expectNear(app->node4.getGlobalPosition(), 100, 0, 200, 0.01);
		expectNear(app->node5.getGlobalPosition(), 200, 200, 200, 0.01);
	}
}

TEST_F(OfApp, TrailHoldsFivePointsPerCallUpToAThousand) {
	app->setup();
	for (int n = 1; n <= 1205; ++n) {
		updateAt(static_cast<uint64_t>(n) * 16'667);
		ASSERT_EQ(app->trail.size(), static_cast<std::size_t>(std::min(5 * n, 1000))) << "call " << n;
	}
}

// Once full the trail holds exactly the points of the last 200 calls, oldest
// first, five per call in node order.
TEST_F(OfApp, TrailKeepsTheLastTwoHundredCalls) {
	app->setup();
	std::vector<Frame> frames;
	auto expectTrailIsCalls = [&](int first, int last) {
		SCOPED_TRACE("calls " + std::to_string(first) + " to " + std::to_string(last));
		const std::vector<ofVec3f>& trail = app->trail.getVertices();
		ASSERT_EQ(trail.size(), static_cast<std::size_t>(5 * (last - first + 1)));
		std::size_t k = 0;
		for (int call = first; call <= last; ++call) {
			for (int i = 0; i < 5; ++i, ++k) {
				ASSERT_TRUE(same(trail[k], frames[call - 1][i])) << "point " << k;
			}
		}
	};
	for (int n = 1; n <= 603; ++n) {
		updateAt(static_cast<uint64_t>(n) * 16'667);
		frames.push_back(globalPositions());
		if (n == 199) expectTrailIsCalls(1, 199);
		if (n == 200) expectTrailIsCalls(1, 200);
		if (n == 201) expectTrailIsCalls(2, 201);
		if (n == 202) expectTrailIsCalls(3, 202);
		if (n == 603) expectTrailIsCalls(404, 603);
	}
}

TEST_F(OfApp, EveryFifthTrailPointIsTheOrigin) {
	app->setup();
	for (int n = 1; n <= 457; ++n) {
		updateAt(static_cast<uint64_t>(n) * 16'667);
		if (n != 3 && n != 200 && n != 201 && n != 457) continue;
		const std::vector<ofVec3f>& trail = app->trail.getVertices();
		for (std::size_t k = 0; k < trail.size(); ++k) {
			const bool origin = same(trail[k], ofVec3f(0, 0, 0));
			ASSERT_EQ(origin, k % 5 == 0) << "call " << n << ", point " << k;
		}
	}
}

// Input reaches only the stored mouse position; the scene does not change.
TEST_F(OfApp, InputHooksChangeNothingInTheScene) {
	app->setup();
	for (int n = 1; n <= 3; ++n) updateAt(static_cast<uint64_t>(n) * 16'667);
	const Frame before = globalPositions();
	const std::vector<ofVec3f> trailBefore = app->trail.getVertices();

	ofBaseApp& base = *app;
	ofMouseEventArgs mouse;
	mouse.x = -12.0f;
	mouse.y = 300.0f;
	mouse.button = OF_MOUSE_BUTTON_RIGHT;
	base.mouseMoved(mouse);
	base.mousePressed(mouse);
	base.mouseDragged(mouse);
	base.mouseReleased(mouse);
	ofKeyEventArgs key;
	key.key = OF_KEY_ESC;
	base.keyPressed(key);
	base.keyReleased(key);
	ofResizeEventArgs resize;
	resize.width = 640;
	resize.height = 480;
	base.windowResized(resize);
	ofEntryEventArgs entry;
	entry.state = 1;
	base.windowEntry(entry);
	ofDragInfo drop;
	drop.files = {"/tmp/a.png"};
	base.dragged(drop);
	ofMessage message;
	message.message = "hello";
	base.messageReceived(message);
	ofEventArgs args;
	base.exit(args);

	EXPECT_EQ(app->mouseX, -12);
	EXPECT_EQ(app->mouseY, 300);
	const Frame after = globalPositions();
	for (int i = 0; i < 5; ++i) EXPECT_TRUE(same(after[i], before[i])) << i;
	ASSERT_EQ(app->trail.size(), trailBefore.size());
	for (std::size_t k = 0; k < trailBefore.size(); ++k) EXPECT_TRUE(same(app->trail.getVertices()[k], trailBefore[k]));
}
