#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <gtest/gtest.h>

#include "3d/ofNode.h"

namespace {

constexpr double pi = 3.14159265358979323846;
double rad(double degrees) { return degrees * pi / 180.0; }

struct Point {
	double x, y, z;
};

// One turn by theta degrees, mapping a point of the node's frame into its parent's.
Point panned(Point p, double theta) {
	const double c = std::cos(rad(theta)), s = std::sin(rad(theta));
	return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}
Point tilted(Point p, double theta) {
	const double c = std::cos(rad(theta)), s = std::sin(rad(theta));
	return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}
Point rolled(Point p, double theta) {
	const double c = std::cos(rad(theta)), s = std::sin(rad(theta));
	return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

void expectNear(const ofVec3f& actual, Point expected, double tolerance) {
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectEqual(const ofVec3f& actual, const ofVec3f& expected) {
	EXPECT_EQ(actual.x, expected.x);
	EXPECT_EQ(actual.y, expected.y);
	EXPECT_EQ(actual.z, expected.z);
}

float distance(const ofVec3f& a, const ofVec3f& b) {
	return glm::distance(static_cast<const glm::vec3&>(a), static_cast<const glm::vec3&>(b));
}

struct TurnKind {
	const char* name;
	void (ofNode::*turn)(float);
	Point (*map)(Point, double);
};

const TurnKind turnKinds[] = {
    {"pan", &ofNode::pan, panned},
    {"tilt", &ofNode::tilt, tilted},
    {"roll", &ofNode::roll, rolled},
};

const float angles[] = {1.0f, 1.7f, 4.0f, 5.0f, 30.0f, 90.0f, -45.0f, 180.0f, 271.0f};
const Point probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {100, 200, 0}, {-3, 7, 11}};

// Ten million frames take seconds when optimised but minutes in an
// unoptimised, sanitised build, which is there for memory and undefined
// behaviour rather than long-run drift; that build turns for fewer frames.
#ifdef NDEBUG
constexpr long longRunFrames = 10'000'000;
#else
constexpr long longRunFrames = 250'000;
#endif

} // namespace

TEST(OfNode, DefaultIsUnparentedAtTheOriginUnturnedUnscaled) {
	ofNode node;
	EXPECT_EQ(node.getParent(), nullptr);
	expectEqual(node.getPosition(), ofVec3f(0, 0, 0));
	expectEqual(node.getScale(), ofVec3f(1, 1, 1));
	const ofQuaternion& q = node.getOrientationQuat();
	EXPECT_EQ(q.w, 1.0f);
	EXPECT_EQ(q.x, 0.0f);
	EXPECT_EQ(q.y, 0.0f);
	EXPECT_EQ(q.z, 0.0f);
	EXPECT_EQ(static_cast<const glm::mat4&>(node.getLocalTransformMatrix()), glm::mat4(1.0f));
}

// A child at local position q of a node that stands at P, turned once by
// theta, lies at P + map(q); the node's local matrix maps q the same way.
TEST(OfNode, SingleTurnMapsPointsAsTheFormulas) {
	const ofVec3f at(10, -20, 30);
	for (const TurnKind& kind : turnKinds) {
		for (float theta : angles) {
			SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(theta));
			ofNode node;
			node.setPosition(at);
			(node.*kind.turn)(theta);
			expectEqual(node.getPosition(), at);
			for (const Point& q : probes) {
				const Point m = kind.map(q, theta);
				const Point expected{at.x + m.x, at.y + m.y, at.z + m.z};
				ofNode child;
				child.setParent(node);
				child.setPosition(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z));
				expectNear(child.getGlobalPosition(), expected, 5e-4);
				const glm::vec4 mapped =
				    node.getLocalTransformMatrix() *
				    glm::vec4(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), 1.0f);
				expectNear(ofVec3f(mapped), expected, 5e-4);
			}
		}
	}
}

TEST(OfNode, AxesFollowTheTurn) {
	ofNode node;
	node.pan(90);
	expectNear(node.getXAxis(), {0, 0, -1}, 1e-6);
	expectNear(node.getYAxis(), {0, 1, 0}, 1e-6);
	expectNear(node.getZAxis(), {1, 0, 0}, 1e-6);
}

