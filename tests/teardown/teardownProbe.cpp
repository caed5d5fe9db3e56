// The real application, with a few hooks that report its life on standard
// output, so that a test can check what runs, how often and in which order
// when the program ends in different ways. The mode is the first argument:
//   close         the window is asked to close in frame 3
//   before-setup  SIGTERM arrives after the handlers are installed, before setup
//   during-frame  SIGTERM arrives in the middle of frame 3
//   burst         four different termination signals arrive in frame 3
//   abort         the program aborts in frame 3
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ofApp.h"
#include "window/ofAppGLFWWindow.h"

namespace {

std::string mode;
bool signalRaised = false;

// write(2) rather than streams: some of these lines are written while the
// process's static objects are being destroyed.
void say(const char* line) {
	ssize_t ignored = write(STDOUT_FILENO, line, std::strlen(line));
	ignored = write(STDOUT_FILENO, "\n", 1);
	(void)ignored;
}

class ProbeApp : public ofApp {
public:
	~ProbeApp() override { say(setupRan ? "destroyed after setup" : "destroyed without setup"); }

	void setup() override {
		say("setup");
		setupRan = true;
		ofApp::setup();
	}

	void update() override {
		if (signalRaised) say("update after signal");
		ofApp::update();
		if (++frame != 3) return;
		if (mode == "close") {
			ofGetWindowPtr()->setWindowShouldClose();
		} else if (mode == "during-frame") {
			std::raise(SIGTERM);
			signalRaised = true;
		} else if (mode == "burst") {
			for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::raise(signal);
			signalRaised = true;
		} else if (mode == "abort") {
			std::abort();
		}
	}

	void draw() override {
		ofApp::draw();
		if (signalRaised) say("drew after signal");
	}

	void exit() override { say("exit"); }

private:
	bool setupRan = false;
	int frame = 0;
};

// The clock is read once when it is installed and once more when ofRunApp
// starts it, after installing the signal handlers and before setup.
uint64_t clockRaisingOnSecondRead() {
	static int reads = 0;
	if (++reads == 2) std::raise(SIGTERM);
	return 0;
}

template <class Args>
void reportRegistrations(const char* name, ofEvent<Args>& event) {
	if (event.hasDelegates()) {
		std::string line = std::string("still registered: ") + name;
		say(line.c_str());
	}
}

// Runs after every static object of the program has been destroyed.
__attribute__((destructor)) void reportLeftoverRegistrations() {
	ofForEachAppListener([](const char* name, auto& event, auto) { reportRegistrations(name, event); });
	say("end");
}

} // namespace

int main(int argc, char** argv) {
	mode = argc > 1 ? argv[1] : "close";
	ofSetupOpenGL(1024, 768, OF_WINDOW);
	if (mode == "before-setup") ofSetClockSource(clockRaisingOnSecondRead);
	ofRunApp(new ProbeApp());
	say("main returned");
	return 0;
}
