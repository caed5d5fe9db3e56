#pragma once

// Window modes of ofSetupOpenGL.
enum ofWindowMode {
	OF_WINDOW = 0,      // an ordinary window
	OF_FULLSCREEN = 1,  // made as a window, then switched to full screen
	OF_GAME_MODE = 2,   // a full-screen window on the first monitor
};

// Listener priorities: lower numbers run first.
constexpr int OF_EVENT_ORDER_APP = 100;
constexpr int OF_EVENT_ORDER_AFTER_APP = 200;

// Mouse buttons as the toolkit reports them. A left press with Control held
// is reported as the right button, one with Alt held as the middle button.
constexpr int OF_MOUSE_BUTTON_LEFT = 0;
constexpr int OF_MOUSE_BUTTON_MIDDLE = 1;
constexpr int OF_MOUSE_BUTTON_RIGHT = 2;
constexpr int OF_MOUSE_BUTTON_COUNT = 8;

// Key codes. A printable key reports the code point of the character it
// types; the keys below report these codes instead.
enum ofKey {
	OF_KEY_BACKSPACE = 8,
	OF_KEY_TAB = 9,
	OF_KEY_RETURN = 13,
	OF_KEY_ESC = 27,
	OF_KEY_DEL = 127,

	// Codes above every code point that a key types (0x10FFFF).
	OF_KEY_SPECIAL = 0x110000,
	OF_KEY_F1, OF_KEY_F2, OF_KEY_F3, OF_KEY_F4, OF_KEY_F5, OF_KEY_F6,
	OF_KEY_F7, OF_KEY_F8, OF_KEY_F9, OF_KEY_F10, OF_KEY_F11, OF_KEY_F12,
	OF_KEY_LEFT, OF_KEY_RIGHT, OF_KEY_UP, OF_KEY_DOWN,
	OF_KEY_PAGE_UP, OF_KEY_PAGE_DOWN, OF_KEY_HOME, OF_KEY_END, OF_KEY_INSERT,
	OF_KEY_LEFT_SHIFT, OF_KEY_RIGHT_SHIFT, OF_KEY_LEFT_CONTROL, OF_KEY_RIGHT_CONTROL,
	OF_KEY_LEFT_ALT, OF_KEY_RIGHT_ALT, OF_KEY_LEFT_SUPER, OF_KEY_RIGHT_SUPER,
	OF_KEY_CAPS_LOCK,

	// Any other key that types nothing: this plus the window system's number for it.
	OF_KEY_OTHER = OF_KEY_SPECIAL + 0x1000,
};
