// The real application in the real toolkit loop and window, for a fixed
// number of frames; prints one line of key=value figures (see frame_report.h).

#include "frame_report.h"
#include "ofApp.h"
#include "window/ofAppGLFWWindow.h"

namespace {

// Before the application's update (priority 100) and the camera's (200), so
// that a sample taken at frame n holds nothing of frame n.
constexpr int meterPriority = 0;

class LoopMeter {
public:
	explicit LoopMeter(FrameMeter& meter) : meter(meter) {}

	// ofGetFrameNum counts the frames drawn; at the next update the last of
	// them has been swapped.
	void update(ofEventArgs&) {
		if (!meter.atFrameStart(ofGetFrameNum())) ofGetWindowPtr()->setWindowShouldClose();
	}

private:
	FrameMeter& meter;
};

} // namespace

int main(int argc, char** argv) {
	const FrameOptions options = parseFrameOptions(argc, argv);
	FrameMeter meter(options);
	LoopMeter loopMeter(meter);

	ofSetupOpenGL(options.width, options.height, OF_WINDOW);
	ofAddListener(ofEvents().update, &loopMeter, &LoopMeter::update, meterPriority);
	// Value-initialised, as the program's own main makes it.
	ofRunApp(new ofApp());
	ofRemoveListener(ofEvents().update, &loopMeter, &LoopMeter::update, meterPriority);
	return meter.print() ? 0 : 1;
}
