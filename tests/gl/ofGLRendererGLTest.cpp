#include <ostream>
#include <string>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include "app/ofAppRunner.h"
#include "gl/ofGraphics.h"
#include "glTestSupport.h"

namespace {

using ofGLRendererGL = GLTest;

// Largest channel difference still taken as the colour drawn: filled faces and
// the middle of wide lines are exact; a one-pixel line crossing a pixel off
// its centre covers only some of the pixel's four samples.
constexpr int exact = 0;
constexpr int wideLineTolerance = 8;
constexpr int thinLineTolerance = 100;

const ofColor red{255, 0, 0, 255};

// In the toolkit's screen perspective (units are pixels of the plane z = 0,
// y down, +z towards the viewer) a translation to (x, y, z).
void moveTo(float x, float y, float z) { ofMultMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z))); }

glm::vec2 screenCentre() { return glm::vec2(glTestWidth / 2, glTestHeight / 2); }

TEST_F(ofGLRendererGL, EveryFrameStartsClearedToTheBackgroundInColourAndDepth) {
	ofBackground(0, 0, 40, 255);
	ofEnableDepthTest();
	const glm::vec2 centre = screenCentre();
	for (int frameIndex = 0; frameIndex < 4; ++frameIndex) {
		startFrame();
		const std::string tag = "frame" + std::to_string(frameIndex);
		{
			const Frame cleared = Frame::readBackBuffer();
			SaveFrameOnFailure save(cleared, tag + "_cleared");
			EXPECT_EQ(countPixelsOtherThan(cleared, testBackground, exact), 0u);
			EXPECT_TRUE(pixelIs(cleared, 0, 0, ofColor(0, 0, 40, 255), exact));
		}
		// Even frames leave a near white box, odd frames draw a red box farther
		// away at the same place: it shows only if the depth buffer was cleared.
		const bool near = frameIndex % 2 == 0;
		ofPushMatrix();
		moveTo(centre.x, centre.y, near ? 200.0f : -200.0f);
		ofSetColor(near ? white : red);
		ofDrawBox(100);
		ofPopMatrix();
		const Frame drawn = Frame::readBackBuffer();
		SaveFrameOnFailure save(drawn, tag + "_drawn");
		EXPECT_TRUE(pixelIs(drawn, static_cast<int>(centre.x), static_cast<int>(centre.y), near ? white : red, exact));
		swapBuffers();
	}
}

TEST_F(ofGLRendererGL, OfBackgroundClearsAtOnce) {
	startFrame();
	ofSetColor(white);
	ofDrawBox(4000);
	ofBackground(10, 20, 30, 255);
	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, "after_ofBackground");
	EXPECT_EQ(countPixelsOtherThan(frame, ofColor(10, 20, 30, 255), exact), 0u);
}

struct DepthCase {
	const char* name;
	bool depthTest;
	bool segmentFirst;
	ofColor insideTheCube;  // what the segment's middle, inside the cube, shows as
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.name; }

class DepthOrder : public GLTest, public ::testing::WithParamInterface<DepthCase> {};

// A red segment through a white cube of edge 100: with the depth test on, its
// part inside the cube is hidden whichever is drawn first; outside the cube it
// shows in every case.
TEST_P(DepthOrder, SegmentInsideACube) {
	const DepthCase& c = GetParam();
	startFrame();
	if (c.depthTest) ofEnableDepthTest();
	const glm::vec2 centre = screenCentre();
	auto drawSegment = [] {
		ofPushStyle();
		ofSetColor(red);
		ofSetLineWidth(3);
		ofDrawLine(glm::vec3(-150, 0, 0), glm::vec3(150, 0, 0));
		ofPopStyle();
	};
	ofPushMatrix();
	moveTo(centre.x, centre.y, 0);
	if (c.segmentFirst) drawSegment();
	ofSetColor(white);
	ofDrawBox(100);
	if (!c.segmentFirst) drawSegment();
	ofPopMatrix();

	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, c.name);
	const int y = static_cast<int>(centre.y);
	for (int dx : {-30, 0, 30}) {
		EXPECT_TRUE(pixelIs(frame, static_cast<int>(centre.x) + dx, y, c.insideTheCube, wideLineTolerance)) << dx;
	}
	// The cube's front face reaches 50 * d / (d - 50) = 54 pixels from the centre.
	for (int dx : {-120, -80, 80, 120}) {
		EXPECT_TRUE(colourNear(frame, glm::vec2(centre.x + dx, y), 1, red, wideLineTolerance)) << dx;
	}
}

