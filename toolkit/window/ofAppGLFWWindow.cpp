#include "window/ofAppGLFWWindow.h"

#include <algorithm>

#include <GLFW/glfw3.h>

#include "events/ofEvents.h"
#include "utils/ofLog.h"

namespace {

const char* const moduleName = "ofAppGLFWWindow";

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
	glfwSetErrorCallback(errorCallback);
	if (!glfwInit()) {
		ofLogError(moduleName) << "couldn't init GLFW";
		return false;
	}
	glfwReady = true;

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
