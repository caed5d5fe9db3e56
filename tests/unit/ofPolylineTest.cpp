#include <vector>

#include <gtest/gtest.h>

#include "graphics/ofPolyline.h"

namespace {

bool same(const ofVec3f& a, const ofVec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

TEST(OfPolyline, StartsEmptyAndOpen) {
	ofPolyline line;
	EXPECT_EQ(line.size(), 0u);
	EXPECT_TRUE(line.getVertices().empty());
	EXPECT_FALSE(line.isClosed());
}

TEST(OfPolyline, AddVertexAppendsInOrder) {
	const ofVec3f points[] = {{0, 0, 0}, {1.5f, -2, 3}, {100, 200, 0}, {1.5f, -2, 3}};
	ofPolyline line;
	for (std::size_t i = 0; i < 4; ++i) {
		line.addVertex(points[i]);
		EXPECT_EQ(line.size(), i + 1);
	}
	line.addVertex(7, 8, 9);
	const std::vector<ofVec3f>& kept = line.getVertices();
	ASSERT_EQ(kept.size(), 5u);
	for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(same(kept[i], points[i])) << i;
	EXPECT_TRUE(same(kept[4], ofVec3f(7, 8, 9)));
}

// The list handed out is the polyline's own storage: changes through it are
// the polyline's changes.
TEST(OfPolyline, GetVerticesIsTheStorageItself) {
	ofPolyline line;
	for (int i = 0; i < 6; ++i) line.addVertex(static_cast<float>(i), 0, 0);
	std::vector<ofVec3f>& points = line.getVertices();
	EXPECT_EQ(&points, &line.getVertices());
	EXPECT_EQ(&points, &static_cast<const ofPolyline&>(line).getVertices());

	points.erase(points.begin());
	EXPECT_EQ(line.size(), 5u);
	EXPECT_EQ(static_cast<const ofPolyline&>(line).getVertices().front().x, 1.0f);
	points[0].y = 42;
	EXPECT_EQ(static_cast<const ofPolyline&>(line).getVertices()[0].y, 42.0f);

	// An append afterwards lands behind what the reference left.
	line.addVertex(9, 9, 9);
	EXPECT_EQ(points.size(), 6u);
	EXPECT_TRUE(same(points.back(), ofVec3f(9, 9, 9)));
}

// Contiguous x, y, z triples, as a line strip reads them.
TEST(OfPolyline, PointsAreContiguousTriples) {
	ofPolyline line;
	line.addVertex(1, 2, 3);
	line.addVertex(4, 5, 6);
	const float* raw = &line.getVertices().data()->x;
	const float expected[] = {1, 2, 3, 4, 5, 6};
	for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[i], expected[i]) << i;
}

// hasChanged reports a change once, then false until the next.
TEST(OfPolyline, HasChangedAfterGetVerticesAndAddVertex) {
	ofPolyline line;
	line.hasChanged();
	EXPECT_FALSE(line.hasChanged());

	line.getVertices();
	EXPECT_TRUE(line.hasChanged());
	EXPECT_FALSE(line.hasChanged());

	line.addVertex(1, 1, 1);
	EXPECT_TRUE(line.hasChanged());
	EXPECT_FALSE(line.hasChanged());

	// Reading through a const polyline is not a change.
	static_cast<const ofPolyline&>(line).getVertices();
	EXPECT_FALSE(line.hasChanged());

	line.clear();
	EXPECT_TRUE(line.hasChanged());
	EXPECT_EQ(line.size(), 0u);
}

TEST(OfPolyline, ClosedFlag) {
	ofPolyline line;
	line.close();
	EXPECT_TRUE(line.isClosed());
	line.setClosed(false);
	EXPECT_FALSE(line.isClosed());
	line.setClosed(true);
	EXPECT_TRUE(line.isClosed());
	// The flag is not a point.
	EXPECT_EQ(line.size(), 0u);
}
