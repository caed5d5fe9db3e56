// The run loop, in-process, on a window without a display or an OpenGL
// context: what the application's hooks count on from ofSetupOpenGL,
// ofRunApp and ofExitCallback.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "3d/ofEasyCam.h"
#include "app/ofAppRunner.h"
#include "gl/ofGraphics.h"
#include "scriptedClock.h"
#include "window/ofAppNoWindow.h"

extern ofPtr<ofBaseApp> OFSAptr;

namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives into a journal, as "<tag> <hook>".
class RecordingApp : public ofBaseApp {
public:
	RecordingApp(std::string tag, Journal& journal) : tag(std::move(tag)), journal(journal) {}

	void setup() override { note("setup"); }
	void update() override { note("update"); }
	void draw() override { note("draw"); }
	void exit() override { note("exit"); }
	void windowResized(int, int) override { note("windowResized"); }
	void keyPressed(int) override { note("keyPressed"); }
	void keyReleased(int) override { note("keyReleased"); }
	void mouseMoved(int, int) override { note("mouseMoved"); }
	void mouseDragged(int, int, int) override { note("mouseDragged"); }
	void mousePressed(int, int, int) override { note("mousePressed"); }
	void mouseReleased(int, int, int) override { note("mouseReleased"); }
	void dragEvent(ofDragInfo) override { note("dragEvent"); }
	void gotMessage(ofMessage) override { note("gotMessage"); }
	void windowEntry(int) override { note("windowEntry"); }

protected:
	void note(const std::string& what) { journal.push_back(tag + " " + what); }

	std::string tag;
	Journal& journal;
};

// Fires each of the input and window events once, as a window's poll would.
void fireEveryInputEvent() {
	ofNotifyKeyPressed('a');
	ofNotifyKeyReleased('a');
	ofNotifyMouseMoved(1, 2);
	ofNotifyMouseDragged(3, 4, OF_MOUSE_BUTTON_LEFT);
	ofNotifyMousePressed(3, 4, OF_MOUSE_BUTTON_LEFT);
	ofNotifyMouseReleased(3, 4, OF_MOUSE_BUTTON_LEFT);
	ofEntryEventArgs entry;
	ofNotifyEvent(ofEvents().windowEntered, entry);
	ofNotifyWindowResized(640, 480);
	ofMessage message;
	ofNotifyEvent(ofEvents().messageEvent, message);
	ofDragInfo drop;
	ofNotifyDragEvent(drop);
}

bool anyAppListenerLeft() {
	bool left = false;
	ofForEachAppListener([&left](const char*, auto& event, auto) { left = left || event.hasDelegates(); });
	return left;
}

const int terminationSignals[] = {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT};

// Each test runs the loop on a fresh window and leaves the process as it
// found it: no application, no listener, the working directory and the
// signal dispositions of before.
class OfAppRunner : public ::testing::Test {
protected:
	void SetUp() override {
		for (int i = 0; i < 5; ++i) sigaction(terminationSignals[i], nullptr, &savedActions[i]);
		char buffer[PATH_MAX];
		if (getcwd(buffer, sizeof buffer)) savedDirectory = buffer;
	}

	void TearDown() override {
		ofExitCallback();
		OFSAptr.reset();
		EXPECT_FALSE(anyAppListenerLeft());
		for (int i = 0; i < 5; ++i) sigaction(terminationSignals[i], &savedActions[i], nullptr);
		if (!savedDirectory.empty()) {
			EXPECT_EQ(chdir(savedDirectory.c_str()), 0);
		}
	}

	// Sets up a window without a display that runs `frames` frames.
	std::shared_ptr<ofAppNoWindow> openWindow(uint64_t frames) {
		auto window = std::make_shared<ofAppNoWindow>(frames);
		ofSetupOpenGL(window, 1024, 768, OF_WINDOW);
		return window;
	}

	Journal journal;

private:
	struct sigaction savedActions[5] {};
	std::string savedDirectory;
};

