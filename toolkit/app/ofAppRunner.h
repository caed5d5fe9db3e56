#pragma once

#include <cstdint>
#include <memory>

#include "app/ofBaseApp.h"
#include "window/ofAppGLFWWindow.h"

class ofAppGLFWWindow;

template <class T>
using ofPtr = std::shared_ptr<T>;

// Opens the window (width x height screen units; see ofAppGLFWWindow::setup),
// installs the renderer and applies the drawing defaults. When GLFW, the
// window or GLEW cannot be set up it logs why and ends the process with
// status 1.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);
inline void ofSetupOpenGL(int width, int height, int mode) {
	ofSetupOpenGL(width, height, static_cast<ofWindowMode>(mode));
}

// Takes ownership of app and runs the loop until the window is asked to
// close: setup once, then every frame update, the automatic clear, draw, the
// buffer swap and the input poll. A termination signal (TERM, QUIT, INT, HUP,
// ABRT) ends the process with status 0 at the next frame boundary, through the
// same exit handler.
void ofRunApp(ofBaseApp* app);

// The exit handler ofRunApp registers with atexit: fires the exit event and
// withdraws the application's listeners. Runs once.
void ofExitCallback();

int ofGetWidth();   // framebuffer pixels
int ofGetHeight();
uint64_t ofGetFrameNum();
ofAppGLFWWindow* ofGetWindowPtr();
