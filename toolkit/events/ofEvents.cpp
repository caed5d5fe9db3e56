/*
 * Builds the record for each core event and notifies it on the calling thread through
 * ofNotifyEvent, with no sender. Each record is a fresh local for that call, so a listener's
 * changes never reach a later notification. The frame events carry a default-constructed record.
 */
#include "events/ofEvents.h"

ofCoreEvents& ofEvents() {
	// Allocated on first use and never deleted, so the events outlive all static objects. The exit
	// handler run from atexit and the destructors of statics can therefore still withdraw
	// listeners.
	static ofCoreEvents* events = new ofCoreEvents;
	return *events;
}

namespace {

void notifyFrameEvent(ofEvent<ofEventArgs>& event) {
	ofEventArgs args;
	ofNotifyEvent(event, args);
}

void notifyKey(ofEvent<ofKeyEventArgs>& event, ofKeyEventArgs::Type type, int key) {
	ofKeyEventArgs args;
	args.type = type;
	args.key = key;
	ofNotifyEvent(event, args);
}

void notifyMouse(ofEvent<ofMouseEventArgs>& event, ofMouseEventArgs::Type type, int x, int y, int button) {
	ofMouseEventArgs args;
	args.type = type;
	// Whole pixel values become floats here; ofBaseApp's mouse forms truncate them back to ints.
	args.x = static_cast<float>(x);
	args.y = static_cast<float>(y);
	args.button = button;
	ofNotifyEvent(event, args);
}

} // namespace

void ofNotifySetup() { notifyFrameEvent(ofEvents().setup); }
void ofNotifyUpdate() { notifyFrameEvent(ofEvents().update); }
void ofNotifyDraw() { notifyFrameEvent(ofEvents().draw); }
void ofNotifyExit() { notifyFrameEvent(ofEvents().exit); }

void ofNotifyKeyPressed(int key) { notifyKey(ofEvents().keyPressed, ofKeyEventArgs::Pressed, key); }
void ofNotifyKeyReleased(int key) { notifyKey(ofEvents().keyReleased, ofKeyEventArgs::Released, key); }

// A move always carries button 0.
void ofNotifyMouseMoved(int x, int y) { notifyMouse(ofEvents().mouseMoved, ofMouseEventArgs::Moved, x, y, 0); }
void ofNotifyMouseDragged(int x, int y, int button) {
	notifyMouse(ofEvents().mouseDragged, ofMouseEventArgs::Dragged, x, y, button);
}
void ofNotifyMousePressed(int x, int y, int button) {
	notifyMouse(ofEvents().mousePressed, ofMouseEventArgs::Pressed, x, y, button);
}
void ofNotifyMouseReleased(int x, int y, int button) {
	notifyMouse(ofEvents().mouseReleased, ofMouseEventArgs::Released, x, y, button);
}

void ofNotifyWindowResized(int width, int height) {
	ofResizeEventArgs args;
	args.width = width;
	args.height = height;
	ofNotifyEvent(ofEvents().windowResized, args);
}

// The caller's record is passed by reference, not copied, so listeners see the caller's own
// ofDragInfo and can change it.
void ofNotifyDragEvent(ofDragInfo& info) { ofNotifyEvent(ofEvents().fileDragEvent, info); }