TEST_F(OfAppRunner, AWindowWithoutGLContextGetsNoRenderer) {
	ASSERT_FALSE(ofGetCurrentRenderer());
	auto window = openWindow(2);
	EXPECT_FALSE(ofGetCurrentRenderer());
	EXPECT_EQ(ofGetWindowPtr(), window.get());
	EXPECT_EQ(ofGetWidth(), 1024);
	EXPECT_EQ(ofGetHeight(), 768);
	ofRunApp(new RecordingApp("app", journal));
	EXPECT_FALSE(ofGetCurrentRenderer());
	EXPECT_EQ(window->getSwapCount(), 2u);
	EXPECT_FALSE(window->isOpen()) << "ofRunApp closes the window when the loop ends";
}

// The signal handlers are in place once ofSetupOpenGL has opened the window,
// before ofRunApp: a signal during start-up is recorded, not left to its default.
TEST_F(OfAppRunner, SignalHandlersAreInstalledWhenTheWindowIsSetUp) {
	for (int signal : terminationSignals) {
		struct sigaction reset {};
		reset.sa_handler = SIG_DFL;
		sigaction(signal, &reset, nullptr);
	}
	openWindow(1);
	for (int signal : terminationSignals) {
		SCOPED_TRACE(signal);
		struct sigaction now {};
		sigaction(signal, nullptr, &now);
		EXPECT_NE(now.sa_handler, SIG_DFL);
		EXPECT_NE(now.sa_handler, SIG_IGN);
	}
}

class SetupProbe : public RecordingApp {
public:
	using RecordingApp::RecordingApp;
	void setup() override {
		RecordingApp::setup();
		elapsedMicros = ofGetElapsedTimeMicros();
		frameAtSetup = ofGetFrameNum();
		char buffer[PATH_MAX];
		directory = getcwd(buffer, sizeof buffer) ? buffer : "";
		window = ofGetWindowPtr();
		inputCallbacks = window && static_cast<ofAppNoWindow*>(window)->hasInputCallbacks();
	}
	uint64_t elapsedMicros = 1;
	uint64_t frameAtSetup = 1;
	std::string directory;
	ofAppBaseWindow* window = nullptr;
	bool inputCallbacks = false;
};

std::string executableDirectory() {
	char path[PATH_MAX];
	ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
	if (n <= 0) return "";
	std::string exe(path, static_cast<std::size_t>(n));
	return exe.substr(0, exe.rfind('/'));
}

// Setup runs once, before the first update, with the clock just started, the
// working directory set to the executable's and the window's input wired.
TEST_F(OfAppRunner, SetupRunsOnceFirstWithTheClockJustStartedInTheExecutablesDirectory) {
	ScriptedClock clock;
	clock.advance(5'000'000);
	ASSERT_EQ(chdir("/"), 0);
	openWindow(3);
	auto* app = new SetupProbe("app", journal);
	ofRunApp(app);

	EXPECT_EQ(app->elapsedMicros, 0u);
	EXPECT_EQ(app->frameAtSetup, 0u);
	EXPECT_EQ(app->directory, executableDirectory());
	EXPECT_TRUE(app->inputCallbacks);
	EXPECT_EQ(journal, (Journal{"app setup", "app update", "app draw", "app update", "app draw", "app update",
	                            "app draw"}));
}

// Stands for the camera: listens to update after the application.
struct AfterAppListener {
	AfterAppListener(Journal& journal) : journal(journal) {
		ofAddListener(ofEvents().update, this, &AfterAppListener::update, OF_EVENT_ORDER_AFTER_APP);
	}
	~AfterAppListener() {
		ofRemoveListener(ofEvents().update, this, &AfterAppListener::update, OF_EVENT_ORDER_AFTER_APP);
	}
	void update(ofEventArgs&) {
		journal.push_back("after-app update");
		++updates;
	}
	Journal& journal;
	int updates = 0;
};