INSTANTIATE_TEST_SUITE_P(ofGLRendererGL, DepthOrder,
                         ::testing::Values(DepthCase{"depth_segment_first", true, true, white},
                                           DepthCase{"depth_segment_last", true, false, white},
                                           DepthCase{"no_depth_segment_first", false, true, white},
                                           DepthCase{"no_depth_segment_last", false, false, red}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FillCase {
	const char* name;
	bool fill;
	ofColor faceInside;  // a point of the front face away from every edge
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class BoxFill : public GLTest, public ::testing::WithParamInterface<FillCase> {};

// A cube of edge 200 at the centre of the screen: filled it is white all over
// its outline; unfilled only its twelve edges are drawn.
TEST_P(BoxFill, FacesOrEdgesOnly) {
	const FillCase& c = GetParam();
	startFrame();
	if (c.fill) {
		ofFill();
	} else {
		ofNoFill();
	}
	const glm::vec2 centre = screenCentre();
	ofPushMatrix();
	moveTo(centre.x, centre.y, 0);
	ofDrawBox(200);
	const glm::mat4 projection = renderer().getProjectionMatrix();
	const glm::mat4 modelView = renderer().getModelViewMatrix();
	ofPopMatrix();
	const ofRectangle viewport = renderer().getCurrentViewport();
	auto at = [&](float x, float y, float z) { return pixelOf(projection, modelView, viewport, glm::vec3(x, y, z)); };

	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, c.name);
	const glm::vec2 middle = at(0, 0, 0);
	EXPECT_TRUE(pixelIs(frame, int(middle.x), int(middle.y), c.faceInside, exact));
	const glm::vec2 onFace = at(50, 50, 100);
	EXPECT_TRUE(pixelIs(frame, int(onFace.x), int(onFace.y), c.faceInside, exact));
	// Midpoints of the front edges, the back edges and the edges along z.
	const glm::vec3 edgeMidpoints[] = {
	    {0, -100, 100}, {0, 100, 100}, {-100, 0, 100}, {100, 0, 100},
	    {0, -100, -100}, {0, 100, -100}, {-100, 0, -100}, {100, 0, -100},
	    {-100, -100, 0}, {100, -100, 0}, {-100, 100, 0}, {100, 100, 0},
	};
	for (const glm::vec3& m : edgeMidpoints) {
		EXPECT_TRUE(colourNear(frame, at(m.x, m.y, m.z), 1, white, thinLineTolerance))
		    << "edge through (" << m.x << ", " << m.y << ", " << m.z << ")";
	}
}

INSTANTIATE_TEST_SUITE_P(ofGLRendererGL, BoxFill,
                         ::testing::Values(FillCase{"filled", true, white}, FillCase{"unfilled", false, testBackground}),
                         [](const auto& info) { return std::string(info.param.name); });

void expectGLColour(const ofColor& c) {
	GLfloat current[4];
	glGetFloatv(GL_CURRENT_COLOR, current);
	EXPECT_NEAR(current[0], c.r / 255.0f, 1e-3f);
	EXPECT_NEAR(current[1], c.g / 255.0f, 1e-3f);
	EXPECT_NEAR(current[2], c.b / 255.0f, 1e-3f);
	EXPECT_NEAR(current[3], c.a / 255.0f, 1e-3f);
}

void expectStyle(const ofStyle& expected) {
	const ofStyle actual = ofGetStyle();
	EXPECT_EQ(actual.color, expected.color) << actual.color << " vs " << expected.color;
	EXPECT_EQ(actual.lineWidth, expected.lineWidth);
	EXPECT_EQ(actual.bFill, expected.bFill);
	expectGLColour(expected.color);
	GLfloat width = 0;
	glGetFloatv(GL_LINE_WIDTH, &width);
	EXPECT_EQ(width, expected.lineWidth);
}

void applyStyle(const ofStyle& s) {
	ofSetColor(s.color);
	ofSetLineWidth(s.lineWidth);
	if (s.bFill) {
		ofFill();
	} else {
		ofNoFill();
	}
}

// Nested saves come back in reverse order, in the toolkit's record and in
// OpenGL's state; what is drawn afterwards uses the restored style.
TEST_F(ofGLRendererGL, PopStyleRestoresWhatPushStyleSaved) {
	ofStyle outer;
	outer.color = ofColor(10, 200, 30, 255);
	outer.lineWidth = 5;
	outer.bFill = false;
	ofStyle middle;
	middle.color = ofColor(250, 10, 10, 255);
	middle.lineWidth = 2;
	middle.bFill = true;
	ofStyle inner;
	inner.color = ofColor(1, 2, 3, 128);
	inner.lineWidth = 9;
	inner.bFill = false;

	startFrame();
	applyStyle(outer);
	ofPushStyle();
	applyStyle(middle);
	ofPushStyle();
	applyStyle(inner);
	expectStyle(inner);
	ofPopStyle();
	expectStyle(middle);
	ofPopStyle();
	expectStyle(outer);

	const glm::vec2 centre = screenCentre();
	ofDrawLine(glm::vec3(centre.x - 300, 100, 0), glm::vec3(centre.x + 300, 100, 0));
	ofPushMatrix();
	moveTo(centre.x, centre.y, 0);
	ofDrawBox(200);
	ofPopMatrix();
	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, "restored_style");
	// The line at y = 100 in the outer colour and 5 pixels thick.
	EXPECT_TRUE(pixelIs(frame, int(centre.x), 100, outer.color, wideLineTolerance));
	EXPECT_NEAR(columnRunLength(frame, int(centre.x), 100, outer.color, thinLineTolerance), 5, 1);
	// The box unfilled.
	EXPECT_TRUE(pixelIs(frame, int(centre.x), int(centre.y), testBackground, exact));
}

// The axes come from one draw with a colour per vertex. OpenGL leaves its
// current colour undefined after such a draw, and the colour array must not
// stay on for later draws: afterwards the colour is the style's again, in the
// record and in OpenGL, and a box drawn next has the style's colour, not the
// last axis's. Mesa happens to keep the current colour across such a draw, so
// on it this fails for a colour array left on or a style not restored, not
// for a missing colour restore.
TEST_F(ofGLRendererGL, AfterTheAxesTheCurrentColourIsTheStylesAgain) {
	ofStyle style;
	style.color = ofColor(10, 200, 30, 255);
	style.lineWidth = 2;
	startFrame();
	applyStyle(style);
	const glm::vec2 centre = screenCentre();
	ofPushMatrix();
	moveTo(centre.x, centre.y, 0);
	ofDrawAxis(200);
	expectStyle(style);
	moveTo(-300, 0, 0);
	ofDrawBox(100);
	ofPopMatrix();

	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, "after_axes");
	EXPECT_TRUE(pixelIs(frame, int(centre.x) - 300, int(centre.y), style.color, exact));
	// The x axis in red, 3 pixels wide; y (down the screen here) in green.
	EXPECT_TRUE(pixelIs(frame, int(centre.x) + 100, int(centre.y), red, wideLineTolerance));
	EXPECT_NEAR(columnRunLength(frame, int(centre.x) + 100, int(centre.y), red, thinLineTolerance), 3, 1);
	EXPECT_TRUE(pixelIs(frame, int(centre.x), int(centre.y) + 100, ofColor(0, 255, 0, 255), wideLineTolerance));
}

