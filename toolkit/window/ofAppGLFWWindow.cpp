#include "window/ofAppGLFWWindow.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "events/ofEvents.h"
#include "utils/ofLog.h"

namespace {

const char* const moduleName = "ofAppGLFWWindow";

const char* const lostConnectionMessage = "lost the connection to the X server";

// Set once the X connection is gone; from then on nothing may call into it.
bool connectionLost = false;

// Xlib calls this when the connection to the X server breaks and ends the
// process itself if it returns. The exit path must not touch the connection
// again (the window's close skips GLFW); if something still does, Xlib comes
// back here, and the process ends at once rather than run exit a second time.
extern "C" int onLostConnection(Display*) {
	if (connectionLost) _exit(1);
	connectionLost = true;
	ofLogError(moduleName) << lostConnectionMessage;
	std::exit(1);
}

// While the window and its context are made, the GL driver can fault on a
// reply that never came when the X server dies, before Xlib has noticed the
// loss. A fault while the server has closed the connection is that loss, and
// ends the program as Xlib's report would; any other fault is left to end it
// as it always did. What the handler needs is prepared beforehand: it only
// polls the socket, writes the prepared line and ends the process.
class SetupFaultGuard {
public:
	explicit SetupFaultGuard(Display* display) {
		if (!display) return;
		const std::string line = ofFormatLogLine(OF_LOG_ERROR, moduleName, lostConnectionMessage);
		lineLength = ofGetLogLevel() <= OF_LOG_ERROR ? std::min(line.size(), sizeof lineText) : 0;
		std::memcpy(lineText, line.data(), lineLength);
		connection = ConnectionNumber(display);
		struct sigaction action {};
		action.sa_handler = onFault;
		sigemptyset(&action.sa_mask);
		sigaction(SIGSEGV, &action, &savedSegv);
		sigaction(SIGBUS, &action, &savedBus);
		active = true;
	}
	~SetupFaultGuard() {
		if (!active) return;
		restoreSavedActions();
		connection = -1;
	}
	SetupFaultGuard(const SetupFaultGuard&) = delete;
	SetupFaultGuard& operator=(const SetupFaultGuard&) = delete;

private:
	static bool closedByServer(int fd) {
		pollfd p{fd, POLLIN | POLLRDHUP, 0};
		if (poll(&p, 1, 0) <= 0) return false;
		if (p.revents & (POLLHUP | POLLRDHUP | POLLERR)) return true;
		char c;
		return recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
	}

	static void restoreSavedActions() {
		sigaction(SIGSEGV, &savedSegv, nullptr);
		sigaction(SIGBUS, &savedBus, nullptr);
	}

	// For a fault of any other cause the handlers of before are put back, and
	// returning runs the faulting instruction again under them.
	static void onFault(int) {
		if (connection >= 0 && closedByServer(connection)) {
			ssize_t ignored = write(STDERR_FILENO, lineText, lineLength);
			(void)ignored;
			_exit(1);
		}
		restoreSavedActions();
	}

	static inline volatile sig_atomic_t connection = -1;
	static inline char lineText[128];
	static inline std::size_t lineLength = 0;
	static inline struct sigaction savedSegv {};
	static inline struct sigaction savedBus {};
	bool active = false;
};

void errorCallback(int error, const char* description) {
	ofLogError(moduleName) << error << ": " << description;
}

ofAppGLFWWindow& owner(GLFWwindow* w) { return *static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(w)); }

} // namespace

glm::ivec2 ofAppGLFWWindow::shrunkWindowSize(int width, int height, int scale) {
	if (scale < 1) scale = 1;
	return glm::ivec2(width / scale, height / scale);
}

ofAppGLFWWindow::~ofAppGLFWWindow() { close(); }

