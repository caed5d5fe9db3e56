/*
 * Keeps mouse buttons in a bitset and held keys in a packed array whose first heldKeyCount entries
 * are live, in press order; one process-wide instance is reached through ofGetInputState.
 */
#include "events/ofInputState.h"

#include <algorithm>

void ofInputState::setMousePressed(int button, bool pressed) {
	if (button >= 0 && button < OF_MOUSE_BUTTON_COUNT) buttons.set(static_cast<size_t>(button), pressed);
}

void ofInputState::pressKey(int source, int code) {
	auto end = heldKeys.begin() + heldKeyCount;
	bool held = std::any_of(heldKeys.begin(), end, [source](const HeldKey& h) { return h.source == source; });
	if (!held && heldKeyCount < maxHeldKeys) heldKeys[heldKeyCount++] = HeldKey{source, code};
}

std::optional<int> ofInputState::releaseKey(int source) {
	auto end = heldKeys.begin() + heldKeyCount;
	auto held = std::find_if(heldKeys.begin(), end, [source](const HeldKey& h) { return h.source == source; });
	if (held == end) return std::nullopt;
	int code = held->code;
	// Shifts the later entries down one, so the live entries stay packed and in press order.
	std::copy(held + 1, end, held);
	--heldKeyCount;
	return code;
}

void ofInputState::clear() { *this = ofInputState(); }

ofInputState& ofGetInputState() {
	static ofInputState state;
	return state;
}
