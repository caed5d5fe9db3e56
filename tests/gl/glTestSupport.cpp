/*
 * Supports the pixel tests of the GL test binaries, which read the back buffer into a top-down
 * Frame and check it through googletest assertion results. The pixel checks share one measure,
 * channelDistance, and most of them treat an off-frame position as no match. SaveFrameOnFailure
 * counts the running test's failed parts at construction and again at destruction, and writes the
 * Frame as a PNG only if the count grew. main registers an environment that opens the window once
 * before the first test; each GLTest then resets clear colour, depth test, style and input state,
 * so no test inherits another's settings.
 */
#include "glTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include <GL/glew.h>
#include <glm/vec4.hpp>

#include "RgbImage.h"
#include "app/ofAppRunner.h"
#include "events/ofInputState.h"
#include "gl/ofGraphics.h"
#include "window/ofAppGLFWWindow.h"

std::ostream& operator<<(std::ostream& out, const ofColor& c) {
	// Channels go out as int, since an 8-bit channel would otherwise print as a character.
	return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

int channelDistance(const ofColor& a, const ofColor& b) {
	// Chebyshev distance over four channels: (10, 20, 30, 255) against (12, 15, 30, 250) gives
	// max(2, 5, 0, 5) = 5.
	return std::max({std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)), std::abs(int(a.b) - int(b.b)),
	                 std::abs(int(a.a) - int(b.a))});
}

ofColor Frame::at(int x, int y) const {
	// Nothing here checks bounds; callers in this file test contains() first.
	const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
	return ofColor(p[0], p[1], p[2], p[3]);
}

Frame Frame::readBackBuffer() {
	Frame frame;
	frame.w = ofGetWidth();
	frame.h = ofGetHeight();
	const std::size_t rowBytes = static_cast<std::size_t>(frame.w) * 4;
	std::vector<std::uint8_t> bottomUp(rowBytes * frame.h);
	glReadBuffer(GL_BACK);
	// Packs rows with no padding, so each row of bottomUp is exactly rowBytes long, as the copy
	// below assumes.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, frame.w, frame.h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
	// OpenGL counts rows from the bottom of the surface.
	frame.rgba.resize(bottomUp.size());
	for (int y = 0; y < frame.h; ++y) {
		// Flips the rows: on a 768-row frame, top row y = 0 comes from bottom-up row 767.
		std::copy_n(&bottomUp[(frame.h - 1 - y) * rowBytes], rowBytes, &frame.rgba[y * rowBytes]);
	}
	return frame;
}

namespace {

// Zero outside a running test; otherwise the failed parts of the current test so far.
int failureCount() {
	const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
	if (!test) return 0;
	const ::testing::TestResult* result = test->result();
	int failures = 0;
	for (int i = 0; i < result->total_part_count(); ++i) {
		if (result->GetTestPartResult(i).failed()) ++failures;
	}
	return failures;
}

std::string fileNameOf(std::string name) {
	for (char& c : name) {
		// Parameterised names contain '/': "Suite/Draw.Line/0" with tag "after" becomes
		// "Suite_Draw.Line_0_after".
		if (c == '/' || c == ' ' || c == ':') c = '_';
	}
	return name;
}

} // namespace

// Written through the program tests' picture class; the saved picture is for
// a person to look at, and drops the alpha channel.
bool Frame::savePng(const std::string& path) const {
	testsupport::RgbImage image(w, h);
	for (int y = 0; y < h; ++y) {
		for (int x = 0; x < w; ++x) {
			const ofColor c = at(x, y);
			image.set(x, y, testsupport::Rgb{c.r, c.g, c.b});
		}
	}
	return image.savePng(path);
}

SaveFrameOnFailure::SaveFrameOnFailure(const Frame& frame, std::string tag)
    : frame(frame), tag(std::move(tag)), failuresBefore(failureCount()) {}

SaveFrameOnFailure::~SaveFrameOnFailure() {
	// Failures that came before the guard's construction do not trigger a save.
	if (failureCount() == failuresBefore) return;
	const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
	// Falls back to "frame" when no test is running.
	std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
	// Resolved against the working directory so the printed path can be opened from anywhere.
	const std::filesystem::path path = std::filesystem::absolute(fileNameOf(name + "_" + tag) + ".png");
	if (frame.savePng(path.string())) {
		std::cerr << "the frame that failed is saved in " << path.string() << "\n";
	} else {
		std::cerr << "could not save the frame that failed as " << path.string() << "\n";
	}
}

