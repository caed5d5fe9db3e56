#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "events/ofEvent.h"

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

class ofEventArgs {};

class ofKeyEventArgs : public ofEventArgs {
public:
	enum Type { Pressed, Released };
	Type type = Pressed;
	int key = 0;  // typed code point, or one of the toolkit's ofKey codes
};

class ofMouseEventArgs : public ofEventArgs {
public:
	enum Type { Pressed, Moved, Released, Dragged };
	Type type = Moved;
	float x = 0.0f;  // framebuffer pixels from the window's left edge
	float y = 0.0f;  // framebuffer pixels from the window's top edge
	int button = 0;
};

class ofResizeEventArgs : public ofEventArgs {
public:
	int width = 0;   // framebuffer pixels
	int height = 0;
};

class ofEntryEventArgs : public ofEventArgs {
public:
	int state = 0;
};

class ofMessage : public ofEventArgs {
public:
	std::string message;
};

class ofDragInfo : public ofEventArgs {
public:
	std::vector<std::string> files;
	glm::vec2 position{0.0f, 0.0f};  // framebuffer pixels
};

// The fourteen events the toolkit's loop and window fire.
class ofCoreEvents {
public:
	ofEvent<ofEventArgs> setup;
	ofEvent<ofEventArgs> update;
	ofEvent<ofEventArgs> draw;
	ofEvent<ofEventArgs> exit;

	ofEvent<ofKeyEventArgs> keyPressed;
	ofEvent<ofKeyEventArgs> keyReleased;

	ofEvent<ofMouseEventArgs> mouseMoved;
	ofEvent<ofMouseEventArgs> mouseDragged;
	ofEvent<ofMouseEventArgs> mousePressed;
	ofEvent<ofMouseEventArgs> mouseReleased;

	ofEvent<ofEntryEventArgs> windowEntered;
	ofEvent<ofResizeEventArgs> windowResized;

	ofEvent<ofMessage> messageEvent;
	ofEvent<ofDragInfo> fileDragEvent;
};

// Created on first use and never destroyed, so listeners may still remove
// themselves while static objects are destroyed at exit.
ofCoreEvents& ofEvents();

void ofNotifySetup();
void ofNotifyUpdate();
void ofNotifyDraw();
void ofNotifyExit();
void ofNotifyKeyPressed(int key);
void ofNotifyKeyReleased(int key);
void ofNotifyMouseMoved(int x, int y);
void ofNotifyMouseDragged(int x, int y, int button);
void ofNotifyMousePressed(int x, int y, int button);
void ofNotifyMouseReleased(int x, int y, int button);
void ofNotifyWindowResized(int width, int height);
void ofNotifyDragEvent(ofDragInfo& info);
