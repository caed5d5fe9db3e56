#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "events/ofEvent.h"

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
