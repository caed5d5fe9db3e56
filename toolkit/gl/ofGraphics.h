#pragma once

#include <memory>

#include <glm/mat4x4.hpp>

#include "gl/ofGLRenderer.h"
#include "gl/ofStyle.h"
#include "math/ofColor.h"
#include "math/ofRectangle.h"

// The renderer that the drawing functions below go through; ofSetupOpenGL
// installs one when there is none.
std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer();
// The same renderer, which must exist: drawing before ofSetupOpenGL is a
// programmer error.
ofGLRenderer& ofGetGLRenderer();

// Records the background colour of every frame's automatic clear and clears
// colour and depth to it at once. Channels 0 to 255.
void ofBackground(int r, int g, int b, int a = 255);
void ofBackground(const ofColor& color);

void ofSetColor(int r, int g, int b, int a = 255);
void ofSetColor(const ofColor& color);
void ofSetLineWidth(float width);
void ofFill();
void ofNoFill();
ofStyle ofGetStyle();
void ofPushStyle();
void ofPopStyle();

// Saves the style and restores it when it goes out of scope.
class ofScopedStyle {
public:
	ofScopedStyle() { ofPushStyle(); }
	~ofScopedStyle() { ofPopStyle(); }
	ofScopedStyle(const ofScopedStyle&) = delete;
	ofScopedStyle& operator=(const ofScopedStyle&) = delete;
};

void ofPushMatrix();
void ofPopMatrix();
void ofMultMatrix(const glm::mat4& m);

// Saves the model-view matrix and restores it when it goes out of scope, so
// that drawing code in between cannot leave the stack unbalanced.
class ofScopedMatrix {
public:
	ofScopedMatrix() { ofPushMatrix(); }
	~ofScopedMatrix() { ofPopMatrix(); }
	ofScopedMatrix(const ofScopedMatrix&) = delete;
	ofScopedMatrix& operator=(const ofScopedMatrix&) = delete;
};

void ofPushView();
void ofPopView();
ofRectangle ofGetCurrentViewport();

void ofEnableDepthTest();
void ofDisableDepthTest();

void ofDrawLine(const glm::vec3& from, const glm::vec3& to);
// A cube of edge `size` centred on the origin, in the current colour.
void ofDrawBox(float size);
// Segments of length `size` from the origin along x (red), y (green) and z
// (blue), at line width 3, in one draw; the style is restored afterwards.
void ofDrawAxis(float size);
