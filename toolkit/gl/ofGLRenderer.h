#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include <glm/mat4x4.hpp>

#include "gl/ofStyle.h"
#include "math/ofColor.h"
#include "math/ofRectangle.h"
#include "math/ofVec3f.h"

// Draws through OpenGL's fixed-function pipeline. Keeps its own copies of the
// projection and model-view matrices and of the stacks that save them, so a
// push never depends on the depth of OpenGL's own stacks. Every push has its
// pop; an unbalanced one is a programmer error.
//
// It also remembers what it last set in OpenGL (matrix mode and matrices,
// bound buffers, array pointers and client state, colour, line width,
// viewport, clear colour, depth test) and skips a call that would set the
// same again: nothing else changes that state in its context. A model-view
// matrix reached by multMatrix or popMatrix goes to OpenGL with the next
// draw, so that the steps in between cost no call; one loaded, or restored
// with the view, goes at once.
class ofGLRenderer {
public:
	// For a newly made context, whose state is not yet known: white, line
	// width 1, alpha blending on, vertex arrays enabled.
	void setupGraphicDefaults();

	// The start of a frame on a surface of width x height framebuffer pixels:
	// viewport on the whole surface, the automatic clear, the default screen
	// perspective.
	void startRender(int width, int height);
	void setSurfaceSize(int width, int height);

	// Viewports are in framebuffer pixels from the surface's top-left corner.
	void viewport(const ofRectangle& rect);
	ofRectangle getCurrentViewport() const { return currentViewport; }

	// A 60 degree perspective that shows the rectangle (0, 0, width, height)
	// of the plane z = 0 filling the viewport, with (0, 0) at the top left
	// while the vertical flip is on.
	void setupScreenPerspective(float width, float height);

	void setBackgroundColor(const ofColor& color) { background = color; }
	ofColor getBackgroundColor() const { return background; }
	void setBackgroundAuto(bool automatic) { backgroundAuto = automatic; }
	bool getBackgroundAuto() const { return backgroundAuto; }
	// Clears the colour and depth buffers; the colour to `color`.
	void clear(const ofColor& color);

	void setDepthTest(bool enabled);

	void loadProjectionMatrix(const glm::mat4& m);
	void loadModelViewMatrix(const glm::mat4& m);
	const glm::mat4& getProjectionMatrix() const { return projection; }
	const glm::mat4& getModelViewMatrix() const { return modelView; }
	void pushMatrix();
	void popMatrix();
	void multMatrix(const glm::mat4& m);

	void setVFlip(bool flip) { vFlip = flip; }
	bool isVFlipped() const { return vFlip; }
	int getOrientation() const { return orientation; }

	// Saves and restores viewport, projection, model-view, orientation and vertical flip.
	void pushView();
	void popView();

	const ofStyle& getStyle() const { return style; }
	void setStyle(const ofStyle& newStyle);
	void pushStyle();
	void popStyle();
	void setColor(const ofColor& color);
	void setLineWidth(float width);
	void setFillMode(bool fill) { style.bFill = fill; }

	void drawLine(const glm::vec3& from, const glm::vec3& to);
	// count / 2 segments in one draw, vertex i in colours[i]; the current
	// colour is the style's again afterwards.
	void drawLines(const glm::vec3* vertices, const ofColor* colours, std::size_t count);
	// A cube of edge `size` centred on the origin: filled, or its twelve edges.
	void drawBox(float size);
	// count points, read in place as x, y, z triples; a loop when closed.
	void drawLineStrip(const ofVec3f* points, std::size_t count, bool closed);

private:
	struct View {
		ofRectangle viewport;
		glm::mat4 projection;
		glm::mat4 modelView;
		int orientation;
		bool vFlip;
	};

	// A client array's source as OpenGL records it: the buffer bound when the
	// pointer was given, the stride in bytes and the pointer or buffer offset.
	struct ArraySource {
		unsigned int buffer;
		int stride;
		const void* pointer;
		bool operator==(const ArraySource& o) const {
			return buffer == o.buffer && stride == o.stride && pointer == o.pointer;
		}
	};
	// What the context holds; empty while unknown.
	struct GLState {
		std::optional<unsigned int> matrixMode;
		std::optional<glm::mat4> projection;
		std::optional<glm::mat4> modelView;
		std::optional<std::array<int, 4>> viewport;
		std::optional<unsigned int> arrayBuffer;
		std::optional<unsigned int> elementBuffer;
		std::optional<ArraySource> vertexArray;
		std::optional<ArraySource> colourArray;
		std::optional<bool> colourArrayEnabled;
		std::optional<ofColor> colour;
		std::optional<float> lineWidth;
		std::optional<ofColor> clearColour;
		std::optional<bool> depthTest;
	};

	void buildCube();
	void loadGLMatrix(unsigned int mode, const glm::mat4& m);
	void uploadModelView();
	void bindArrayBuffer(unsigned int buffer);
	void bindElementBuffer(unsigned int buffer);
	// Three floats per vertex: at offset `pointer` in the bound array buffer,
	// or in memory when none is bound.
	void vertexArray(int stride, const void* pointer);
	void enableColourArray(bool enabled);
	void applyColour(const ofColor& color);

	int surfaceWidth = 0;
	int surfaceHeight = 0;
	ofRectangle currentViewport;

	glm::mat4 projection{1.0f};
	glm::mat4 modelView{1.0f};
	bool modelViewPending = false;  // modelView not yet given to OpenGL
	std::array<glm::mat4, 32> matrixStack{};
	int matrixDepth = 0;
	std::array<View, 8> viewStack{};
	int viewDepth = 0;
	int orientation = 0;  // the screen is never rotated here
	bool vFlip = true;

	ofStyle style;
	std::array<ofStyle, 32> styleStack{};
	int styleDepth = 0;

	ofColor background{200, 200, 200, 255};
	bool backgroundAuto = true;

	GLState gl;

	unsigned int cubeVertices = 0;  // the unit cube's 8 corners
	unsigned int cubeIndices = 0;   // 36 triangle corners, then the 24 ends of its edges
};