// n turns by theta equal one turn by n * theta about the same axis.
TEST(OfNode, TurnsAccumulate) {
	const int counts[] = {2, 7, 45, 90, 211, 360};
	for (const TurnKind& kind : turnKinds) {
		for (int n : counts) {
			SCOPED_TRACE(std::string(kind.name) + " x" + std::to_string(n));
			ofNode node;
			for (int i = 0; i < n; ++i) (node.*kind.turn)(1.7f);
			const double total = n * static_cast<double>(1.7f);
			for (const Point& q : probes) {
				ofNode child;
				child.setParent(node);
				child.setPosition(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z));
				const double scale = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
				expectNear(child.getGlobalPosition(), kind.map(q, total), 1e-5 * scale * std::max(1, n / 10));
			}
		}
	}
}

// Each turn is about the node's own current axis: after a tilt by 90 degrees
// the node's y axis lies along the parent's z, so a pan then turns about that.
TEST(OfNode, TurnIsAboutTheNodesOwnCurrentAxis) {
	ofNode node;
	node.tilt(90);
	node.pan(90);
	ofNode child;
	child.setParent(node);
	child.setPosition(1, 0, 0);
	expectNear(child.getGlobalPosition(), {0, 1, 0}, 1e-6);
	// The node's z axis, at (0, -1, 0) after the tilt, turned about the parent's z.
	child.setPosition(0, 0, 1);
	expectNear(child.getGlobalPosition(), {1, 0, 0}, 1e-6);
	// The turn axis itself stays put.
	child.setPosition(0, 1, 0);
	expectNear(child.getGlobalPosition(), {0, 0, 1}, 1e-6);
	expectNear(node.getYAxis(), {0, 0, 1}, 1e-6);
}

TEST(OfNode, TurnsKeepThePosition) {
	ofNode node;
	node.setPosition(1.5f, -2.25f, 1e6f);
	node.pan(33);
	node.tilt(-71);
	node.roll(123);
	expectEqual(node.getPosition(), ofVec3f(1.5f, -2.25f, 1e6f));
	expectEqual(node.getLocalTransformMatrix().getTranslation(), ofVec3f(1.5f, -2.25f, 1e6f));
}

TEST(OfNode, SetParentWithoutKeepingRetainsTheLocalValues) {
	ofNode parent;
	parent.setPosition(5, 6, 7);
	parent.pan(90);
	ofNode child;
	child.setPosition(100, 200, 0);
	child.roll(30);
	const ofQuaternion before = child.getOrientationQuat();
	const glm::mat4 localBefore = child.getLocalTransformMatrix();

	child.setParent(parent, false);
	EXPECT_EQ(child.getParent(), &parent);
	expectEqual(child.getPosition(), ofVec3f(100, 200, 0));
	EXPECT_EQ(static_cast<const glm::quat&>(child.getOrientationQuat()), static_cast<const glm::quat&>(before));
	EXPECT_EQ(static_cast<const glm::mat4&>(child.getLocalTransformMatrix()), localBefore);
	// From now on the local values count in the parent's frame.
	const Point m = panned({100, 200, 0}, 90);
	expectNear(child.getGlobalPosition(), {5 + m.x, 6 + m.y, 7 + m.z}, 1e-4);
}

TEST(OfNode, SetParentKeepingRetainsTheGlobalPosition) {
	ofNode parent;
	parent.setPosition(5, 0, 0);
	parent.pan(90);
	ofNode child;
	child.setPosition(10, 20, 30);
	child.setParent(parent, true);
	EXPECT_EQ(child.getParent(), &parent);
	expectNear(child.getGlobalPosition(), {10, 20, 30}, 1e-4);
	// (10, 20, 30) - (5, 0, 0) carried back through the parent's pan.
	expectNear(child.getPosition(), panned({5, 20, 30}, -90), 1e-4);
}

TEST(OfNode, SetGlobalPositionWithoutParentSetsTheLocalPosition) {
	ofNode node;
	node.roll(12);
	const glm::quat before = node.getOrientationQuat();
	node.setGlobalPosition(ofVec3f(3, 4, 5));
	expectEqual(node.getPosition(), ofVec3f(3, 4, 5));
	expectEqual(node.getLocalTransformMatrix().getTranslation(), ofVec3f(3, 4, 5));
	EXPECT_EQ(static_cast<const glm::quat&>(node.getOrientationQuat()), before);
}

