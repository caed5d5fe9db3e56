#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "events/ofEvents.h"

// The pointer, buttons and keys as the last poll of the window left them.
// The window writes it between frames; the camera reads it in its update, and
// tests script it directly.
class ofInputState {
public:
	int getMouseX() const { return mouseX; }  // framebuffer pixels, may be negative
	int getMouseY() const { return mouseY; }
	bool isMousePressed(int button) const {
		return button >= 0 && button < OF_MOUSE_BUTTON_COUNT && buttons.test(static_cast<size_t>(button));
	}
	bool isAnyMousePressed() const { return buttons.any(); }
	// key: a typed code point ('m', not 'M') or an ofKey code. Down while any
	// held key typed it, so a character typed by two keys is up only when both are.
	bool isKeyPressed(int key) const {
		for (int i = 0; i < heldKeyCount; ++i) {
			if (heldKeys[i].code == key) return true;
		}
		return false;
	}

	void setMousePosition(int x, int y) {
		mouseX = x;
		mouseY = y;
	}
	void setMousePressed(int button, bool pressed);

	// source: the window system's number for the physical key, whatever it
	// types; code: what it typed when it went down. A key already down (an
	// auto-repeat) keeps its first code; beyond maxHeldKeys keys are not held.
	void pressKey(int source, int code);
	// The code the key typed when it went down; nothing when it was not down.
	std::optional<int> releaseKey(int source);
	void clear();

	static constexpr int maxHeldKeys = 32;

private:
	struct HeldKey {
		int source;
		int code;
	};

	int mouseX = 0;
	int mouseY = 0;
	std::bitset<OF_MOUSE_BUTTON_COUNT> buttons;
	std::array<HeldKey, maxHeldKeys> heldKeys{};
	int heldKeyCount = 0;
};

ofInputState& ofGetInputState();
