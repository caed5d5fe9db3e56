#pragma once

#include <array>
#include <bitset>

#include "events/ofEvents.h"

// The pointer, buttons and keys as the last poll of the window left them.
// The window writes it between frames; the camera reads it in its update, and
// tests script it directly.
class ofInputState {
public:
	int getMouseX() const { return mouseX; }  // framebuffer pixels, may be negative
	int getMouseY() const { return mouseY; }
	bool isMousePressed(int button) const;
	bool isAnyMousePressed() const { return buttons.any(); }
	// key: a typed code point ('m', not 'M') or an ofKey code.
	bool isKeyPressed(int key) const;

	void setMousePosition(int x, int y);
	void setMousePressed(int button, bool pressed);
	// Presses count: a key typed by two held keys stays down until both are up.
	void setKeyPressed(int key, bool pressed);
	void clear();

private:
	static constexpr int maxHeldKeys = 32;

	int mouseX = 0;
	int mouseY = 0;
	std::bitset<OF_MOUSE_BUTTON_COUNT> buttons;
	std::array<int, maxHeldKeys> heldKeys{};
	int heldKeyCount = 0;
};

ofInputState& ofGetInputState();
