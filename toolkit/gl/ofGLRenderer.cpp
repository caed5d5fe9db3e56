/*
 * Pairs each OpenGL setter with a cached value in gl, empty until first set, and skips the call
 * when the value already matches. The matrix, view and style stacks are fixed arrays indexed by a
 * depth counter that keeps counting past the array's end, so pushes and pops stay paired when an
 * overflowing save is dropped. Each draw binds its arrays, flushes a pending model-view, then
 * issues one draw call.
 */
#include "gl/ofGLRenderer.h"

#include <cassert>
#include <cmath>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// Six faces of two triangles of three corners: 6 × 2 × 3 = 36.
constexpr GLsizei cubeTriangleIndices = 36;
// Twelve edges, two ends each.
constexpr GLsizei cubeEdgeIndices = 24;

} // namespace

void ofGLRenderer::setupGraphicDefaults() {
	// Buffers of an earlier context are not this one's.
	gl = GLState{};
	// Pending makes the first draw load the renderer's model-view into the fresh context.
	modelViewPending = true;
	cubeVertices = 0;
	cubeIndices = 0;
	setStyle(ofStyle());
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glEnableClientState(GL_VERTEX_ARRAY);
	// With gl empty, this and the setters above each reach OpenGL and record what they set.
	enableColourArray(false);
}

void ofGLRenderer::setSurfaceSize(int width, int height) {
	surfaceWidth = width;
	surfaceHeight = height;
}

void ofGLRenderer::startRender(int width, int height) {
	setSurfaceSize(width, height);
	// The surface size goes first, because viewport flips y against surfaceHeight.
	viewport(ofRectangle(0, 0, static_cast<float>(width), static_cast<float>(height)));
	if (backgroundAuto) clear(background);
	setupScreenPerspective(static_cast<float>(width), static_cast<float>(height));
}

void ofGLRenderer::viewport(const ofRectangle& rect) {
	currentViewport = rect;
	// OpenGL counts rows from the bottom of the surface.
	const std::array<int, 4> v{static_cast<GLint>(rect.x), static_cast<GLint>(surfaceHeight - (rect.y + rect.height)),
	                           static_cast<GLsizei>(rect.width), static_cast<GLsizei>(rect.height)};
	// E.g. surface height 600, rect (0, 100, 800, 200): OpenGL's y is 600 − (100 + 200) = 300.
	if (gl.viewport == v) return;
	gl.viewport = v;
	glViewport(v[0], v[1], v[2], v[3]);
}

void ofGLRenderer::setupScreenPerspective(float width, float height) {
	// A zero or negative size leaves both matrices unchanged.
	if (width <= 0.0f || height <= 0.0f) return;
	const float fov = 60.0f;
	// The distance at which a 60 degree vertical field spans exactly height units: for height 600,
	// 300 / tan 30° ≈ 519.6.
	float distance = (height * 0.5f) / std::tan(glm::radians(fov * 0.5f));
	loadProjectionMatrix(glm::perspective(glm::radians(fov), width / height, distance / 10.0f, distance * 10.0f));
	glm::vec3 centre(width * 0.5f, height * 0.5f, 0.0f);
	glm::mat4 view = glm::lookAt(centre + glm::vec3(0.0f, 0.0f, distance), centre, glm::vec3(0.0f, 1.0f, 0.0f));
	// Scaling y by −1 after shifting by −height maps y to height − y, so y = 0 lands on the top
	// row.
	if (vFlip) {
		view = glm::translate(glm::scale(view, glm::vec3(1.0f, -1.0f, 1.0f)), glm::vec3(0.0f, -height, 0.0f));
	}
	loadModelViewMatrix(view);
}

