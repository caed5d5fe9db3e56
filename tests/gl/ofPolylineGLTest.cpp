#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "gl/ofGraphics.h"
#include "glTestSupport.h"
#include "graphics/ofPolyline.h"

namespace {

constexpr int exact = 0;
constexpr int lineTolerance = 8;  // the middle of a line 3 pixels wide is fully covered

const ofColor green{0, 255, 0, 255};

// Three corners of a square in the screen perspective (pixels, y down): down
// the left side, then along the bottom.
const glm::vec2 topLeft{312, 184};
const glm::vec2 bottomLeft{312, 584};
const glm::vec2 bottomRight{712, 584};

glm::vec2 midpoint(glm::vec2 a, glm::vec2 b) { return (a + b) * 0.5f; }

struct StripCase {
	const char* name;
	int pointCount;      // the first pointCount of the three corners
	bool closed;
	bool leftSide;       // drawn from top left to bottom left
	bool bottomSide;     // from bottom left to bottom right
	bool closingSide;    // from bottom right back to top left
};

void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

class PolylineDraw : public GLTest, public ::testing::WithParamInterface<StripCase> {};

// The polyline is drawn as one strip in the current colour and line width,
// joining the last point to the first only when closed.
TEST_P(PolylineDraw, StripThroughItsPoints) {
	const StripCase& c = GetParam();
	const glm::vec2 corners[] = {topLeft, bottomLeft, bottomRight};
	ofPolyline line;
	for (int i = 0; i < c.pointCount; ++i) line.addVertex(corners[i].x, corners[i].y, 0.0f);
	line.setClosed(c.closed);

	startFrame();
	ofSetColor(green);
	ofSetLineWidth(3);
	line.draw();

	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, c.name);
	if (c.pointCount == 0) {
		EXPECT_EQ(countPixelsOtherThan(frame, testBackground, exact), 0u);
		return;
	}
	auto expectSide = [&](glm::vec2 from, glm::vec2 to, bool drawn, const char* side) {
		for (float t : {0.25f, 0.5f, 0.75f}) {
			const glm::vec2 p = from + (to - from) * t;
			if (drawn) {
				EXPECT_TRUE(colourNear(frame, p, 1, green, lineTolerance)) << side << " at " << t;
			} else {
				EXPECT_TRUE(pixelIs(frame, int(p.x), int(p.y), testBackground, exact)) << side << " at " << t;
			}
		}
	};
	expectSide(topLeft, bottomLeft, c.leftSide, "left side");
	expectSide(bottomLeft, bottomRight, c.bottomSide, "bottom side");
	expectSide(bottomRight, topLeft, c.closingSide, "closing side");
	// Nothing beyond the strip's ends.
	EXPECT_TRUE(pixelIs(frame, int(topLeft.x), int(topLeft.y) - 20, testBackground, exact));
	EXPECT_TRUE(pixelIs(frame, int(bottomRight.x) + 20, int(bottomRight.y), testBackground, exact));
	const glm::vec2 inside = midpoint(topLeft, bottomRight) + glm::vec2(-100, 50);
	EXPECT_TRUE(pixelIs(frame, int(inside.x), int(inside.y), testBackground, exact));
}

INSTANTIATE_TEST_SUITE_P(ofPolylineGL, PolylineDraw,
                         ::testing::Values(StripCase{"empty", 0, false, false, false, false},
                                           StripCase{"empty_closed", 0, true, false, false, false},
                                           StripCase{"two_points", 2, false, true, false, false},
                                           StripCase{"open", 3, false, true, true, false},
                                           StripCase{"closed", 3, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using ofPolylineGL = GLTest;

// A strip of the default style: white, one pixel wide.
TEST_F(ofPolylineGL, DrawsInTheDefaultStyle) {
	ofPolyline line;
	line.addVertex(100, 300, 0);
	line.addVertex(900, 300, 0);
	startFrame();
	line.draw();
	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, "default_style");
	EXPECT_TRUE(colourNear(frame, glm::vec2(500, 300), 1, white, 100));
	// One pixel wide: a column crosses it in at most two pixels, as it may lie between two rows.
	int crossed = 0;
	for (int y = 0; y < frame.height(); ++y) {
		if (channelDistance(frame.at(500, y), testBackground) > exact) ++crossed;
	}
	EXPECT_GE(crossed, 1);
	EXPECT_LE(crossed, 2);
}

} // namespace
