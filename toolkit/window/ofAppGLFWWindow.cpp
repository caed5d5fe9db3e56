#include "window/ofAppGLFWWindow.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "events/ofEvents.h"
#include "events/ofInputState.h"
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
		action.sa_flags = SA_RESETHAND;
		sigaction(SIGSEGV, &action, &savedSegv);
		sigaction(SIGBUS, &action, &savedBus);
		active = true;
	}
	~SetupFaultGuard() {
		if (!active) return;
		sigaction(SIGSEGV, &savedSegv, nullptr);
		sigaction(SIGBUS, &savedBus, nullptr);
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

	// SA_RESETHAND: for a fault of any other cause, returning runs the faulting
	// instruction again under the default action.
	static void onFault(int) {
		if (connection >= 0 && closedByServer(connection)) {
			ssize_t ignored = write(STDERR_FILENO, lineText, lineLength);
			(void)ignored;
			_exit(1);
		}
	}

	static inline volatile sig_atomic_t connection = -1;
	static inline char lineText[128];
	static inline std::size_t lineLength = 0;
	struct sigaction savedSegv {};
	struct sigaction savedBus {};
	bool active = false;
};

void errorCallback(int error, const char* description) {
	ofLogError(moduleName) << error << ": " << description;
}

ofAppGLFWWindow& owner(GLFWwindow* w) { return *static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(w)); }

// Keys that type a character: GLFW numbers them below Escape, and the keypad's.
bool isPrintableKey(int key) {
	return (key >= 0 && key < GLFW_KEY_ESCAPE) ||
	       (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_EQUAL && key != GLFW_KEY_KP_ENTER);
}

// The toolkit's code for a key that types no character, or 0.
int specialKeyCode(int key) {
	switch (key) {
	case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
	case GLFW_KEY_ENTER:
	case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
	case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
	case GLFW_KEY_TAB: return OF_KEY_TAB;
	case GLFW_KEY_DELETE: return OF_KEY_DEL;
	case GLFW_KEY_LEFT: return OF_KEY_LEFT;
	case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
	case GLFW_KEY_UP: return OF_KEY_UP;
	case GLFW_KEY_DOWN: return OF_KEY_DOWN;
	case GLFW_KEY_PAGE_UP: return OF_KEY_PAGE_UP;
	case GLFW_KEY_PAGE_DOWN: return OF_KEY_PAGE_DOWN;
	case GLFW_KEY_HOME: return OF_KEY_HOME;
	case GLFW_KEY_END: return OF_KEY_END;
	case GLFW_KEY_INSERT: return OF_KEY_INSERT;
	case GLFW_KEY_LEFT_SHIFT: return OF_KEY_LEFT_SHIFT;
	case GLFW_KEY_RIGHT_SHIFT: return OF_KEY_RIGHT_SHIFT;
	case GLFW_KEY_LEFT_CONTROL: return OF_KEY_LEFT_CONTROL;
	case GLFW_KEY_RIGHT_CONTROL: return OF_KEY_RIGHT_CONTROL;
	case GLFW_KEY_LEFT_ALT: return OF_KEY_LEFT_ALT;
	case GLFW_KEY_RIGHT_ALT: return OF_KEY_RIGHT_ALT;
	case GLFW_KEY_LEFT_SUPER: return OF_KEY_LEFT_SUPER;
	case GLFW_KEY_RIGHT_SUPER: return OF_KEY_RIGHT_SUPER;
	case GLFW_KEY_CAPS_LOCK: return OF_KEY_CAPS_LOCK;
	default: break;
	}
	if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return OF_KEY_F1 + (key - GLFW_KEY_F1);
	if (!isPrintableKey(key)) return OF_KEY_OTHER + key;
	return 0;
}

// The character a printable key types when GLFW reports none (with Control or
// Alt held): the key's character in the current layout, a letter in upper case
// when exactly one of Shift and Caps Lock is on.
int fallbackKeyCode(int key, int scancode, int mods) {
	const char* name = glfwGetKeyName(key, scancode);
	int c = (name && name[0] && !name[1]) ? static_cast<unsigned char>(name[0]) : key;
	if (c > 127 || !std::isalpha(c)) return c;
	bool upper = ((mods & GLFW_MOD_SHIFT) != 0) != ((mods & GLFW_MOD_CAPS_LOCK) != 0);
	return upper ? std::toupper(c) : std::tolower(c);
}

int toolkitButton(int glfwButton) {
	switch (glfwButton) {
	case GLFW_MOUSE_BUTTON_LEFT: return OF_MOUSE_BUTTON_LEFT;
	case GLFW_MOUSE_BUTTON_MIDDLE: return OF_MOUSE_BUTTON_MIDDLE;
	case GLFW_MOUSE_BUTTON_RIGHT: return OF_MOUSE_BUTTON_RIGHT;
	default: return glfwButton;
	}
}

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
	flushPendingKey();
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
	owner(w).onKey(key, scancode, action, mods);
}

void ofAppGLFWWindow::charCallback(GLFWwindow* w, unsigned int codepoint) { owner(w).onChar(codepoint); }

