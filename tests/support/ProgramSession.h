#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XClient.h"
#include "XvfbServer.h"

namespace testsupport {

// A program with one window, run the way a test meets it: on an Xvfb server of
// its own, with Mesa's software OpenGL, its window found and drawn.
//
//   ProgramSession session;                      // server up, connected
//   ASSERT_TRUE(session.launch(path)) << session.failure();
//   session.x().typeKey(XK_Escape);
//   ExitStatus status = session.process().wait(3000ms);
class ProgramSession {
public:
	// Starts the server and connects to it; throws std::runtime_error when
	// either fails.
	explicit ProgramSession(const std::string& screen = "1280x1024x24");

	// This process's environment with DISPLAY set to `display`,
	// LIBGL_ALWAYS_SOFTWARE=1 and no WAYLAND_DISPLAY.
	static Environment programEnvironment(const std::string& display);

	// Starts the program and waits, at most `timeout` in all, until its window
	// is viewable and drawn into. On false, failure() says what went wrong and
	// what the program printed; process() is set whenever the program started.
	bool launch(const std::string& program, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
	bool launch(const std::string& program, const Environment& environment, std::chrono::milliseconds timeout);

	XvfbServer& server() { return *xvfb; }
	XClient& x() { return *client; }
	ChildProcess& process() { return *child; }
	bool started() const { return child != nullptr; }
	Window window() const { return programWindow; }
	const std::string& failure() const { return why; }

private:
	bool fail(const std::string& what);

	// Declared in this order so that the program ends before the connection
	// closes and the connection before the server goes.
	std::unique_ptr<XvfbServer> xvfb;
	std::unique_ptr<XClient> client;
	std::unique_ptr<ChildProcess> child;
	Window programWindow = 0;
	std::string why;
};

} // namespace testsupport
