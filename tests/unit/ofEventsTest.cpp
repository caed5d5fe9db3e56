/*
 * Tests the shared core events returned by ofEvents() and the ofNotify functions that fire them.
 * Recorder hooks one handler onto each of twelve core events when built and unhooks them when
 * destroyed, so each test makes its own Recorder on the stack, calls the notify functions and then
 * inspects what was recorded. Every handler pushes a copy of the record it gets into a vector,
 * which keeps the order of the calls. The checks cover that ofEvents() is one object, the order of
 * the frame events, and the fields of key, mouse, resize and drop records.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/ofEvents.h"

namespace {

// Keeps copies of the records the core events deliver, and withdraws itself
// at the end of the test so the next test starts from empty events.
struct Recorder {
	// Every registration uses priority 100, and the destructor must remove with that same
	// priority, because a removal whose receiver, handler or priority differs leaves the
	// registration in place.
	Recorder() {
		ofCoreEvents& e = ofEvents();
		ofAddListener(e.setup, this, &Recorder::onSetup, 100);
		ofAddListener(e.update, this, &Recorder::onUpdate, 100);
		ofAddListener(e.draw, this, &Recorder::onDraw, 100);
		ofAddListener(e.exit, this, &Recorder::onExit, 100);
		ofAddListener(e.keyPressed, this, &Recorder::onKey, 100);
		ofAddListener(e.keyReleased, this, &Recorder::onKey, 100);
		ofAddListener(e.mouseMoved, this, &Recorder::onMouse, 100);
		ofAddListener(e.mouseDragged, this, &Recorder::onMouse, 100);
		ofAddListener(e.mousePressed, this, &Recorder::onMouse, 100);
		ofAddListener(e.mouseReleased, this, &Recorder::onMouse, 100);
		ofAddListener(e.windowResized, this, &Recorder::onResize, 100);
		ofAddListener(e.fileDragEvent, this, &Recorder::onDrag, 100);
	}
	// The order of removal does not matter, as each removal only takes the registration that
	// matches it.
	~Recorder() {
		ofCoreEvents& e = ofEvents();
		ofRemoveListener(e.setup, this, &Recorder::onSetup, 100);
		ofRemoveListener(e.update, this, &Recorder::onUpdate, 100);
		ofRemoveListener(e.draw, this, &Recorder::onDraw, 100);
		ofRemoveListener(e.exit, this, &Recorder::onExit, 100);
		ofRemoveListener(e.keyPressed, this, &Recorder::onKey, 100);
		ofRemoveListener(e.keyReleased, this, &Recorder::onKey, 100);
		ofRemoveListener(e.mouseMoved, this, &Recorder::onMouse, 100);
		ofRemoveListener(e.mouseDragged, this, &Recorder::onMouse, 100);
		ofRemoveListener(e.mousePressed, this, &Recorder::onMouse, 100);
		ofRemoveListener(e.mouseReleased, this, &Recorder::onMouse, 100);
		ofRemoveListener(e.windowResized, this, &Recorder::onResize, 100);
		ofRemoveListener(e.fileDragEvent, this, &Recorder::onDrag, 100);
	}

	void onSetup(ofEventArgs&) { frames.push_back("setup"); }
	void onUpdate(ofEventArgs&) { frames.push_back("update"); }
	void onDraw(ofEventArgs&) { frames.push_back("draw"); }
	void onExit(ofEventArgs&) { frames.push_back("exit"); }
	// One handler serves both key events and one serves all four mouse events, so the records are
	// told apart only by their type field.
	void onKey(ofKeyEventArgs& args) { keys.push_back(args); }
	void onMouse(ofMouseEventArgs& args) { mice.push_back(args); }
	void onResize(ofResizeEventArgs& args) { resizes.push_back(args); }
	void onDrag(ofDragInfo& args) { drags.push_back(args); }

	std::vector<std::string> frames;
	std::vector<ofKeyEventArgs> keys;
	std::vector<ofMouseEventArgs> mice;
	std::vector<ofResizeEventArgs> resizes;
	std::vector<ofDragInfo> drags;
};

} // namespace

// Besides the object's address, a member's address must stay the same, which is what lets a
// listener added through one call be fired through another.
TEST(OfEvents, SameObjectOnEveryCall) {
	ofCoreEvents* first = &ofEvents();
	EXPECT_EQ(&ofEvents(), first);
	EXPECT_EQ(&ofEvents().update, &first->update);
}

// update is fired twice to show that each call adds its own entry rather than being merged with
// the earlier one.
TEST(OfEvents, FrameEventsReachTheirOwnListeners) {
	Recorder recorder;
	ofNotifySetup();
	ofNotifyUpdate();
	ofNotifyDraw();
	ofNotifyUpdate();
	ofNotifyExit();
	EXPECT_EQ(recorder.frames, (std::vector<std::string>{"setup", "update", "draw", "update", "exit"}));
}

TEST(OfEvents, KeyRecordsCarryTypeAndCode) {
	Recorder recorder;
	ofNotifyKeyPressed('m');
	ofNotifyKeyReleased('M');
	ofNotifyKeyPressed(OF_KEY_ESC);
	ASSERT_EQ(recorder.keys.size(), 3u);
	EXPECT_EQ(recorder.keys[0].type, ofKeyEventArgs::Pressed);
	EXPECT_EQ(recorder.keys[0].key, 'm');
	EXPECT_EQ(recorder.keys[1].type, ofKeyEventArgs::Released);
	EXPECT_EQ(recorder.keys[1].key, 'M');
	EXPECT_EQ(recorder.keys[2].type, ofKeyEventArgs::Pressed);
	EXPECT_EQ(recorder.keys[2].key, 27);
}

// Integer positions, negative ones included, arrive as the same floats.
TEST(OfEvents, MouseRecordsCarryTypePositionAndButton) {
	Recorder recorder;
	ofNotifyMouseMoved(300, 200);
	ofNotifyMouseDragged(-12, -1, OF_MOUSE_BUTTON_RIGHT);
	ofNotifyMousePressed(0, 0, OF_MOUSE_BUTTON_MIDDLE);
	ofNotifyMouseReleased(1023, 767, OF_MOUSE_BUTTON_LEFT);
	struct Expected {
		ofMouseEventArgs::Type type;
		float x, y;
		int button;
	};
	// ofNotifyMouseMoved takes no button, so the moved record is expected to carry button 0.
	const Expected expected[] = {
	    {ofMouseEventArgs::Moved, 300.0f, 200.0f, 0},
	    {ofMouseEventArgs::Dragged, -12.0f, -1.0f, OF_MOUSE_BUTTON_RIGHT},
	    {ofMouseEventArgs::Pressed, 0.0f, 0.0f, OF_MOUSE_BUTTON_MIDDLE},
	    {ofMouseEventArgs::Released, 1023.0f, 767.0f, OF_MOUSE_BUTTON_LEFT},
	};
	ASSERT_EQ(recorder.mice.size(), 4u);
	// The fixed bound of 4 is only reached after the ASSERT above has confirmed four records.
	for (int i = 0; i < 4; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(recorder.mice[i].type, expected[i].type);
		EXPECT_EQ(recorder.mice[i].x, expected[i].x);
		EXPECT_EQ(recorder.mice[i].y, expected[i].y);
		EXPECT_EQ(recorder.mice[i].button, expected[i].button);
	}
}

TEST(OfEvents, ResizeAndDropRecords) {
	Recorder recorder;
	ofNotifyWindowResized(800, 600);
	// The path with a space and the two coordinates are compared after delivery, so both the file
	// list and the position must survive the copy into the record.
	ofDragInfo drop;
	drop.files = {"/tmp/a b.txt", "/home/u/c.png"};
	drop.position = {12.0f, 34.0f};
	ofNotifyDragEvent(drop);
	ASSERT_EQ(recorder.resizes.size(), 1u);
	EXPECT_EQ(recorder.resizes[0].width, 800);
	EXPECT_EQ(recorder.resizes[0].height, 600);
	ASSERT_EQ(recorder.drags.size(), 1u);
	EXPECT_EQ(recorder.drags[0].files, drop.files);
	EXPECT_EQ(recorder.drags[0].position, drop.position);
}