bool ofAppGLFWWindow::setup(int width, int height, ofWindowMode mode) {
	// Before GLFW opens the connection, so that its loss is never handled by
	// Xlib's default, which exits from wherever it is.
	XSetIOErrorHandler(onLostConnection);
	glfwSetErrorCallback(errorCallback);
	if (!glfwInit()) {
		ofLogError(moduleName) << "couldn't init GLFW";
		return false;
	}
	glfwReady = true;
	SetupFaultGuard faultGuard(glfwGetX11Display());

	glfwDefaultWindowHints();
	glfwWindowHint(GLFW_RED_BITS, 8);
	glfwWindowHint(GLFW_GREEN_BITS, 8);
	glfwWindowHint(GLFW_BLUE_BITS, 8);
	glfwWindowHint(GLFW_ALPHA_BITS, 8);
	glfwWindowHint(GLFW_DEPTH_BITS, 24);
	glfwWindowHint(GLFW_STENCIL_BITS, 0);
	glfwWindowHint(GLFW_SAMPLES, 4);
	glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
	glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
	glfwWindowHint(GLFW_DECORATED, GLFW_TRUE);
	// A legacy context: the renderer draws with the fixed-function pipeline.
	glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
	glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_ANY_PROFILE);
	glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);

	GLFWmonitor* monitor = mode == OF_GAME_MODE ? glfwGetPrimaryMonitor() : nullptr;
	window = glfwCreateWindow(width, height, "", monitor, nullptr);
	if (!window) {
		ofLogError(moduleName) << "couldn't create GLFW window";
		ofLogError(moduleName) << "couldn't create window";
		close();
		return false;
	}
	glfwSetWindowUserPointer(window, this);
	glfwMakeContextCurrent(window);

	if (mode == OF_FULLSCREEN) {
		GLFWmonitor* primary = glfwGetPrimaryMonitor();
		const GLFWvidmode* video = primary ? glfwGetVideoMode(primary) : nullptr;
		if (video) glfwSetWindowMonitor(window, primary, 0, 0, video->width, video->height, video->refreshRate);
	}

	int windowWidth = 0, windowHeight = 0;
	glfwGetWindowSize(window, &windowWidth, &windowHeight);
	glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
	pixelScale = windowWidth > 0 ? std::max(1, framebufferWidth / windowWidth) : 1;
	if (pixelScale > 1 && mode == OF_WINDOW) {
		glm::ivec2 size = shrunkWindowSize(width, height, pixelScale);
		glfwSetWindowSize(window, size.x, size.y);
		glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
	}
	return true;
}

void ofAppGLFWWindow::setupInputCallbacks() {
	if (!window) return;
	glfwSetInputMode(window, GLFW_LOCK_KEY_MODS, GLFW_TRUE);
	glfwSetKeyCallback(window, keyCallback);
	glfwSetCharCallback(window, charCallback);
	glfwSetMouseButtonCallback(window, mouseButtonCallback);
	glfwSetCursorPosCallback(window, cursorPosCallback);
	glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
	glfwSetDropCallback(window, dropCallback);
}

bool ofAppGLFWWindow::getWindowShouldClose() const { return !window || glfwWindowShouldClose(window); }

void ofAppGLFWWindow::setWindowShouldClose() {
	if (window) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void ofAppGLFWWindow::setVerticalSync(bool enabled) { glfwSwapInterval(enabled ? 1 : 0); }

void ofAppGLFWWindow::swapBuffers() { glfwSwapBuffers(window); }

void ofAppGLFWWindow::pollEvents() {
	glfwPollEvents();
	if (input.onPollEnd()) setWindowShouldClose();
}

void ofAppGLFWWindow::close() {
	if (connectionLost) {
		window = nullptr;
		glfwReady = false;
		return;
	}
	if (window) {
		glfwDestroyWindow(window);
		window = nullptr;
	}
	if (glfwReady) {
		glfwTerminate();
		glfwReady = false;
	}
}

void ofAppGLFWWindow::keyCallback(GLFWwindow* w, int key, int scancode, int action, int mods) {
	// GLFW names only known keys, and reports an error for a scancode it has no key for.
	const bool named = key != GLFW_KEY_UNKNOWN && action != GLFW_RELEASE;
	const char* layoutName = named ? glfwGetKeyName(key, scancode) : nullptr;
	ofAppGLFWWindow& self = owner(w);
	if (self.input.onKey(key, scancode, action, mods, layoutName)) self.setWindowShouldClose();
}

void ofAppGLFWWindow::charCallback(GLFWwindow* w, unsigned int codepoint) {
	ofAppGLFWWindow& self = owner(w);
	if (self.input.onChar(codepoint)) self.setWindowShouldClose();
}

void ofAppGLFWWindow::mouseButtonCallback(GLFWwindow* w, int button, int action, int mods) {
	owner(w).input.onMouseButton(button, action, mods);
}

void ofAppGLFWWindow::cursorPosCallback(GLFWwindow* w, double x, double y) {
	ofAppGLFWWindow& self = owner(w);
	self.input.onCursorPos(x, y, self.pixelScale);
}

void ofAppGLFWWindow::framebufferSizeCallback(GLFWwindow* w, int width, int height) {
	ofAppGLFWWindow& self = owner(w);
	self.framebufferWidth = width;
	self.framebufferHeight = height;
	ofNotifyWindowResized(width, height);
}

void ofAppGLFWWindow::dropCallback(GLFWwindow* w, int count, const char** paths) {
	owner(w).input.onDrop(count, paths);
}
