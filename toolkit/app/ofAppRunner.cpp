#include "app/ofAppRunner.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include <GL/glew.h>
#include <Poco/Path.h>

#include "events/ofEvents.h"
#include "gl/ofGraphics.h"
#include "utils/ofLog.h"
#include "utils/ofUtils.h"
#include "window/ofAppBaseWindow.h"
#include "window/ofAppGLFWWindow.h"

// Destroyed in reverse order at exit, after ofExitCallback: the window
// pointer first, then the application.
ofPtr<ofBaseApp> OFSAptr;

namespace {

ofPtr<ofAppBaseWindow> window;
uint64_t frameNum = 0;
bool exitCallbackDone = false;
bool exitCallbackRegistered = false;

// Written only by the signal handler, read by the loop between frames.
volatile std::sig_atomic_t pendingSignal = 0;

const int terminationSignals[] = {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT};

// Only records the signal: the exit path runs from the loop, outside the
// handler and never on a half-finished frame. Further signals change nothing.
extern "C" void recordSignal(int signal) {
	if (pendingSignal == 0) pendingSignal = signal;
}

void installSignalHandlers() {
	struct sigaction action {};
	action.sa_handler = recordSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	for (int signal : terminationSignals) sigaction(signal, &action, nullptr);
}

// Leaves through the process's exit path: ofExitCallback, then the static
// objects, the application among them. main does not get control back.
[[noreturn]] void exitOnSignal() {
	window->close();
	std::exit(0);
}

void setWorkingDirectoryToExecutable() {
	char exe[4096];
	ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe));
	if (length <= 0 || length == static_cast<ssize_t>(sizeof(exe))) {
		ofLogWarning("ofAppRunner") << "couldn't find the executable's directory; the working directory stays";
		return;
	}
	exe[length] = '\0';
	Poco::Path directory(exe);
	directory.makeParent();
	if (chdir(directory.toString().c_str()) != 0) {
		ofLogWarning("ofAppRunner") << "couldn't change the working directory to " << directory.toString();
	}
}

void addAppListeners(ofBaseApp* app) {
	ofForEachAppListener([app](const char*, auto& event, auto listener) {
		ofAddListener(event, app, listener, OF_EVENT_ORDER_APP);
	});
}

void removeAppListeners(ofBaseApp* app) {
	ofForEachAppListener([app](const char*, auto& event, auto listener) {
		ofRemoveListener(event, app, listener, OF_EVENT_ORDER_APP);
	});
}

void runLoop() {
	// None for a window without an OpenGL context.
	ofGLRenderer* renderer = window->hasGLContext() ? &ofGetGLRenderer() : nullptr;
	while (!window->getWindowShouldClose()) {
		if (pendingSignal) exitOnSignal();
		ofNotifyUpdate();
		if (renderer) renderer->startRender(window->getWidth(), window->getHeight());
		ofNotifyDraw();
		++frameNum;
		window->swapBuffers();
		window->pollEvents();
	}
	if (pendingSignal) exitOnSignal();
}

} // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
	ofSetupOpenGL(std::make_shared<ofAppGLFWWindow>(), width, height, mode);
}

void ofSetupOpenGL(const ofPtr<ofAppBaseWindow>& newWindow, int width, int height, ofWindowMode mode) {
	// Before the window is on screen: a signal from then on is recorded and
	// acted on when the loop is about to start, never left to its default.
	installSignalHandlers();
	window = newWindow;
	if (!window->hasGLContext()) {
		if (!window->setup(width, height, mode)) std::exit(1);
		return;
	}
	auto& renderer = ofGetCurrentRenderer();
	if (!renderer) renderer = std::make_shared<ofGLRenderer>();
	if (!window->setup(width, height, mode)) std::exit(1);

	GLenum glewError = glewInit();
	if (glewError != GLEW_OK) {
		ofLogError("ofAppRunner") << "couldn't init GLEW: " << glewGetErrorString(glewError);
		window->close();
		std::exit(1);
	}
	// The defaults first: they start the renderer's record of OpenGL's state afresh.
	renderer->setupGraphicDefaults();
	renderer->setSurfaceSize(window->getWidth(), window->getHeight());
	renderer->viewport(ofRectangle(0, 0, static_cast<float>(window->getWidth()), static_cast<float>(window->getHeight())));
	ofBackground(200, 200, 200, 255);
	window->setVerticalSync(true);
}

void ofRunApp(ofBaseApp* app) {
	// A run before this one in the same process whose exit handler has not run
	// leaves its application registered; it is withdrawn before it is released.
	if (OFSAptr && !exitCallbackDone) removeAppListeners(OFSAptr.get());
	// If the shared pointer's count cannot be allocated, it deletes app and the failure passes on.
	OFSAptr = ofPtr<ofBaseApp>(app);
	app->mouseX = 0;
	app->mouseY = 0;
	frameNum = 0;
	exitCallbackDone = false;

	// Registered once per process: atexit would run a second registration again.
	if (!exitCallbackRegistered) {
		std::atexit(ofExitCallback);
		exitCallbackRegistered = true;
	}
	installSignalHandlers();
	if (!window || !window->isOpen()) {
		ofLogError("ofAppRunner") << "no window to run in: call ofSetupOpenGL first";
		std::exit(1);
	}
	window->setupInputCallbacks();
	ofSeedRandom();
	ofResetElapsedTimeCounter();
	setWorkingDirectoryToExecutable();
	addAppListeners(app);

	if (pendingSignal) exitOnSignal();
	ofNotifySetup();
	runLoop();
	window->close();
}

void ofExitCallback() {
	if (exitCallbackDone) return;
	exitCallbackDone = true;
	ofNotifyExit();
	if (ofBaseApp* app = OFSAptr.get()) removeAppListeners(app);
}

int ofGetWidth() { return window ? window->getWidth() : 0; }
int ofGetHeight() { return window ? window->getHeight() : 0; }
uint64_t ofGetFrameNum() { return frameNum; }
ofAppBaseWindow* ofGetWindowPtr() { return window.get(); }