::testing::AssertionResult pixelIs(const Frame& frame, int x, int y, const ofColor& expected, int tolerance) {
	if (!frame.contains(x, y)) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is off the frame";
	const ofColor actual = frame.at(x, y);
	// Passes at exactly the tolerance: a distance of 3 with tolerance 3 matches.
	if (channelDistance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual << ", expected "
	                                     << expected << " within " << tolerance;
}

::testing::AssertionResult pixelIsNot(const Frame& frame, int x, int y, const ofColor& unexpected, int tolerance) {
	if (!frame.contains(x, y)) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is off the frame";
	const ofColor actual = frame.at(x, y);
	// The mirror of pixelIs: a distance of exactly the tolerance still counts as the unwanted
	// colour.
	if (channelDistance(actual, unexpected) > tolerance) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual << ", within "
	                                     << tolerance << " of " << unexpected;
}

namespace {

// The pixel nearest `at` whose colour is within tolerance, searching a square of `radius`.
bool findColour(const Frame& frame, glm::vec2 at, int radius, const ofColor& colour, int tolerance, int& foundX,
                int& foundY) {
	// Flooring puts (511.9, 383.2) on pixel (511, 383).
	const int cx = static_cast<int>(std::floor(at.x));
	const int cy = static_cast<int>(std::floor(at.y));
	int best = -1;
	for (int y = cy - radius; y <= cy + radius; ++y) {
		for (int x = cx - radius; x <= cx + radius; ++x) {
			if (!frame.contains(x, y) || channelDistance(frame.at(x, y), colour) > tolerance) continue;
			// Square distance, so the search area is a square; on ties the strict comparison keeps
			// the first match in row-major order.
			const int distance = std::max(std::abs(x - cx), std::abs(y - cy));
			if (best < 0 || distance < best) {
				best = distance;
				foundX = x;
				foundY = y;
			}
		}
	}
	// With radius 0 only the centre pixel is checked.
	return best >= 0;
}

} // namespace

::testing::AssertionResult colourNear(const Frame& frame, glm::vec2 at, int radius, const ofColor& expected,
                                      int tolerance) {
	int x = 0, y = 0;
	if (findColour(frame, at, radius, expected, tolerance, x, y)) return ::testing::AssertionSuccess();
	const int cx = static_cast<int>(std::floor(at.x));
	const int cy = static_cast<int>(std::floor(at.y));
	return ::testing::AssertionFailure() << "no pixel of " << expected << " (within " << tolerance << ") within "
	                                     << radius << " pixels of (" << at.x << ", " << at.y << "); there: "
	                                     << (frame.contains(cx, cy) ? frame.at(cx, cy) : ofColor(0, 0));
}

::testing::AssertionResult colourAbsentNear(const Frame& frame, glm::vec2 at, int radius, const ofColor& colour,
                                            int tolerance) {
	int x = 0, y = 0;
	// The pixel named in the failure is the nearest match found.
	if (!findColour(frame, at, radius, colour, tolerance, x, y)) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << frame.at(x, y) << ", within "
	                                     << tolerance << " of " << colour << ", near (" << at.x << ", " << at.y
	                                     << ")";
}

std::size_t countPixelsOtherThan(const Frame& frame, const ofColor& colour, int tolerance) {
	std::size_t count = 0;
	for (int y = 0; y < frame.height(); ++y) {
		for (int x = 0; x < frame.width(); ++x) {
			// Counts over the whole frame; a frame of background only gives 0.
			if (channelDistance(frame.at(x, y), colour) > tolerance) ++count;
		}
	}
	return count;
}

namespace {

int runLength(const Frame& frame, int x, int y, int dx, int dy, const ofColor& colour, int tolerance) {
	auto matches = [&](int px, int py) {
		return frame.contains(px, py) && channelDistance(frame.at(px, py), colour) <= tolerance;
	};
	// A non-matching start pixel gives 0, not a run.
	if (!matches(x, y)) return 0;
	int length = 1;
	// Walks forward, then backward; matching x = 10 to 14 and starting at 12 gives 1 + 2 + 2 = 5.
	for (int px = x + dx, py = y + dy; matches(px, py); px += dx, py += dy) ++length;
	for (int px = x - dx, py = y - dy; matches(px, py); px -= dx, py -= dy) ++length;
	return length;
}

} // namespace

int rowRunLength(const Frame& frame, int x, int y, const ofColor& colour, int tolerance) {
	return runLength(frame, x, y, 1, 0, colour, tolerance);
}

int columnRunLength(const Frame& frame, int x, int y, const ofColor& colour, int tolerance) {
	return runLength(frame, x, y, 0, 1, colour, tolerance);
}

glm::vec2 pixelOf(const glm::mat4& projection, const glm::mat4& view, const ofRectangle& viewport,
                  const glm::vec3& world) {
	const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
	// Perspective divide; points behind the camera (clip.w at or below zero) get no special
	// handling.
	const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
	// Normalised y points up, framebuffer rows count down.
	return glm::vec2(viewport.x + (ndc.x + 1.0f) * 0.5f * viewport.width,
	                 viewport.y + (1.0f - ndc.y) * 0.5f * viewport.height);
}

void GLTest::SetUp() {
	// Input left held by an earlier test would otherwise change this one's events.
	ofGetInputState().clear();
	ofBackground(testBackground);
	ofDisableDepthTest();
	renderer().setStyle(ofStyle());
	renderer().setBackgroundAuto(true);
}

void GLTest::TearDown() { ofGetInputState().clear(); }

ofGLRenderer& GLTest::renderer() { return ofGetGLRenderer(); }

void GLTest::startFrame() { renderer().startRender(ofGetWidth(), ofGetHeight()); }

void GLTest::swapBuffers() { ofGetWindowPtr()->swapBuffers(); }

namespace {

class GLWindowEnvironment : public ::testing::Environment {
public:
	void SetUp() override {
		// Ends the process with status 1, and says why, when there is no display.
		ofSetupOpenGL(glTestWidth, glTestHeight, OF_WINDOW);
		// The tests' pixel coordinates assume the framebuffer came out at exactly this size.
		ASSERT_EQ(ofGetWidth(), glTestWidth);
		ASSERT_EQ(ofGetHeight(), glTestHeight);
	}
	// Runs once, after the last test.
	void TearDown() override { ofGetWindowPtr()->close(); }
};

} // namespace

int main(int argc, char** argv) {
	::testing::InitGoogleTest(&argc, argv);
	::testing::AddGlobalTestEnvironment(new GLWindowEnvironment);
	// Environments are set up before the first test, so the window exists when any GLTest runs.
	return RUN_ALL_TESTS();
}