class FrameProbe : public RecordingApp {
public:
	FrameProbe(Journal& journal, const AfterAppListener& afterApp, const ofAppNoWindow& window)
	    : RecordingApp("app", journal), afterApp(afterApp), window(window) {}
	void update() override {
		note("update sees after-app at " + std::to_string(afterApp.updates) + ", frame " +
		     std::to_string(ofGetFrameNum()));
	}
	void draw() override {
		note("draw, frame " + std::to_string(ofGetFrameNum()) + ", swaps " + std::to_string(window.getSwapCount()));
	}
	void keyPressed(int key) override { note("keyPressed " + std::to_string(key)); }
	const AfterAppListener& afterApp;
	const ofAppNoWindow& window;
};

// Each frame: update (the application's, then the listener at 200), draw, the
// frame counter, the swap, the poll with its input callbacks. So each update
// sees the listener at 200 as the previous frame left it.
TEST_F(OfAppRunner, EachFrameRunsUpdateThenDrawThenCountsSwapsAndPolls) {
	AfterAppListener afterApp(journal);
	auto window = openWindow(3);
	window->setPollCallback([this, &window](uint64_t poll) {
		journal.push_back("poll " + std::to_string(poll) + ", frame " + std::to_string(ofGetFrameNum()) +
		                  ", swaps " + std::to_string(window->getSwapCount()));
		ofNotifyKeyPressed('k');
	});
	ofRunApp(new FrameProbe(journal, afterApp, *window));

	EXPECT_EQ(journal, (Journal{
	                       "app setup",
	                       "app update sees after-app at 0, frame 0",
	                       "after-app update",
	                       "app draw, frame 0, swaps 0",
	                       "poll 0, frame 1, swaps 1",
	                       "app keyPressed 107",
	                       "app update sees after-app at 1, frame 1",
	                       "after-app update",
	                       "app draw, frame 1, swaps 1",
	                       "poll 1, frame 2, swaps 2",
	                       "app keyPressed 107",
	                       "app update sees after-app at 2, frame 2",
	                       "after-app update",
	                       "app draw, frame 2, swaps 2",
	                       "poll 2, frame 3, swaps 3",
	                       "app keyPressed 107",
	                   }));
}

// The window asked to close during a frame's poll ends the loop after that frame.
TEST_F(OfAppRunner, AskingToCloseInAPollEndsTheLoopAfterThatFrame) {
	auto window = openWindow(100);
	window->setPollCallback([](uint64_t poll) {
		if (poll == 1) ofGetWindowPtr()->setWindowShouldClose();
	});
	ofRunApp(new RecordingApp("app", journal));
	EXPECT_EQ(window->getSwapCount(), 2u);
	EXPECT_EQ(ofGetFrameNum(), 2u);
}

// The application's fourteen listeners stand at priority 100: between
// listeners at 99 and 101 of every core event, whichever was added first.
TEST_F(OfAppRunner, TheApplicationsFourteenListenersRunAtPriority100) {
	RecordingApp beforeApp("99", journal);
	RecordingApp afterApp("101", journal);
	ofBaseApp* before = &beforeApp;
	ofBaseApp* after = &afterApp;
	ofForEachAppListener([&](const char*, auto& event, auto listener) {
		ofAddListener(event, after, listener, OF_EVENT_ORDER_APP + 1);
		ofAddListener(event, before, listener, OF_EVENT_ORDER_APP - 1);
	});
	auto window = openWindow(1);
	window->setPollCallback([](uint64_t) { fireEveryInputEvent(); });
	ofRunApp(new RecordingApp("100", journal));
	ofExitCallback();
	ofForEachAppListener([&](const char*, auto& event, auto listener) {
		ofRemoveListener(event, after, listener, OF_EVENT_ORDER_APP + 1);
		ofRemoveListener(event, before, listener, OF_EVENT_ORDER_APP - 1);
	});

	Journal expected;
	for (const char* hook : {"setup", "update", "draw", "keyPressed", "keyReleased", "mouseMoved", "mouseDragged",
	                         "mousePressed", "mouseReleased", "windowEntry", "windowResized", "gotMessage",
	                         "dragEvent", "exit"}) {
		for (const char* tag : {"99", "100", "101"}) expected.push_back(std::string(tag) + " " + hook);
	}
	EXPECT_EQ(journal, expected);
}

