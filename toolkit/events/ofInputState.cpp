#include "events/ofInputState.h"

#include <algorithm>

bool ofInputState::isMousePressed(int button) const {
	return button >= 0 && button < OF_MOUSE_BUTTON_COUNT && buttons.test(button);
}

bool ofInputState::isKeyPressed(int key) const {
	auto end = heldKeys.begin() + heldKeyCount;
	return std::find(heldKeys.begin(), end, key) != end;
}

void ofInputState::setMousePosition(int x, int y) {
	mouseX = x;
	mouseY = y;
}

void ofInputState::setMousePressed(int button, bool pressed) {
	if (button >= 0 && button < OF_MOUSE_BUTTON_COUNT) buttons.set(button, pressed);
}

void ofInputState::setKeyPressed(int key, bool pressed) {
	auto end = heldKeys.begin() + heldKeyCount;
	if (pressed) {
		if (heldKeyCount < maxHeldKeys) heldKeys[heldKeyCount++] = key;
		return;
	}
	auto held = std::find(heldKeys.begin(), end, key);
	if (held == end) return;
	std::copy(held + 1, end, held);
	--heldKeyCount;
}

void ofInputState::clear() { *this = ofInputState(); }

ofInputState& ofGetInputState() {
	static ofInputState state;
	return state;
}
