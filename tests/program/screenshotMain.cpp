// Runs the program on an Xvfb server of its own with Mesa's software OpenGL,
// lets it draw `frames` frames (the trail grows by one frame's points each),
// saves its window as a PNG and ends it with Escape.
//
//   nodescene_screenshot OUTPUT.png [FRAMES]

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "ProgramSession.h"

int main(int argc, char** argv) {
	using namespace std::chrono_literals;
	if (argc < 2 || argc > 3) {
		std::fprintf(stderr, "usage: %s OUTPUT.png [FRAMES]\n", argv[0]);
		return 2;
	}
	const int frames = argc == 3 ? std::atoi(argv[2]) : 120;
	if (frames <= 0) {
		std::fprintf(stderr, "%s: FRAMES must be a positive count\n", argv[0]);
		return 2;
	}
	try {
		testsupport::ProgramSession session;
		if (!session.launch(NODESCENE_PROGRAM, 10s)) {
			std::fprintf(stderr, "%s: %s\n", argv[0], session.failure().c_str());
			return 1;
		}
		testsupport::XClient& x = session.x();
		// One second per frame at the most, for a slow machine.
		if (!x.waitForFrames(session.window(), frames, std::chrono::seconds(frames))) {
			std::fprintf(stderr, "%s: the program drew fewer than %d frames\n", argv[0], frames);
			return 1;
		}
		const testsupport::RgbImage picture = x.grab(session.window());
		std::string error;
		if (picture.empty() || !picture.savePng(argv[1], &error)) {
			std::fprintf(stderr, "%s: couldn't save the picture: %s\n", argv[0], error.c_str());
			return 1;
		}
		x.focus(session.window());
		x.typeKey(XK_Escape);
		if (!session.process().wait(3s).exitedWith(0)) {
			std::fprintf(stderr, "%s: the program did not end with status 0 on Escape\n", argv[0]);
			return 1;
		}
	} catch (const std::exception& e) {
		std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
		return 1;
	}
	return 0;
}
