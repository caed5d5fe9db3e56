#pragma once

#include "app/ofBaseSoundInput.h"
#include "app/ofBaseSoundOutput.h"
#include "events/ofEvents.h"

// The application base class. ofRunApp binds the listener forms (the
// overloads taking an event record) to the core events; each calls the plain
// hook, which an application overrides.
class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
	// Not noexcept: an application's members may withdraw listeners, which can throw.
	~ofBaseApp() noexcept(false) override {}

	virtual void setup() {}
	virtual void update() {}
	virtual void draw() {}
	virtual void exit() {}

	virtual void windowResized(int /*w*/, int /*h*/) {}
	virtual void keyPressed(int /*key*/) {}
	virtual void keyReleased(int /*key*/) {}
	virtual void mouseMoved(int /*x*/, int /*y*/) {}
	virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
	virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
	virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
	virtual void dragEvent(ofDragInfo /*dragInfo*/) {}
	virtual void gotMessage(ofMessage /*msg*/) {}
	virtual void windowEntry(int /*state*/) {}

	virtual void setup(ofEventArgs& args);
	virtual void update(ofEventArgs& args);
	virtual void draw(ofEventArgs& args);
	virtual void exit(ofEventArgs& args);
	virtual void windowResized(ofResizeEventArgs& resize);
	virtual void keyPressed(ofKeyEventArgs& key);
	virtual void keyReleased(ofKeyEventArgs& key);
	// The mouse forms store the position, truncated toward zero, before the hook.
	virtual void mouseMoved(ofMouseEventArgs& mouse);
	virtual void mouseDragged(ofMouseEventArgs& mouse);
	virtual void mousePressed(ofMouseEventArgs& mouse);
	virtual void mouseReleased(ofMouseEventArgs& mouse);
	virtual void windowEntry(ofEntryEventArgs& entry);
	virtual void dragged(ofDragInfo& drag);
	virtual void messageReceived(ofMessage& message);

	// The last mouse position an event reported, in framebuffer pixels. No
	// initialiser: an application created value-initialised reads (0, 0), and
	// ofRunApp sets both to 0 as it takes the object.
	int mouseX;
	int mouseY;

private:
	void storeMousePosition(const ofMouseEventArgs& mouse);
};

template <class Args>
using ofBaseAppListener = void (ofBaseApp::*)(Args&);

// The fourteen core events that an application listens to, each with its
// listener form, in the order ofRunApp registers them:
//   visit(name, event, listenerForm)
template <class Visit>
void ofForEachAppListener(Visit visit) {
	ofCoreEvents& e = ofEvents();
	visit("setup", e.setup, ofBaseAppListener<ofEventArgs>(&ofBaseApp::setup));
	visit("update", e.update, ofBaseAppListener<ofEventArgs>(&ofBaseApp::update));
	visit("draw", e.draw, ofBaseAppListener<ofEventArgs>(&ofBaseApp::draw));
	visit("exit", e.exit, ofBaseAppListener<ofEventArgs>(&ofBaseApp::exit));
	visit("keyPressed", e.keyPressed, ofBaseAppListener<ofKeyEventArgs>(&ofBaseApp::keyPressed));
	visit("keyReleased", e.keyReleased, ofBaseAppListener<ofKeyEventArgs>(&ofBaseApp::keyReleased));
	visit("mouseMoved", e.mouseMoved, ofBaseAppListener<ofMouseEventArgs>(&ofBaseApp::mouseMoved));
	visit("mouseDragged", e.mouseDragged, ofBaseAppListener<ofMouseEventArgs>(&ofBaseApp::mouseDragged));
	visit("mousePressed", e.mousePressed, ofBaseAppListener<ofMouseEventArgs>(&ofBaseApp::mousePressed));
	visit("mouseReleased", e.mouseReleased, ofBaseAppListener<ofMouseEventArgs>(&ofBaseApp::mouseReleased));
	visit("windowEntered", e.windowEntered, ofBaseAppListener<ofEntryEventArgs>(&ofBaseApp::windowEntry));
	visit("windowResized", e.windowResized, ofBaseAppListener<ofResizeEventArgs>(&ofBaseApp::windowResized));
	visit("messageEvent", e.messageEvent, ofBaseAppListener<ofMessage>(&ofBaseApp::messageReceived));
	visit("fileDragEvent", e.fileDragEvent, ofBaseAppListener<ofDragInfo>(&ofBaseApp::dragged));
}
