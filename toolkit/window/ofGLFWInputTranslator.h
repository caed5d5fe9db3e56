#pragma once

#include <array>
#include <bitset>

#include "events/ofEvents.h"

class ofInputState;

// Turns GLFW's input, as the numbers its callbacks get, into the core events
// and the polled input state. It calls no GLFW function: what it needs from
// GLFW comes in as arguments, so it runs without a display.
class ofGLFWInputTranslator {
public:
	explicit ofGLFWInputTranslator(ofInputState& state) : state(state) {}

	// onKey, onChar and onPollEnd return true when the key asks the window to
	// close: Escape, and Control-Q, the desktop's Quit shortcut.

	// layoutName: GLFW's name of the key in the current layout (glfwGetKeyName)
	// for a known key going down, else null. It gives the character reported
	// for a printable key that types none, as with Control or Alt held.
	[[nodiscard]] bool onKey(int key, int scancode, int action, int mods, const char* layoutName);
	[[nodiscard]] bool onChar(unsigned int codepoint);
	// After the last event of a poll: a key still waiting for its character typed none.
	[[nodiscard]] bool onPollEnd();
	void onMouseButton(int button, int action, int mods);
	// x, y: screen units, as GLFW reports them; pixelScale: framebuffer pixels per unit.
	void onCursorPos(double x, double y, int pixelScale);
	void onDrop(int count, const char** paths);

private:
	// A key that may type a character waits here for it: GLFW reports the
	// character right after the key.
	struct PendingKey {
		bool waiting = false;
		int source = 0;
		int mods = 0;
		int fallback = 0;  // reported when no character comes; 0 reports nothing
	};

	[[nodiscard]] bool flushPendingKey();
	[[nodiscard]] bool pressKey(int source, int code, int mods);

	ofInputState& state;
	PendingKey pending;
	std::bitset<OF_MOUSE_BUTTON_COUNT> buttonHeld;            // per GLFW button
	std::array<int, OF_MOUSE_BUTTON_COUNT> reportedButton{};  // per GLFW button, while held
	int lastButton = 0;
};
