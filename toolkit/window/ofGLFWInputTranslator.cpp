#include "window/ofGLFWInputTranslator.h"

#include <cctype>

#include <GLFW/glfw3.h>

#include "events/ofInputState.h"

namespace {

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

// The character a printable key reports when GLFW gives none: its character in
// the layout when that is one byte, else GLFW's number for it; a letter in
// upper case when exactly one of Shift and Caps Lock is on.
int fallbackKeyCode(int key, const char* layoutName, int mods) {
	int c = (layoutName && layoutName[0] && !layoutName[1]) ? static_cast<unsigned char>(layoutName[0]) : key;
	if (c > 127 || !std::isalpha(c)) return c;
	bool upper = ((mods & GLFW_MOD_SHIFT) != 0) != ((mods & GLFW_MOD_CAPS_LOCK) != 0);
	return upper ? std::toupper(c) : std::tolower(c);
}

// The held-key set's number for a physical key. GLFW reports keys it has no
// number for as GLFW_KEY_UNKNOWN, told apart by their scancode.
int keySource(int key, int scancode) { return key == GLFW_KEY_UNKNOWN ? GLFW_KEY_LAST + 1 + scancode : key; }

int toolkitButton(int glfwButton) {
	switch (glfwButton) {
	case GLFW_MOUSE_BUTTON_LEFT: return OF_MOUSE_BUTTON_LEFT;
	case GLFW_MOUSE_BUTTON_MIDDLE: return OF_MOUSE_BUTTON_MIDDLE;
	case GLFW_MOUSE_BUTTON_RIGHT: return OF_MOUSE_BUTTON_RIGHT;
	default: return glfwButton;
	}
}

} // namespace

bool ofGLFWInputTranslator::onKey(int key, int scancode, int action, int mods, const char* layoutName) {
	bool close = flushPendingKey();
	const int source = keySource(key, scancode);
	if (action == GLFW_RELEASE) {
		if (std::optional<int> code = state.releaseKey(source)) ofNotifyKeyReleased(*code);
		return close;
	}
	if (key == GLFW_KEY_UNKNOWN) {
		// Without a number nor a name in the layout, it is reported only by the character it types.
		pending = PendingKey{true, source, mods, 0};
		return close;
	}
	if (int code = specialKeyCode(key)) return pressKey(source, code, mods) || close;
	pending = PendingKey{true, source, mods, fallbackKeyCode(key, layoutName, mods)};
	return close;
}

bool ofGLFWInputTranslator::onChar(unsigned int codepoint) {
	if (!pending.waiting) return false;
	pending.waiting = false;
	return pressKey(pending.source, static_cast<int>(codepoint), pending.mods);
}

bool ofGLFWInputTranslator::onPollEnd() { return flushPendingKey(); }

bool ofGLFWInputTranslator::flushPendingKey() {
	if (!pending.waiting) return false;
	pending.waiting = false;
	return pending.fallback != 0 && pressKey(pending.source, pending.fallback, pending.mods);
}

// A press or an auto-repeat: the key is held from its first press to its release.
bool ofGLFWInputTranslator::pressKey(int source, int code, int mods) {
	state.pressKey(source, code);
	ofNotifyKeyPressed(code);
	bool quit = (code == 'q' || code == 'Q') && (mods & GLFW_MOD_CONTROL);
	return code == OF_KEY_ESC || quit;
}

void ofGLFWInputTranslator::onMouseButton(int button, int action, int mods) {
	if (button < 0 || button >= OF_MOUSE_BUTTON_COUNT) return;
	const int x = state.getMouseX();
	const int y = state.getMouseY();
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
		state.setMousePressed(reported, true);
		ofNotifyMousePressed(x, y, reported);
	} else if (action == GLFW_RELEASE && buttonHeld.test(button)) {
		buttonHeld.reset(button);
		// Control + left and the right button report the same button: it is
		// up only when neither is held.
		const int reported = reportedButton[button];
		bool stillHeld = false;
		for (int other = 0; other < OF_MOUSE_BUTTON_COUNT; ++other) {
			stillHeld = stillHeld || (buttonHeld.test(other) && reportedButton[other] == reported);
		}
		state.setMousePressed(reported, stillHeld);
		ofNotifyMouseReleased(x, y, reported);
	}
}

void ofGLFWInputTranslator::onCursorPos(double x, double y, int pixelScale) {
	// Truncated toward zero, so positions left of or above the window stay negative.
	const int mouseX = static_cast<int>(x * pixelScale);
	const int mouseY = static_cast<int>(y * pixelScale);
	state.setMousePosition(mouseX, mouseY);
	if (state.isAnyMousePressed()) {
		ofNotifyMouseDragged(mouseX, mouseY, lastButton);
	} else {
		ofNotifyMouseMoved(mouseX, mouseY);
	}
}

void ofGLFWInputTranslator::onDrop(int count, const char** paths) {
	ofDragInfo info;
	info.files.assign(paths, paths + count);
	info.position = glm::vec2(state.getMouseX(), state.getMouseY());
	ofNotifyDragEvent(info);
}
