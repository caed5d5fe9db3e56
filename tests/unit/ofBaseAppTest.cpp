/*
 * Checks how the base application's record-taking forms of each hook unpack an event record and
 * hand it to the plain hook. A recording subclass overrides every plain hook and logs the hook's
 * name, its integer arguments and the stored mouse position at the moment of the call; it also
 * keeps the drop info, message text and audio buffer pointers it receives. Each test builds a
 * fresh app, calls a record form through the base class so that the base's forwarding code runs,
 * and then compares the log with what the record held.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ofBaseApp.h"
#include "events/ofEvents.h"

namespace {

// Records every plain hook with what it received and, for the mouse hooks,
// the stored mouse position at the moment of the call.
class RecordingApp : public ofBaseApp {
public:
	// One log entry per hook call; storedX and storedY show whether the base stored the mouse
	// position before it called the hook or after.
	struct Call {
		std::string hook;
		std::vector<int> args;
		int storedX = 0;
		int storedY = 0;
	};

	void setup() override { record("setup", {}); }
	void update() override { record("update", {}); }
	void draw() override { record("draw", {}); }
	void exit() override { record("exit", {}); }
	void windowResized(int w, int h) override { record("windowResized", {w, h}); }
	void keyPressed(int key) override { record("keyPressed", {key}); }
	void keyReleased(int key) override { record("keyReleased", {key}); }
	void mouseMoved(int x, int y) override { record("mouseMoved", {x, y}); }
	void mouseDragged(int x, int y, int button) override { record("mouseDragged", {x, y, button}); }
	void mousePressed(int x, int y, int button) override { record("mousePressed", {x, y, button}); }
	void mouseReleased(int x, int y, int button) override { record("mouseReleased", {x, y, button}); }
	void windowEntry(int state) override { record("windowEntry", {state}); }
	// The info arrives by value, and the test compares the kept copy with the caller's record
	// field by field.
	void dragEvent(ofDragInfo info) override {
		record("dragEvent", {});
		drops.push_back(info);
	}
	void gotMessage(ofMessage msg) override {
		record("gotMessage", {});
		messages.push_back(msg.message);
	}
	// Only the sizes go into args; the buffer pointer is kept separately so the test can check
	// that the caller's own pointer arrives, offsets included.
	void audioReceived(float* input, int bufferSize, int nChannels) override {
		record("audioReceived", {bufferSize, nChannels});
		audioBuffers.push_back(input);
	}
	void audioRequested(float* output, int bufferSize, int nChannels) override {
		record("audioRequested", {bufferSize, nChannels});
		audioBuffers.push_back(output);
	}

	std::vector<Call> calls;
	std::vector<ofDragInfo> drops;
	std::vector<std::string> messages;
	std::vector<float*> audioBuffers;

private:
	// Reads mouseX and mouseY when the hook runs, not when the test later inspects the app.
	void record(const char* hook, std::vector<int> args) { calls.push_back({hook, std::move(args), mouseX, mouseY}); }
};

// Value-initialised, as the application object is created.
std::unique_ptr<RecordingApp> makeApp() { return std::make_unique<RecordingApp>(); }

} // namespace

// The stored position comes from value-initialisation; no hook has run yet.
TEST(OfBaseApp, MousePositionStartsAtZero) {
	auto app = makeApp();
	EXPECT_EQ(app->mouseX, 0);
	EXPECT_EQ(app->mouseY, 0);
}

// Each frame form takes an ofEventArgs and calls the hook without arguments; the log order follows
// the call order.
TEST(OfBaseApp, FrameFormsCallTheirHooks) {
	auto app = makeApp();
	ofBaseApp& base = *app;
	ofEventArgs args;
	base.setup(args);
	base.update(args);
	base.draw(args);
	base.exit(args);
	ASSERT_EQ(app->calls.size(), 4u);
	EXPECT_EQ(app->calls[0].hook, "setup");
	EXPECT_EQ(app->calls[1].hook, "update");
	EXPECT_EQ(app->calls[2].hook, "draw");
	EXPECT_EQ(app->calls[3].hook, "exit");
}

// Each mouse form stores the position truncated toward zero (negative ones
// kept), then calls its hook with the stored position and, but for moved, the
// button.
TEST(OfBaseApp, MouseFormsStoreTruncatedPositionThenCallTheHook) {
	using Form = void (ofBaseApp::*)(ofMouseEventArgs&);
	struct FormCase {
		const char* hook;
		Form form;
		bool passesButton;
	};
	const FormCase forms[] = {
	    {"mouseMoved", &ofBaseApp::mouseMoved, false},
	    {"mouseDragged", &ofBaseApp::mouseDragged, true},
	    {"mousePressed", &ofBaseApp::mousePressed, true},
	    {"mouseReleased", &ofBaseApp::mouseReleased, true},
	};
	struct PositionCase {
		float x, y;
		int button;
		int expectedX, expectedY;
	};
	// Truncation goes toward zero, not down: -3.7 becomes -3 and -0.5 becomes 0, where flooring
	// would give -4 and -1; 12.9 becomes 12 and 1023.5 becomes 1023.
	const PositionCase positions[] = {
	    {300.0f, 200.0f, 0, 300, 200},  {12.9f, 7.99f, 1, 12, 7},    {-3.7f, -0.5f, 2, -3, 0},
	    {-250.0f, 1023.5f, 2, -250, 1023}, {0.0f, 0.0f, 0, 0, 0},
	};
	for (const FormCase& f : forms) {
		for (const PositionCase& p : positions) {
			SCOPED_TRACE(std::string(f.hook) + " at " + std::to_string(p.x) + ", " + std::to_string(p.y));
			auto app = makeApp();
			// Preset to values that match no expected position, so a form that did not store the
			// position would leave 77 and 88 behind and fail.
			app->mouseX = 77;
			app->mouseY = 88;
			ofMouseEventArgs args;
			args.x = p.x;
			args.y = p.y;
			args.button = p.button;
			(static_cast<ofBaseApp&>(*app).*f.form)(args);
			EXPECT_EQ(app->mouseX, p.expectedX);
			EXPECT_EQ(app->mouseY, p.expectedY);
			ASSERT_EQ(app->calls.size(), 1u);
			const RecordingApp::Call& call = app->calls[0];
			EXPECT_EQ(call.hook, f.hook);
			EXPECT_EQ(call.storedX, p.expectedX);
			EXPECT_EQ(call.storedY, p.expectedY);
			const std::vector<int> expectedArgs = f.passesButton ? std::vector<int>{p.expectedX, p.expectedY, p.button}
			                                                     : std::vector<int>{p.expectedX, p.expectedY};
			EXPECT_EQ(call.args, expectedArgs);
		}
	}
}

// Only the key code reaches the hook, whatever the record's type says.
TEST(OfBaseApp, KeyFormsPassTheKeyCode) {
	const int codes[] = {'m', 'M', OF_KEY_ESC, OF_KEY_LEFT_SHIFT, 0x263A};
	for (int code : codes) {
		auto app = makeApp();
		ofKeyEventArgs args;
		args.key = code;
		// The type is set to the opposite of the form being called, so only the form, never the
		// type, can pick the hook.
		args.type = ofKeyEventArgs::Released;
		// The qualified call reaches the base's record form past the hiding integer overload in
		// RecordingApp.
		app->ofBaseApp::keyPressed(args);
		args.type = ofKeyEventArgs::Pressed;
		app->ofBaseApp::keyReleased(args);
		ASSERT_EQ(app->calls.size(), 2u);
		EXPECT_EQ(app->calls[0].hook, "keyPressed");
		EXPECT_EQ(app->calls[0].args, std::vector<int>{code});
		EXPECT_EQ(app->calls[1].hook, "keyReleased");
		EXPECT_EQ(app->calls[1].args, std::vector<int>{code});
		// A key form must leave the stored mouse position alone.
		EXPECT_EQ(app->mouseX, 0);
	}
}

TEST(OfBaseApp, ResizeFormPassesWidthThenHeight) {
	auto app = makeApp();
	ofResizeEventArgs args;
	args.width = 1024;
	args.height = 768;
	app->ofBaseApp::windowResized(args);
	args.width = 2;
	args.height = 1;
	// The second pair, 2 and 1, is small and unequal, so swapping width and height would show up.
	app->ofBaseApp::windowResized(args);
	ASSERT_EQ(app->calls.size(), 2u);
	EXPECT_EQ(app->calls[0].hook, "windowResized");
	EXPECT_EQ(app->calls[0].args, (std::vector<int>{1024, 768}));
	EXPECT_EQ(app->calls[1].args, (std::vector<int>{2, 1}));
}

TEST(OfBaseApp, EntryFormPassesTheState) {
	auto app = makeApp();
	ofEntryEventArgs args;
	for (int state : {1, 0}) {
		args.state = state;
		app->ofBaseApp::windowEntry(args);
	}
	ASSERT_EQ(app->calls.size(), 2u);
	EXPECT_EQ(app->calls[0].hook, "windowEntry");
	EXPECT_EQ(app->calls[0].args, std::vector<int>{1});
	EXPECT_EQ(app->calls[1].args, std::vector<int>{0});
}

TEST(OfBaseApp, DragFormPassesACopyWithAllPaths) {
	auto app = makeApp();
	ofDragInfo drop;
	// The paths include one with a space and one with non-ASCII bytes, so a copy that split or
	// re-encoded them would not compare equal.
	drop.files = {"/tmp/one.txt", "/tmp/two words.png", "/home/user/\xc3\xa9t\xc3\xa9.jpg"};
	drop.position = {640.0f, 12.0f};
	app->dragged(drop);
	ASSERT_EQ(app->calls.size(), 1u);
	EXPECT_EQ(app->calls[0].hook, "dragEvent");
	ASSERT_EQ(app->drops.size(), 1u);
	EXPECT_EQ(app->drops[0].files, drop.files);
	EXPECT_EQ(app->drops[0].position, drop.position);
	// The record itself is left as it was.
	EXPECT_EQ(drop.files.size(), 3u);
	EXPECT_EQ(app->mouseX, 0);
	EXPECT_EQ(app->mouseY, 0);
}

TEST(OfBaseApp, MessageFormPassesACopyOfTheText) {
	auto app = makeApp();
	ofMessage message;
	message.message = "hello there";
	app->messageReceived(message);
	ASSERT_EQ(app->calls.size(), 1u);
	EXPECT_EQ(app->calls[0].hook, "gotMessage");
	EXPECT_EQ(app->messages, std::vector<std::string>{"hello there"});
	EXPECT_EQ(message.message, "hello there");
}

// The five-argument audio forms drop device and tick and chain down to
// audioReceived / audioRequested, whichever interface they are reached through.
TEST(OfBaseApp, AudioFormsChainToReceivedAndRequested) {
	auto app = makeApp();
	// Zeroed arrays whose addresses, with offsets, identify which buffer reached which hook.
	float in[8] = {};
	float out[8] = {};
	ofBaseSoundInput& input = *app;
	ofBaseSoundOutput& output = *app;
	// The five-argument and three-argument forms are both used, and both must end in the same hook
	// with only the size and channel count.
	input.audioIn(in, 4, 2, 7, 123456789ull);
	input.audioIn(in + 2, 3, 1);
	output.audioOut(out, 8, 1, 3, 42ull);
	output.audioOut(out + 1, 2, 2);
	ASSERT_EQ(app->calls.size(), 4u);
	EXPECT_EQ(app->calls[0].hook, "audioReceived");
	EXPECT_EQ(app->calls[0].args, (std::vector<int>{4, 2}));
	EXPECT_EQ(app->calls[1].hook, "audioReceived");
	EXPECT_EQ(app->calls[1].args, (std::vector<int>{3, 1}));
	EXPECT_EQ(app->calls[2].hook, "audioRequested");
	EXPECT_EQ(app->calls[2].args, (std::vector<int>{8, 1}));
	EXPECT_EQ(app->calls[3].hook, "audioRequested");
	EXPECT_EQ(app->calls[3].args, (std::vector<int>{2, 2}));
	EXPECT_EQ(app->audioBuffers, (std::vector<float*>{in, in + 2, out, out + 1}));
}

// Bound through the base class, a listener form reaches the object's own
// version of it, as ofRunApp binds them.
TEST(OfBaseApp, FormsBoundToAnEventDispatchVirtually) {
	// The subclass overrides the record form, counts the call and forwards it to the base; the
	// using-declaration keeps the integer mouseMoved visible, since the override would otherwise
	// hide it.
	class OwnForm : public RecordingApp {
	public:
		void mouseMoved(ofMouseEventArgs& mouse) override {
			ownFormCalls++;
			ofBaseApp::mouseMoved(mouse);
		}
		using RecordingApp::mouseMoved;
		int ownFormCalls = 0;
	};
	auto app = std::make_unique<OwnForm>();
	ofEvent<ofMouseEventArgs> moved;
	// Registered with the base-class member pointer at priority 100; when the event fires, virtual
	// dispatch reaches OwnForm's override, not the base form directly.
	ofAddListener(moved, static_cast<ofBaseApp*>(app.get()),
	              static_cast<void (ofBaseApp::*)(ofMouseEventArgs&)>(&ofBaseApp::mouseMoved), 100);
	ofMouseEventArgs args;
	args.x = 5.5f;
	args.y = -6.5f;
	ofNotifyEvent(moved, args);
	EXPECT_EQ(app->ownFormCalls, 1);
	ASSERT_EQ(app->calls.size(), 1u);
	// 5.5 becomes 5 and -6.5 becomes -6, so the base form still truncated toward zero after the
	// override forwarded the record.
	EXPECT_EQ(app->calls[0].args, (std::vector<int>{5, -6}));
}