void expectGLViewport(const ofRectangle& r) {
	GLint v[4];
	glGetIntegerv(GL_VIEWPORT, v);
	EXPECT_EQ(v[0], int(r.x));
	EXPECT_EQ(v[1], glTestHeight - int(r.y + r.height));  // OpenGL counts from the bottom
	EXPECT_EQ(v[2], int(r.width));
	EXPECT_EQ(v[3], int(r.height));
}

void expectGLMatrix(GLenum which, const glm::mat4& expected) {
	GLfloat m[16];
	glGetFloatv(which, m);
	const float* e = glm::value_ptr(expected);
	for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], e[i]) << "element " << i;
}

void expectMatrixEq(const glm::mat4& a, const glm::mat4& b) {
	for (int i = 0; i < 16; ++i) EXPECT_EQ(glm::value_ptr(a)[i], glm::value_ptr(b)[i]) << "element " << i;
}

struct SavedView {
	ofRectangle viewport;
	glm::mat4 projection;
	glm::mat4 modelView;
	bool vFlip;
};

SavedView viewOf(const ofGLRenderer& r) {
	return SavedView{r.getCurrentViewport(), r.getProjectionMatrix(), r.getModelViewMatrix(), r.isVFlipped()};
}

void expectView(const ofGLRenderer& r, const SavedView& v) {
	EXPECT_EQ(r.getCurrentViewport(), v.viewport);
	expectMatrixEq(r.getProjectionMatrix(), v.projection);
	expectMatrixEq(r.getModelViewMatrix(), v.modelView);
	EXPECT_EQ(r.isVFlipped(), v.vFlip);
	expectGLViewport(v.viewport);
	expectGLMatrix(GL_PROJECTION_MATRIX, v.projection);
	expectGLMatrix(GL_MODELVIEW_MATRIX, v.modelView);
}

