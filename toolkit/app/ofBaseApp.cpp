/*
 * Turns each event record into the plain hook's arguments. The frame forms drop the record, the
 * key forms pass the key code and the resize form passes the width and height. The mouse forms
 * first store the position, then pass it on with the button. ofRunApp registers these listener
 * forms, so an override of a plain hook is reached through them.
 */
#include "app/ofBaseApp.h"

void ofBaseApp::setup(ofEventArgs&) { setup(); }
void ofBaseApp::update(ofEventArgs&) { update(); }
void ofBaseApp::draw(ofEventArgs&) { draw(); }
void ofBaseApp::exit(ofEventArgs&) { exit(); }

void ofBaseApp::windowResized(ofResizeEventArgs& resize) { windowResized(resize.width, resize.height); }
void ofBaseApp::keyPressed(ofKeyEventArgs& key) { keyPressed(key.key); }
void ofBaseApp::keyReleased(ofKeyEventArgs& key) { keyReleased(key.key); }

// Truncated toward zero: the window reports whole pixels, negative ones included.
void ofBaseApp::storeMousePosition(const ofMouseEventArgs& mouse) {
	mouseX = static_cast<int>(mouse.x);
	mouseY = static_cast<int>(mouse.y);
}

void ofBaseApp::mouseMoved(ofMouseEventArgs& mouse) {
	storeMousePosition(mouse);
	// The hook gets the stored, truncated values, so mouseX and mouseY already equal its arguments
	// while it runs.
	mouseMoved(mouseX, mouseY);
}

void ofBaseApp::mouseDragged(ofMouseEventArgs& mouse) {
	storeMousePosition(mouse);
	mouseDragged(mouseX, mouseY, mouse.button);
}

void ofBaseApp::mousePressed(ofMouseEventArgs& mouse) {
	storeMousePosition(mouse);
	mousePressed(mouseX, mouseY, mouse.button);
}

void ofBaseApp::mouseReleased(ofMouseEventArgs& mouse) {
	storeMousePosition(mouse);
	mouseReleased(mouseX, mouseY, mouse.button);
}

void ofBaseApp::windowEntry(ofEntryEventArgs& entry) { windowEntry(entry.state); }
// dragEvent takes its ofDragInfo by value, so the hook works on a copy of the record.
void ofBaseApp::dragged(ofDragInfo& drag) { dragEvent(drag); }
void ofBaseApp::messageReceived(ofMessage& message) { gotMessage(message); }