// ofExitCallback fires the exit event once and withdraws the fourteen
// listeners; a second call does nothing.
TEST_F(OfAppRunner, TheExitHandlerFiresExitOnceAndWithdrawsTheListeners) {
	openWindow(1);
	ofRunApp(new RecordingApp("app", journal));
	EXPECT_TRUE(anyAppListenerLeft());
	journal.clear();

	ofExitCallback();
	EXPECT_EQ(journal, Journal{"app exit"});
	EXPECT_FALSE(anyAppListenerLeft());
	fireEveryInputEvent();
	ofNotifyUpdate();
	ofExitCallback();
	EXPECT_EQ(journal, Journal{"app exit"}) << "no hook reaches the application after the exit handler";
}

class CameraApp : public RecordingApp {
public:
	using RecordingApp::RecordingApp;
	~CameraApp() override { note("destroyed"); }
	ofEasyCam camera;
};

// The application lives until OFSAptr is released, after the exit handler;
// releasing it deletes the application, whose camera withdraws its listener.
TEST_F(OfAppRunner, ReleasingOFSAptrDeletesTheApplicationAndItsCameraWithdraws) {
	openWindow(2);
	ofRunApp(new CameraApp("app", journal));
	ofExitCallback();
	EXPECT_EQ(journal.back(), "app exit");
	EXPECT_TRUE(ofEvents().update.hasDelegates()) << "the camera's listener stays until the application goes";
	EXPECT_EQ(OFSAptr.use_count(), 1);

	OFSAptr.reset();
	EXPECT_EQ(journal.back(), "app destroyed");
	EXPECT_FALSE(ofEvents().update.hasDelegates());
}

// A window that reports its destruction on standard error, where the child of
// a death test can say it while the process exits.
class ReportingWindow : public ofAppNoWindow {
public:
	using ofAppNoWindow::ofAppNoWindow;
	~ReportingWindow() override { std::fputs("window destroyed\n", stderr); }
};

class ReportingApp : public ofBaseApp {
public:
	~ReportingApp() override { std::fputs("application destroyed\n", stderr); }
	void exit() override { std::fputs("exit event\n", stderr); }
};

// At process exit: the exit handler, then the window, then the application.
TEST_F(OfAppRunner, AtExitTheHandlerRunsThenTheWindowThenTheApplicationGo) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
	    {
		    ofSetupOpenGL(std::make_shared<ReportingWindow>(2), 1024, 768, OF_WINDOW);
		    ofRunApp(new ReportingApp());
		    std::exit(0);
	    },
	    ::testing::ExitedWithCode(0), "^exit event\nwindow destroyed\napplication destroyed\n$");
}

// Several runs in one process: each starts with its own frame counter and its
// own exit handler, and a run whose exit handler never ran does not leave its
// application's listeners behind.
TEST_F(OfAppRunner, RunsAgainInTheSameProcess) {
	openWindow(2);
	ofRunApp(new RecordingApp("first", journal));
	EXPECT_EQ(ofGetFrameNum(), 2u);

	openWindow(3);
	ofRunApp(new RecordingApp("second", journal));
	EXPECT_EQ(ofGetFrameNum(), 3u);
	ofExitCallback();

	openWindow(1);
	ofRunApp(new RecordingApp("third", journal));
	ofExitCallback();

	EXPECT_EQ(journal, (Journal{"first setup", "first update", "first draw", "first update", "first draw",
	                            "second setup", "second update", "second draw", "second update", "second draw",
	                            "second update", "second draw", "second exit", "third setup", "third update",
	                            "third draw", "third exit"}));
}

} // namespace
