#pragma once

#include <cstdint>
#include <functional>

#include "window/ofAppBaseWindow.h"

// A window without a display or an OpenGL context, for running the loop where
// there is neither (tests, a machine without X). It asks to close after a
// given number of frames, and its input poll runs a callback of the caller's,
// where a real window's input callbacks would run: a test scripts each
// frame's input there, by firing the core events.
class ofAppNoWindow : public ofAppBaseWindow {
public:
	// Called in each frame's poll with the number of polls before this one.
	using PollCallback = std::function<void(uint64_t poll)>;

	// `frames`: how many frames run before the window asks to close.
	explicit ofAppNoWindow(uint64_t frames = 1) : frameLimit(frames) {}

	void setPollCallback(PollCallback callback) { onPoll = std::move(callback); }

	// Screen units and framebuffer pixels are the same here.
	bool setup(int width, int height, ofWindowMode mode) override;
	bool hasGLContext() const override { return false; }
	void setupInputCallbacks() override { inputCallbacksSet = true; }

	bool getWindowShouldClose() const override { return closeRequested || swaps >= frameLimit; }
	void setWindowShouldClose() override { closeRequested = true; }
	void setVerticalSync(bool) override {}
	void swapBuffers() override { ++swaps; }
	void pollEvents() override;
	void close() override { open = false; }

	bool isOpen() const override { return open; }
	int getWidth() const override { return width; }
	int getHeight() const override { return height; }

	bool hasInputCallbacks() const { return inputCallbacksSet; }
	uint64_t getSwapCount() const { return swaps; }
	uint64_t getPollCount() const { return polls; }

private:
	uint64_t frameLimit;
	PollCallback onPoll;
	bool open = false;
	bool closeRequested = false;
	bool inputCallbacksSet = false;
	int width = 0;
	int height = 0;
	uint64_t swaps = 0;
	uint64_t polls = 0;
};
