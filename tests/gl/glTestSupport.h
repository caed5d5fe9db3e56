#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "gl/ofGLRenderer.h"
#include "math/ofColor.h"
#include "math/ofRectangle.h"

// Every test binary of this folder opens one window of this size, in
// framebuffer pixels, before its first test and closes it after its last.
constexpr int glTestWidth = 1024;
constexpr int glTestHeight = 768;

// The background every test clears to, as the application sets it.
constexpr ofColor testBackground{0, 0, 40, 255};
constexpr ofColor white{255, 255, 255, 255};

std::ostream& operator<<(std::ostream& out, const ofColor& c);

// The largest difference of one channel (red, green, blue or alpha).
int channelDistance(const ofColor& a, const ofColor& b);

// A picture of the back buffer, 8-bit RGBA, rows from the top of the surface,
// so that (x, y) are framebuffer pixels as viewports and the pointer count them.
class Frame {
public:
	int width() const { return w; }
	int height() const { return h; }
	bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
	ofColor at(int x, int y) const;

	// Reads the whole back buffer, resolved from its samples; call it after
	// drawing and before the buffer swap.
	static Frame readBackBuffer();

	// Writes the picture as a PNG; returns false when the file cannot be written.
	bool savePng(const std::string& path) const;

private:
	int w = 0;
	int h = 0;
	std::vector<std::uint8_t> rgba;
};

// Saves the frame as <test name>_<tag>.png in the working directory, and
// prints the path, when the running test has failed any check between the
// guard's construction and its destruction.
class SaveFrameOnFailure {
public:
	SaveFrameOnFailure(const Frame& frame, std::string tag);
	SaveFrameOnFailure(const SaveFrameOnFailure&) = delete;
	SaveFrameOnFailure& operator=(const SaveFrameOnFailure&) = delete;
	~SaveFrameOnFailure();

private:
	const Frame& frame;
	std::string tag;
	int failuresBefore;
};

// Checks of one pixel, or of a neighbourhood, against a colour; `tolerance`
// is the largest channel difference that still counts as that colour.
::testing::AssertionResult pixelIs(const Frame& frame, int x, int y, const ofColor& expected, int tolerance);
::testing::AssertionResult pixelIsNot(const Frame& frame, int x, int y, const ofColor& unexpected, int tolerance);
// Some pixel within `radius` pixels (a square) of `at` has the colour.
::testing::AssertionResult colourNear(const Frame& frame, glm::vec2 at, int radius, const ofColor& expected,
                                      int tolerance);
// No pixel within `radius` pixels of `at` has the colour.
::testing::AssertionResult colourAbsentNear(const Frame& frame, glm::vec2 at, int radius, const ofColor& colour,
                                            int tolerance);
// Pixels of the whole frame whose colour differs from `colour` by more than `tolerance`.
std::size_t countPixelsOtherThan(const Frame& frame, const ofColor& colour, int tolerance);
// The length of the run of pixels of `colour` through (x, y), along a row or a column.
int rowRunLength(const Frame& frame, int x, int y, const ofColor& colour, int tolerance);
int columnRunLength(const Frame& frame, int x, int y, const ofColor& colour, int tolerance);

// Where a world point lands, in framebuffer pixels from the surface's top-left
// corner, through a projection, a view and a viewport.
glm::vec2 pixelOf(const glm::mat4& projection, const glm::mat4& view, const ofRectangle& viewport,
                  const glm::vec3& world);

// A test in the binary's window: every test starts with the background of the
// application, the depth test off, the default style, no input held.
class GLTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	ofGLRenderer& renderer();
	// The start of a frame as the loop makes it: viewport, automatic clear,
	// screen perspective, on the whole window.
	void startFrame();
	void swapBuffers();
};