TEST(OfNode, SetGlobalPositionWithAParent) {
	ofNode root;
	root.setPosition(1, 2, 3);
	root.tilt(40);
	ofNode parent;
	parent.setParent(root);
	parent.setPosition(0, 10, 0);
	parent.pan(-70);
	ofNode child;
	child.setParent(parent);
	child.roll(15);
	const Point targets[] = {{0, 0, 0}, {100, -50, 25}, {-7, 8, -9}};
	for (const Point& target : targets) {
		child.setGlobalPosition(static_cast<float>(target.x), static_cast<float>(target.y),
		                        static_cast<float>(target.z));
		expectNear(child.getGlobalPosition(), target, 1e-4);
	}
}

// A point of the node is placed by its own scale, rotation and position, then
// by the parent's global transform, up to the root.
TEST(OfNode, GlobalTransformIsLocalThenParentsGlobal) {
	ofNode root;
	root.setPosition(0, 0, 0);
	root.pan(30);
	ofNode middle;
	middle.setParent(root);
	middle.setPosition(40, 0, 0);
	middle.tilt(60);
	ofNode leaf;
	leaf.setParent(middle);
	leaf.setPosition(0, 0, 100);
	leaf.roll(25);
	leaf.setScale(ofVec3f(2, 2, 2));

	// leaf's position through middle, then root.
	Point p = tilted({0, 0, 100}, 60);
	p = {p.x + 40, p.y, p.z};
	p = panned(p, 30);
	expectNear(leaf.getGlobalPosition(), p, 1e-4);
	expectNear(leaf.getGlobalTransformMatrix().getTranslation(), p, 1e-4);

	// A point (1, 0, 0) of the leaf: scaled, rolled, then as above.
	Point q = rolled({2, 0, 0}, 25);
	q = tilted({q.x, q.y, q.z + 100}, 60);
	q = panned({q.x + 40, q.y, q.z}, 30);
	const glm::vec4 mapped = leaf.getGlobalTransformMatrix() * glm::vec4(1, 0, 0, 1);
	expectNear(ofVec3f(mapped), q, 1e-4);

	// The global position follows a change of an ancestor at once.
	root.setPosition(0, 1000, 0);
	expectNear(leaf.getGlobalPosition(), {p.x, p.y + 1000, p.z}, 1e-3);
}

// Turned for longRunFrames frames as the application turns its hierarchy (two
// chains of depth 2 under one root, each node turned about one of its own
// axes every frame), the nodes remain pure rotations and keep their distances.
TEST(OfNode, TenMillionTurnsStayARotation) {
	ofNode node1, node2, node3, node4, node5;
	node2.setParent(node1);
	node2.setPosition(50, 0, 0);
	node3.setParent(node2);
	node3.setPosition(0, 0, 100);
	node4.setParent(node1);
	node4.setPosition(100, 0, 200);
	node5.setParent(node4);
	node5.setPosition(100, 200, 0);
	struct Link {
		const ofNode* from;
		const ofNode* to;
		float length;
	};
	const Link links[] = {
	    {&node1, &node2, distance(node1.getGlobalPosition(), node2.getGlobalPosition())},
	    {&node2, &node3, distance(node2.getGlobalPosition(), node3.getGlobalPosition())},
	    {&node1, &node4, distance(node1.getGlobalPosition(), node4.getGlobalPosition())},
	    {&node4, &node5, distance(node4.getGlobalPosition(), node5.getGlobalPosition())},
	};

	for (long frame = 0; frame < longRunFrames; ++frame) {
		node1.pan(1);
		node2.tilt(1.7f);
		node3.roll(4);
		node4.pan(5);
	}

	int index = 0;
	for (const ofNode* node : {&node1, &node2, &node3, &node4, &node5}) {
		SCOPED_TRACE("node" + std::to_string(++index));
		const glm::mat4 m = node->getGlobalTransformMatrix();
		const glm::vec3 columns[] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
		for (const glm::vec3& column : columns) EXPECT_NEAR(glm::length(column), 1.0f, 1e-3f);
		EXPECT_NEAR(glm::dot(columns[0], columns[1]), 0.0f, 1e-3f);
		EXPECT_NEAR(glm::dot(columns[1], columns[2]), 0.0f, 1e-3f);
		EXPECT_NEAR(glm::dot(columns[0], columns[2]), 0.0f, 1e-3f);
		EXPECT_NEAR(glm::determinant(glm::mat3(m)), 1.0f, 1e-3f);
	}
	for (const Link& link : links) {
		EXPECT_NEAR(distance(link.from->getGlobalPosition(), link.to->getGlobalPosition()), link.length,
		            link.length * 1e-3f);
	}
}
