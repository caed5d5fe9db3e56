#pragma once

#include <cstdint>
#include <memory>

#include "app/ofBaseApp.h"
#include "window/ofAppBaseWindow.h"

template <class T>
using ofPtr = std::shared_ptr<T>;

// Opens a GLFW window (width x height screen units; see ofAppGLFWWindow::setup),
// installs the renderer and applies the drawing defaults. The termination
// signal handlers are installed first, before the window is on screen. When
// GLFW, the window or GLEW cannot be set up it logs why and ends the process
// with status 1.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);
inline void ofSetupOpenGL(int width, int height, int mode) {
	ofSetupOpenGL(width, height, static_cast<ofWindowMode>(mode));
}
// The same with a window of the caller's, which ofRunApp then runs. For a
// window without an OpenGL context no renderer is installed and no OpenGL
// call is made.
void ofSetupOpenGL(const ofPtr<ofAppBaseWindow>& window, int width, int height, ofWindowMode mode);

// Takes ownership of app and runs the loop until the window is asked to
// close: setup once, then every frame update, the automatic clear, draw, the
// frame counter, the buffer swap and the input poll. May run again in the same
// process: the frame counter and the exit handler start afresh. A termination signal (TERM, QUIT, INT, HUP,
// ABRT) ends the process with status 0 at the next frame boundary, through the
// same exit handler.
void ofRunApp(ofBaseApp* app);

// The exit handler ofRunApp registers with atexit: fires the exit event and
// withdraws the application's listeners. Runs once.
void ofExitCallback();

int ofGetWidth();   // framebuffer pixels
int ofGetHeight();
uint64_t ofGetFrameNum();
ofAppBaseWindow* ofGetWindowPtr();