void ofGLRenderer::clear(const ofColor& color) {
	if (gl.clearColour != color) {
		gl.clearColour = color;
		glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
	}
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::setDepthTest(bool enabled) {
	if (gl.depthTest == enabled) return;
	gl.depthTest = enabled;
	if (enabled) {
		glEnable(GL_DEPTH_TEST);
	} else {
		glDisable(GL_DEPTH_TEST);
	}
}

void ofGLRenderer::loadProjectionMatrix(const glm::mat4& m) {
	projection = m;
	if (gl.projection == m) return;
	gl.projection = m;
	loadGLMatrix(GL_PROJECTION, m);
}

void ofGLRenderer::loadModelViewMatrix(const glm::mat4& m) {
	modelView = m;
	uploadModelView();
}

void ofGLRenderer::uploadModelView() {
	modelViewPending = false;
	if (gl.modelView == modelView) return;
	gl.modelView = modelView;
	loadGLMatrix(GL_MODELVIEW, modelView);
}

void ofGLRenderer::loadGLMatrix(unsigned int mode, const glm::mat4& m) {
	if (gl.matrixMode != mode) {
		gl.matrixMode = mode;
		glMatrixMode(mode);
	}
	glLoadMatrixf(glm::value_ptr(m));
}

void ofGLRenderer::pushMatrix() {
	// Past 32 levels nothing is saved but the depth still rises, so the matching pop restores
	// nothing.
	assert(matrixDepth < static_cast<int>(matrixStack.size()) && "matrix stack overflow");
	if (matrixDepth < static_cast<int>(matrixStack.size())) matrixStack[matrixDepth] = modelView;
	++matrixDepth;
}

void ofGLRenderer::popMatrix() {
	assert(matrixDepth > 0 && "popMatrix without pushMatrix");
	if (matrixDepth == 0) return;
	--matrixDepth;
	if (matrixDepth < static_cast<int>(matrixStack.size())) {
		// Left pending: the next draw sends it to OpenGL.
		modelView = matrixStack[matrixDepth];
		modelViewPending = true;
	}
}

void ofGLRenderer::multMatrix(const glm::mat4& m) {
	// Right-multiplies, so m acts on vertices before the transforms already applied.
	modelView = modelView * m;
	modelViewPending = true;
}

void ofGLRenderer::pushView() {
	assert(viewDepth < static_cast<int>(viewStack.size()) && "view stack overflow");
	if (viewDepth < static_cast<int>(viewStack.size())) {
		viewStack[viewDepth] = View{currentViewport, projection, modelView, orientation, vFlip};
	}
	++viewDepth;
}

void ofGLRenderer::popView() {
	assert(viewDepth > 0 && "popView without pushView");
	if (viewDepth == 0) return;
	--viewDepth;
	// A level that overflowed on push saved nothing, so only the depth is undone.
	if (viewDepth >= static_cast<int>(viewStack.size())) return;
	const View& saved = viewStack[viewDepth];
	orientation = saved.orientation;
	vFlip = saved.vFlip;
	viewport(saved.viewport);
	// Model-view first: a camera's begin loads the projection first, so the
	// matrix mode is then already the one it needs.
	loadModelViewMatrix(saved.modelView);
	loadProjectionMatrix(saved.projection);
}

void ofGLRenderer::setStyle(const ofStyle& newStyle) {
	setColor(newStyle.color);
	setLineWidth(newStyle.lineWidth);
	style.bFill = newStyle.bFill;
}

void ofGLRenderer::pushStyle() {
	assert(styleDepth < static_cast<int>(styleStack.size()) && "style stack overflow");
	if (styleDepth < static_cast<int>(styleStack.size())) styleStack[styleDepth] = style;
	++styleDepth;
}

void ofGLRenderer::popStyle() {
	assert(styleDepth > 0 && "popStyle without pushStyle");
	if (styleDepth == 0) return;
	--styleDepth;
	// Through setStyle, so colour and line width reach OpenGL when they differ.
	if (styleDepth < static_cast<int>(styleStack.size())) setStyle(styleStack[styleDepth]);
}

void ofGLRenderer::setColor(const ofColor& color) {
	style.color = color;
	applyColour(color);
}

void ofGLRenderer::applyColour(const ofColor& color) {
	if (gl.colour == color) return;
	gl.colour = color;
	glColor4ub(color.r, color.g, color.b, color.a);
}

void ofGLRenderer::setLineWidth(float width) {
	style.lineWidth = width;
	if (gl.lineWidth == width) return;
	gl.lineWidth = width;
	glLineWidth(width);
}

void ofGLRenderer::bindArrayBuffer(unsigned int buffer) {
	if (gl.arrayBuffer == buffer) return;
	gl.arrayBuffer = buffer;
	glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void ofGLRenderer::bindElementBuffer(unsigned int buffer) {
	if (gl.elementBuffer == buffer) return;
	gl.elementBuffer = buffer;
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void ofGLRenderer::vertexArray(int stride, const void* pointer) {
	// The bound buffer is part of the key, since the same pointer is an offset with a buffer bound
	// and an address without one.
	const ArraySource source{gl.arrayBuffer.value_or(0), stride, pointer};
	if (gl.vertexArray == source) return;
	gl.vertexArray = source;
	glVertexPointer(3, GL_FLOAT, stride, pointer);
}

void ofGLRenderer::enableColourArray(bool enabled) {
	if (gl.colourArrayEnabled == enabled) return;
	gl.colourArrayEnabled = enabled;
	if (enabled) {
		glEnableClientState(GL_COLOR_ARRAY);
	} else {
		glDisableClientState(GL_COLOR_ARRAY);
	}
}

void ofGLRenderer::drawLine(const glm::vec3& from, const glm::vec3& to) {
	const glm::vec3 vertices[2] = {from, to};
	// Buffer 0 makes OpenGL read the pointer as a client address, not an offset.
	bindArrayBuffer(0);
	vertexArray(sizeof(glm::vec3), vertices);
	if (modelViewPending) uploadModelView();
	glDrawArrays(GL_LINES, 0, 2);
}

void ofGLRenderer::drawLines(const glm::vec3* vertices, const ofColor* colours, std::size_t count) {
	// Fewer than two vertices make no segment.
	if (count < 2) return;
	bindArrayBuffer(0);
	vertexArray(sizeof(glm::vec3), vertices);
	enableColourArray(true);
	// Recorded against buffer 0, which bindArrayBuffer(0) has just bound.
	const ArraySource colourSource{0, sizeof(ofColor), colours};
	if (!(gl.colourArray == colourSource)) {
		gl.colourArray = colourSource;
		glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ofColor), colours);
	}
	if (modelViewPending) uploadModelView();
	glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
	// Off again so later draws take the single current colour.
	enableColourArray(false);
	// A draw from a colour array leaves OpenGL's current colour undefined.
	gl.colour.reset();
	applyColour(style.color);
}

void ofGLRenderer::buildCube() {
	// Corner i of the unit cube centred on the origin: bit 0 is x, bit 1 y, bit 2 z.
	GLfloat corners[8 * 3];
	// E.g. i = 6 (binary 110) gives (−0.5, 0.5, 0.5).
	for (int i = 0; i < 8; ++i) {
		corners[3 * i + 0] = (i & 1) ? 0.5f : -0.5f;
		corners[3 * i + 1] = (i & 2) ? 0.5f : -0.5f;
		corners[3 * i + 2] = (i & 4) ? 0.5f : -0.5f;
	}
	// Each face as a quad of corners, counter-clockwise seen from outside.
	static const int faces[6][4] = {
	    {1, 3, 7, 5}, {0, 4, 6, 2},  // +x, -x
	    {2, 6, 7, 3}, {0, 1, 5, 4},  // +y, -y
	    {4, 5, 7, 6}, {0, 2, 3, 1},  // +z, -z
	};
	// Each pair differs in one bit: 0 and 1 in x, 0 and 2 in y, 0 and 4 in z.
	static const GLushort edges[cubeEdgeIndices] = {
	    0, 1, 2, 3, 4, 5, 6, 7,  // along x
	    0, 2, 1, 3, 4, 6, 5, 7,  // along y
	    0, 4, 1, 5, 2, 6, 3, 7,  // along z
	};
	GLushort indices[cubeTriangleIndices + cubeEdgeIndices];
	GLushort* out = indices;
	for (const auto& face : faces) {
		// Splits quad a, b, c, d into triangles a, b, c and a, c, d, keeping the winding.
		for (int i : {0, 1, 2, 0, 2, 3}) *out++ = static_cast<GLushort>(face[i]);
	}
	for (GLushort end : edges) *out++ = end;

	GLuint buffers[2];
	glGenBuffers(2, buffers);
	cubeVertices = buffers[0];
	cubeIndices = buffers[1];
	// Bound through the cached setters so gl stays true to what OpenGL holds.
	bindArrayBuffer(cubeVertices);
	glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
	bindElementBuffer(cubeIndices);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
}

void ofGLRenderer::drawBox(float size) {
	if (cubeVertices == 0) buildCube();
	const glm::mat4 placed = modelView;
	// Scales the unit cube to edge size on top of the caller's matrix, which is put back after the
	// draw.
	modelView = placed * glm::scale(glm::mat4(1.0f), glm::vec3(size));
	bindArrayBuffer(cubeVertices);
	// With the cube's buffer bound, a null pointer is offset 0, and stride 0 means tightly packed.
	vertexArray(0, nullptr);
	bindElementBuffer(cubeIndices);
	uploadModelView();
	if (style.bFill) {
		glDrawElements(GL_TRIANGLES, cubeTriangleIndices, GL_UNSIGNED_SHORT, nullptr);
	} else {
		// Edges start after the 36 triangle indices: byte offset 36 × 2 = 72.
		glDrawElements(GL_LINES, cubeEdgeIndices, GL_UNSIGNED_SHORT,
		               reinterpret_cast<const void*>(cubeTriangleIndices * sizeof(GLushort)));
	}
	// OpenGL still holds the scaled matrix, so pending makes the next draw send the caller's
	// again.
	modelView = placed;
	modelViewPending = true;
}

void ofGLRenderer::drawLineStrip(const ofVec3f* points, std::size_t count, bool closed) {
	if (count == 0) return;
	bindArrayBuffer(0);
	vertexArray(sizeof(ofVec3f), points);
	if (modelViewPending) uploadModelView();
	glDrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
}