// Nested views come back in reverse order, in the toolkit's record and in
// OpenGL's state, and what is drawn afterwards lands where the restored view puts it.
TEST_F(ofGLRendererGL, PopViewRestoresWhatPushViewSaved) {
	ofGLRenderer& r = renderer();
	startFrame();
	const SavedView screen = viewOf(r);
	const int orientation = r.getOrientation();

	ofPushView();
	r.viewport(ofRectangle(100, 50, 300, 200));
	r.loadProjectionMatrix(glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f));
	r.loadModelViewMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(0.25f, 0.5f, 0.0f)));
	r.setVFlip(false);
	const SavedView changed = viewOf(r);

	ofPushView();
	r.viewport(ofRectangle(0, 0, 20, 10));
	r.loadProjectionMatrix(glm::mat4(2.0f));
	r.loadModelViewMatrix(glm::mat4(3.0f));
	r.setVFlip(true);
	ofPopView();
	expectView(r, changed);

	ofPopView();
	expectView(r, screen);
	EXPECT_EQ(r.getOrientation(), orientation);

	// In the screen perspective a box at (100, 600) covers pixel (100, 600).
	ofPushMatrix();
	moveTo(100, 600, 0);
	ofDrawBox(20);
	ofPopMatrix();
	const Frame frame = Frame::readBackBuffer();
	SaveFrameOnFailure save(frame, "restored_view");
	EXPECT_TRUE(pixelIs(frame, 100, 600, white, exact));
	// Nothing else is drawn: every pixel off the background lies near the box.
	std::size_t nearTheBox = 0;
	for (int y = 580; y < 620; ++y) {
		for (int x = 80; x < 120; ++x) {
			if (channelDistance(frame.at(x, y), testBackground) > exact) ++nearTheBox;
		}
	}
	EXPECT_GT(nearTheBox, 0u);
	EXPECT_EQ(countPixelsOtherThan(frame, testBackground, exact), nearTheBox);
}

} // namespace
