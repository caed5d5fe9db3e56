#include <cmath>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "3d/ofCamera.h"
#include "3d/ofNode.h"
#include "gl/ofGraphics.h"
#include "glTestSupport.h"

namespace {

constexpr int exact = 0;
constexpr int lineTolerance = 8;  // the middle of a line 3 pixels wide is fully covered
constexpr int searchRadius = 2;   // pixels around the projected point

const ofColor red{255, 0, 0, 255};
const ofColor green{0, 255, 0, 255};
const ofColor blue{0, 0, 255, 255};

// The camera's distance for a viewport 768 pixels high: one world unit of the
// target plane covers one pixel.
const double distance768 = 768.0 / (2.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0));

struct ViewCase {
	const char* name;
	glm::vec3 eyeDirection;  // the camera stands at distance768 along it, looking at the origin
	bool zAxisVisible;       // seen end on, the z axis projects to a point
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

class RootNodeThroughCamera : public GLTest, public ::testing::WithParamInterface<ViewCase> {};

// A default node drawn through a camera that looks at it from distance d: its
// white cube of edge 10 covers the middle, and its red, green and blue axes of
// length 20 show where the camera projects them.
TEST_P(RootNodeThroughCamera, CubeAndAxes) {
	const ViewCase& c = GetParam();
	const glm::vec3 eye = glm::normalize(c.eyeDirection) * static_cast<float>(distance768);
	const glm::mat4 view = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
	const ofRectangle viewport(0, 0, glTestWidth, glTestHeight);
	const float nearClip = static_cast<float>(0.01 * distance768);
	const float farClip = static_cast<float>(10.0 * distance768);
	const glm::mat4 projection =
	    glm::perspective(glm::radians(60.0f), float(glTestWidth) / float(glTestHeight), nearClip, farClip);

	ofCamera camera;
	camera.setPosition(eye);
	// The camera's own axes are the rows of the view's rotation.
	camera.setOrientation(glm::quat_cast(glm::transpose(glm::mat3(view))));
	ofNode root;

	startFrame();
	camera.begin(viewport);
	ofEnableDepthTest();
	root.draw();
	camera.end();
	const ofStyle after = ofGetStyle();

	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, c.name);
	auto at = [&](glm::vec3 p) { return pixelOf(projection, view, viewport, p); };
	const glm::vec2 origin = at(glm::vec3(0.0f));
	// Inside the cube the axes are hidden by its faces, which the depth test keeps in front.
	EXPECT_TRUE(pixelIs(frame, int(origin.x), int(origin.y), white, exact));
	EXPECT_TRUE(colourNear(frame, at(glm::vec3(12.5f, 0, 0)), searchRadius, red, lineTolerance));
	EXPECT_TRUE(colourNear(frame, at(glm::vec3(0, 12.5f, 0)), searchRadius, green, lineTolerance));
	if (c.zAxisVisible) {
		EXPECT_TRUE(colourNear(frame, at(glm::vec3(0, 0, 12.5f)), searchRadius, blue, lineTolerance));
	}
	// Beyond the axes' ends nothing is drawn.
	EXPECT_TRUE(colourAbsentNear(frame, at(glm::vec3(26, 0, 0)), searchRadius, red, 100));
	EXPECT_TRUE(colourAbsentNear(frame, at(glm::vec3(0, 26, 0)), searchRadius, green, 100));
	// The axes' style does not outlive the draw.
	EXPECT_EQ(after.color, white);
	EXPECT_EQ(after.lineWidth, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(ofNodeGL, RootNodeThroughCamera,
                         ::testing::Values(ViewCase{"front", {0, 0, 1}, false},
                                           ViewCase{"oblique", {1.0f, 0.7f, 1.3f}, true},
                                           ViewCase{"from_below_behind", {-0.6f, -0.8f, -1.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using ofNodeGL = GLTest;

// Seen from (0, 0, d) one world unit is one pixel: the cube's front face, 5
// units nearer, spans 5 * d / (d - 5) = 5.04 pixels on each side of the centre.
TEST_F(ofNodeGL, RootCubeSeenFromTheCameraDistanceIsTenPixelsWide) {
	ofCamera camera;
	camera.setPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(distance768)));
	ofNode root;
	startFrame();
	camera.begin(ofRectangle(0, 0, glTestWidth, glTestHeight));
	ofEnableDepthTest();
	root.draw();
	camera.end();

	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, "root_cube");
	const int cx = glTestWidth / 2, cy = glTestHeight / 2;
	for (int dx : {-4, 0, 3}) {
		for (int dy : {-4, 0, 3}) EXPECT_TRUE(pixelIs(frame, cx + dx, cy + dy, white, exact)) << dx << ", " << dy;
	}
	for (int dx : {-8, 8}) {
		for (int dy : {-8, 8}) {
			EXPECT_TRUE(pixelIs(frame, cx + dx, cy + dy, testBackground, exact)) << dx << ", " << dy;
		}
	}
	// Red to the right along the middle row, green up the middle column.
	EXPECT_TRUE(pixelIs(frame, cx + 12, cy, red, lineTolerance));
	EXPECT_TRUE(pixelIs(frame, cx, cy - 12, green, lineTolerance));
	EXPECT_TRUE(pixelIs(frame, cx - 12, cy, testBackground, exact));
	EXPECT_TRUE(pixelIs(frame, cx, cy + 12, testBackground, exact));
}

} // namespace
