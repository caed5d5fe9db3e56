#include "gl/ofGLRenderer.h"

#include <cassert>
#include <cmath>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr int cubeTriangleVertices = 36;
constexpr int cubeEdgeVertices = 24;

void loadGLMatrix(GLenum mode, const glm::mat4& m) {
	glMatrixMode(mode);
	glLoadMatrixf(glm::value_ptr(m));
	glMatrixMode(GL_MODELVIEW);
}

} // namespace

void ofGLRenderer::setupGraphicDefaults() {
	setStyle(ofStyle());
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glEnableClientState(GL_VERTEX_ARRAY);
}

void ofGLRenderer::setSurfaceSize(int width, int height) {
	surfaceWidth = width;
	surfaceHeight = height;
}

void ofGLRenderer::startRender(int width, int height) {
	setSurfaceSize(width, height);
	viewport(ofRectangle(0, 0, static_cast<float>(width), static_cast<float>(height)));
	if (backgroundAuto) clear(background);
	setupScreenPerspective(static_cast<float>(width), static_cast<float>(height));
}

void ofGLRenderer::viewport(const ofRectangle& rect) {
	currentViewport = rect;
	// OpenGL counts rows from the bottom of the surface.
	GLint bottom = static_cast<GLint>(surfaceHeight - (rect.y + rect.height));
	glViewport(static_cast<GLint>(rect.x), bottom, static_cast<GLsizei>(rect.width),
	           static_cast<GLsizei>(rect.height));
}

void ofGLRenderer::setupScreenPerspective(float width, float height) {
	if (width <= 0.0f || height <= 0.0f) return;
	const float fov = 60.0f;
	float distance = (height * 0.5f) / std::tan(glm::radians(fov * 0.5f));
	loadProjectionMatrix(glm::perspective(glm::radians(fov), width / height, distance / 10.0f, distance * 10.0f));
	glm::vec3 centre(width * 0.5f, height * 0.5f, 0.0f);
	glm::mat4 view = glm::lookAt(centre + glm::vec3(0.0f, 0.0f, distance), centre, glm::vec3(0.0f, 1.0f, 0.0f));
	if (vFlip) {
		view = glm::translate(glm::scale(view, glm::vec3(1.0f, -1.0f, 1.0f)), glm::vec3(0.0f, -height, 0.0f));
	}
	loadModelViewMatrix(view);
}

void ofGLRenderer::clear(const ofColor& color) {
	glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::setDepthTest(bool enabled) {
	if (enabled) {
		glEnable(GL_DEPTH_TEST);
	} else {
		glDisable(GL_DEPTH_TEST);
	}
}

void ofGLRenderer::loadProjectionMatrix(const glm::mat4& m) {
	projection = m;
	loadGLMatrix(GL_PROJECTION, projection);
}

void ofGLRenderer::loadModelViewMatrix(const glm::mat4& m) {
	modelView = m;
	loadGLMatrix(GL_MODELVIEW, modelView);
}

void ofGLRenderer::pushMatrix() {
	assert(matrixDepth < static_cast<int>(matrixStack.size()) && "matrix stack overflow");
	if (matrixDepth < static_cast<int>(matrixStack.size())) matrixStack[matrixDepth] = modelView;
	++matrixDepth;
}

void ofGLRenderer::popMatrix() {
	assert(matrixDepth > 0 && "popMatrix without pushMatrix");
	if (matrixDepth == 0) return;
	--matrixDepth;
	if (matrixDepth < static_cast<int>(matrixStack.size())) loadModelViewMatrix(matrixStack[matrixDepth]);
}

void ofGLRenderer::multMatrix(const glm::mat4& m) { loadModelViewMatrix(modelView * m); }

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
	if (viewDepth >= static_cast<int>(viewStack.size())) return;
	const View& saved = viewStack[viewDepth];
	orientation = saved.orientation;
	vFlip = saved.vFlip;
	viewport(saved.viewport);
	loadProjectionMatrix(saved.projection);
	loadModelViewMatrix(saved.modelView);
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
	if (styleDepth < static_cast<int>(styleStack.size())) setStyle(styleStack[styleDepth]);
}

void ofGLRenderer::setColor(const ofColor& color) {
	style.color = color;
	glColor4ub(color.r, color.g, color.b, color.a);
}

void ofGLRenderer::setLineWidth(float width) {
	style.lineWidth = width;
	glLineWidth(width);
}

void ofGLRenderer::drawLine(const glm::vec3& from, const glm::vec3& to) {
	const GLfloat vertices[6] = {from.x, from.y, from.z, to.x, to.y, to.z};
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	glVertexPointer(3, GL_FLOAT, 0, vertices);
	glDrawArrays(GL_LINES, 0, 2);
}

void ofGLRenderer::buildCube() {
	// Corners of the unit cube centred on the origin; bit 0 is x, bit 1 y, bit 2 z.
	auto corner = [](int i, GLfloat* out) {
		out[0] = (i & 1) ? 0.5f : -0.5f;
		out[1] = (i & 2) ? 0.5f : -0.5f;
		out[2] = (i & 4) ? 0.5f : -0.5f;
	};
	// Each face as a quad of corners, counter-clockwise seen from outside.
	static const int faces[6][4] = {
	    {1, 3, 7, 5}, {0, 4, 6, 2},  // +x, -x
	    {2, 6, 7, 3}, {0, 1, 5, 4},  // +y, -y
	    {4, 5, 7, 6}, {0, 2, 3, 1},  // +z, -z
	};
	static const int edges[12][2] = {
	    {0, 1}, {2, 3}, {4, 5}, {6, 7},  // along x
	    {0, 2}, {1, 3}, {4, 6}, {5, 7},  // along y
	    {0, 4}, {1, 5}, {2, 6}, {3, 7},  // along z
	};
	GLfloat vertices[(cubeTriangleVertices + cubeEdgeVertices) * 3];
	GLfloat* out = vertices;
	for (const auto& face : faces) {
		for (int i : {0, 1, 2, 0, 2, 3}) {
			corner(face[i], out);
			out += 3;
		}
	}
	for (const auto& edge : edges) {
		corner(edge[0], out);
		corner(edge[1], out + 3);
		out += 6;
	}
	glGenBuffers(1, &cubeBuffer);
	glBindBuffer(GL_ARRAY_BUFFER, cubeBuffer);
	glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
}

void ofGLRenderer::drawBox(float size) {
	if (cubeBuffer == 0) buildCube();
	pushMatrix();
	multMatrix(glm::scale(glm::mat4(1.0f), glm::vec3(size)));
	glBindBuffer(GL_ARRAY_BUFFER, cubeBuffer);
	glVertexPointer(3, GL_FLOAT, 0, nullptr);
	if (style.bFill) {
		glDrawArrays(GL_TRIANGLES, 0, cubeTriangleVertices);
	} else {
		glDrawArrays(GL_LINES, cubeTriangleVertices, cubeEdgeVertices);
	}
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	popMatrix();
}

void ofGLRenderer::drawLineStrip(const ofVec3f* points, std::size_t count, bool closed) {
	if (count == 0) return;
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), points);
	glDrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
}
