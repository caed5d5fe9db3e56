/*
 * Implements the free drawing functions as thin forwards to the one renderer held in a
 * function-local shared pointer. ofDrawAxis builds six vertices and six colours for a single
 * coloured-lines draw inside a scoped style.
 */
#include "gl/ofGraphics.h"

#include <cassert>

namespace {

ofGLRenderer& renderer() { return ofGetGLRenderer(); }

} // namespace

std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer() {
	// Constructed on first use, in ofSetupOpenGL, so it is destroyed before the
	// runner's window and application pointers.
	static std::shared_ptr<ofGLRenderer> current;
	// Empty until ofSetupOpenGL assigns it.
	return current;
}

ofGLRenderer& ofGetGLRenderer() {
	auto& current = ofGetCurrentRenderer();
	assert(current && "no renderer: call ofSetupOpenGL first");
	return *current;
}

void ofBackground(int r, int g, int b, int a) {
	// Each channel is cast to unsigned char, so a value outside 0 to 255 wraps, 256 becoming 0.
	ofBackground(ofColor(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
	                     static_cast<unsigned char>(b), static_cast<unsigned char>(a)));
}

void ofBackground(const ofColor& color) {
	renderer().setBackgroundColor(color);
	// Clears now, as well as setting the colour for later automatic clears.
	renderer().clear(color);
}


void ofSetColor(int r, int g, int b, int a) {
	ofSetColor(ofColor(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
	                   static_cast<unsigned char>(a)));
}

void ofSetColor(const ofColor& color) { renderer().setColor(color); }
void ofSetLineWidth(float width) { renderer().setLineWidth(width); }
void ofFill() { renderer().setFillMode(true); }
void ofNoFill() { renderer().setFillMode(false); }
ofStyle ofGetStyle() { return renderer().getStyle(); }
void ofPushStyle() { renderer().pushStyle(); }
void ofPopStyle() { renderer().popStyle(); }

void ofPushMatrix() { renderer().pushMatrix(); }
void ofPopMatrix() { renderer().popMatrix(); }
void ofMultMatrix(const glm::mat4& m) { renderer().multMatrix(m); }

void ofPushView() { renderer().pushView(); }
void ofPopView() { renderer().popView(); }
ofRectangle ofGetCurrentViewport() { return renderer().getCurrentViewport(); }

void ofEnableDepthTest() { renderer().setDepthTest(true); }
void ofDisableDepthTest() { renderer().setDepthTest(false); }

void ofDrawLine(const glm::vec3& from, const glm::vec3& to) { renderer().drawLine(from, to); }

void ofDrawBox(float size) { renderer().drawBox(size); }

void ofDrawAxis(float size) {
	// Two per segment, so each axis line is one solid colour.
	static constexpr ofColor colours[6] = {
	    {255, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 255},
	};
	const glm::vec3 origin(0.0f);
	const glm::vec3 vertices[6] = {
	    origin, glm::vec3(size, 0.0f, 0.0f), origin, glm::vec3(0.0f, size, 0.0f), origin, glm::vec3(0.0f, 0.0f, size),
	};
	// Saves colour and line width; the pop on scope exit restores both, including the line width
	// set below.
	ofScopedStyle saved;
	ofGLRenderer& r = renderer();
	r.setLineWidth(3);
	// Six vertices give three segments.
	r.drawLines(vertices, colours, 6);
}
