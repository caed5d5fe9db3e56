#pragma once

#include <glm/vec2.hpp>

#include "events/ofInputState.h"
#include "window/ofAppBaseWindow.h"
#include "window/ofGLFWInputTranslator.h"

struct GLFWwindow;

// The program's one GLFW window and its OpenGL context. Sizes and positions it
// reports are in framebuffer pixels: screen units times the framebuffer scale.
// GLFW is called from the main thread only.
class ofAppGLFWWindow : public ofAppBaseWindow {
public:
	ofAppGLFWWindow() = default;
	~ofAppGLFWWindow() override;

	// Opens the window (width x height screen units, empty title) and makes its
	// context current. On a display with s framebuffer pixels per screen unit
	// the window is shrunk at once so that its framebuffer is width x height
	// pixels. Logs the failure and returns false when GLFW or the window cannot
	// be set up.
	bool setup(int width, int height, ofWindowMode mode) override;
	bool hasGLContext() const override { return true; }

	void setupInputCallbacks() override;

	bool getWindowShouldClose() const override;
	void setWindowShouldClose() override;
	void setVerticalSync(bool enabled) override;
	void swapBuffers() override;
	void pollEvents() override;
	// Destroys the window and shuts GLFW down; safe to call more than once.
	// After the X connection is lost it only forgets them.
	void close() override;

	bool isOpen() const override { return window != nullptr; }
	int getWidth() const override { return framebufferWidth; }
	int getHeight() const override { return framebufferHeight; }

	// The window size, in screen units, that gives a framebuffer of
	// width x height pixels on a display with `scale` pixels per unit.
	static glm::ivec2 shrunkWindowSize(int width, int height, int scale);

private:
	static void keyCallback(GLFWwindow* w, int key, int scancode, int action, int mods);
	static void charCallback(GLFWwindow* w, unsigned int codepoint);
	static void mouseButtonCallback(GLFWwindow* w, int button, int action, int mods);
	static void cursorPosCallback(GLFWwindow* w, double x, double y);
	static void framebufferSizeCallback(GLFWwindow* w, int width, int height);
	static void dropCallback(GLFWwindow* w, int count, const char** paths);

	GLFWwindow* window = nullptr;
	bool glfwReady = false;
	int framebufferWidth = 0;
	int framebufferHeight = 0;
	int pixelScale = 1;

	ofGLFWInputTranslator input{ofGetInputState()};
};
