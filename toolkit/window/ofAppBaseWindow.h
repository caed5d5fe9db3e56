#pragma once

// Window modes of ofSetupOpenGL.
enum ofWindowMode {
	OF_WINDOW = 0,      // an ordinary window
	OF_FULLSCREEN = 1,  // made as a window, then switched to full screen
	OF_GAME_MODE = 2,   // a full-screen window on the first monitor
};

// What the runner needs of a window: open it, run the frame's swap and input
// poll, tell when it is asked to close, close it. Sizes are in framebuffer
// pixels. All of it is called from the main thread only.
class ofAppBaseWindow {
public:
	ofAppBaseWindow() = default;
	ofAppBaseWindow(const ofAppBaseWindow&) = delete;
	ofAppBaseWindow& operator=(const ofAppBaseWindow&) = delete;
	virtual ~ofAppBaseWindow() = default;

	// Opens the window (width x height screen units) and, for a window with an
	// OpenGL context, makes that context current. Logs the failure and returns
	// false when the window cannot be set up.
	virtual bool setup(int width, int height, ofWindowMode mode) = 0;
	// False for a window that draws nothing: the runner then installs no
	// renderer and makes no OpenGL call.
	virtual bool hasGLContext() const = 0;

	// Turns the window's input into the core events and the polled input state;
	// the events are fired from pollEvents.
	virtual void setupInputCallbacks() = 0;

	virtual bool getWindowShouldClose() const = 0;
	virtual void setWindowShouldClose() = 0;
	virtual void setVerticalSync(bool enabled) = 0;
	virtual void swapBuffers() = 0;
	virtual void pollEvents() = 0;
	// Safe to call more than once.
	virtual void close() = 0;

	virtual bool isOpen() const = 0;
	virtual int getWidth() const = 0;
	virtual int getHeight() const = 0;
};
