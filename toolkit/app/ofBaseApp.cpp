#include "app/ofBaseApp.h"

void ofBaseApp::setup(ofEventArgs&) { setup(); }
void ofBaseApp::update(ofEventArgs&) { update(); }
void ofBaseApp::draw(ofEventArgs&) { draw(); }
void ofBaseApp::exit(ofEventArgs&) { exit(); }

void ofBaseApp::windowResized(ofResizeEventArgs& resize) { windowResized(resize.width, resize.height); }
void ofBaseApp::keyPressed(ofKeyEventArgs& key) { keyPressed(key.key); }
void ofBaseApp::keyReleased(ofKeyEventArgs& key) { keyReleased(key.key); }

void ofBaseApp::mouseMoved(ofMouseEventArgs& mouse) {
	mouseX = static_cast<int>(mouse.x);
	mouseY = static_cast<int>(mouse.y);
	mouseMoved(mouseX, mouseY);
}

void ofBaseApp::mouseDragged(ofMouseEventArgs& mouse) {
	mouseX = static_cast<int>(mouse.x);
	mouseY = static_cast<int>(mouse.y);
	mouseDragged(mouseX, mouseY, mouse.button);
}

void ofBaseApp::mousePressed(ofMouseEventArgs& mouse) {
	mouseX = static_cast<int>(mouse.x);
	mouseY = static_cast<int>(mouse.y);
	mousePressed(mouseX, mouseY, mouse.button);
}

void ofBaseApp::mouseReleased(ofMouseEventArgs& mouse) {
	mouseX = static_cast<int>(mouse.x);
	mouseY = static_cast<int>(mouse.y);
	mouseReleased(mouseX, mouseY, mouse.button);
}

void ofBaseApp::windowEntry(ofEntryEventArgs& entry) { windowEntry(entry.state); }
void ofBaseApp::dragged(ofDragInfo& drag) { dragEvent(drag); }
void ofBaseApp::messageReceived(ofMessage& message) { gotMessage(message); }