void ofAppGLFWWindow::mouseButtonCallback(GLFWwindow* w, int button, int action, int mods) {
	owner(w).onMouseButton(button, action, mods);
}

void ofAppGLFWWindow::cursorPosCallback(GLFWwindow* w, double x, double y) { owner(w).onCursorPos(x, y); }

void ofAppGLFWWindow::framebufferSizeCallback(GLFWwindow* w, int width, int height) {
	ofAppGLFWWindow& self = owner(w);
	self.framebufferWidth = width;
	self.framebufferHeight = height;
	ofNotifyWindowResized(width, height);
}

void ofAppGLFWWindow::dropCallback(GLFWwindow* w, int count, const char** paths) {
	ofAppGLFWWindow& self = owner(w);
	ofDragInfo info;
	info.files.assign(paths, paths + count);
	info.position = glm::vec2(self.mouseX, self.mouseY);
	ofNotifyDragEvent(info);
}

void ofAppGLFWWindow::onKey(int key, int scancode, int action, int mods) {
	flushPendingKey();
	if (action == GLFW_RELEASE) {
		auto end = heldKeys.begin() + heldKeyCount;
		auto held = std::find_if(heldKeys.begin(), end, [key](const HeldKey& h) { return h.glfwKey == key; });
		if (held == end) return;
		int code = held->code;
		std::copy(held + 1, end, held);
		--heldKeyCount;
		ofGetInputState().setKeyPressed(code, false);
		ofNotifyKeyReleased(code);
		return;
	}
	if (key == GLFW_KEY_UNKNOWN) return;
	if (int code = specialKeyCode(key)) {
		pressKey(key, code, mods);
		return;
	}
	pendingKey = PendingKey{key, scancode, mods};
}

void ofAppGLFWWindow::onChar(unsigned int codepoint) {
	if (pendingKey.glfwKey < 0) return;
	PendingKey key = pendingKey;
	pendingKey = PendingKey{};
	pressKey(key.glfwKey, static_cast<int>(codepoint), key.mods);
}

void ofAppGLFWWindow::flushPendingKey() {
	if (pendingKey.glfwKey < 0) return;
	PendingKey key = pendingKey;
	pendingKey = PendingKey{};
	pressKey(key.glfwKey, fallbackKeyCode(key.glfwKey, key.scancode, key.mods), key.mods);
}

// A press or an auto-repeat: the key is held from its first press to its release.
void ofAppGLFWWindow::pressKey(int glfwKey, int code, int mods) {
	auto end = heldKeys.begin() + heldKeyCount;
	bool held = std::any_of(heldKeys.begin(), end, [glfwKey](const HeldKey& h) { return h.glfwKey == glfwKey; });
	if (!held && heldKeyCount < static_cast<int>(heldKeys.size())) {
		heldKeys[heldKeyCount++] = HeldKey{glfwKey, code};
		ofGetInputState().setKeyPressed(code, true);
	}
	ofNotifyKeyPressed(code);
	// Escape and Control-Q, the desktop's Quit shortcut, end the loop after this frame.
	bool quit = (code == 'q' || code == 'Q') && (mods & GLFW_MOD_CONTROL);
	if (code == OF_KEY_ESC || quit) setWindowShouldClose();
}

void ofAppGLFWWindow::onMouseButton(int button, int action, int mods) {
	if (button < 0 || button >= OF_MOUSE_BUTTON_COUNT) return;
	if (action == GLFW_PRESS) {
		int reported = toolkitButton(button);
		if (reported == OF_MOUSE_BUTTON_LEFT) {
			if (mods & GLFW_MOD_CONTROL) {
				reported = OF_MOUSE_BUTTON_RIGHT;
			} else if (mods & GLFW_MOD_ALT) {
				reported = OF_MOUSE_BUTTON_MIDDLE;
			}
		}
		reportedButton[button] = reported;
		buttonHeld.set(button);
		lastButton = reported;
		ofGetInputState().setMousePressed(reported, true);
		ofNotifyMousePressed(mouseX, mouseY, reported);
	} else if (action == GLFW_RELEASE && buttonHeld.test(button)) {
		buttonHeld.reset(button);
		// Control + left and the right button report the same button: it is
		// up only when neither is held.
		int reported = reportedButton[button];
		bool stillHeld = false;
		for (int other = 0; other < OF_MOUSE_BUTTON_COUNT; ++other) {
			stillHeld = stillHeld || (buttonHeld.test(other) && reportedButton[other] == reported);
		}
		ofGetInputState().setMousePressed(reported, stillHeld);
		ofNotifyMouseReleased(mouseX, mouseY, reported);
	}
}

void ofAppGLFWWindow::onCursorPos(double x, double y) {
	// Truncated toward zero, so positions left of or above the window stay negative.
	mouseX = static_cast<int>(x * pixelScale);
	mouseY = static_cast<int>(y * pixelScale);
	ofInputState& input = ofGetInputState();
	input.setMousePosition(mouseX, mouseY);
	if (input.isAnyMousePressed()) {
		ofNotifyMouseDragged(mouseX, mouseY, lastButton);
	} else {
		ofNotifyMouseMoved(mouseX, mouseY);
	}
}
