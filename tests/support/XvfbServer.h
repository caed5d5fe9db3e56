#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace testsupport {

// An X server of one test's own: `Xvfb -displayfd <fd> -screen 0 <screen>
// -nolisten tcp`, which picks a free display number itself, so tests can run
// in parallel and their windows never share a screen.
class XvfbServer {
public:
	// Returns once the server accepts connections; throws std::runtime_error,
	// with what the server printed, when it has not within `startTimeout`.
	// `extraArguments` go to the server after the others, like
	// {"-extension", "GLX"} for a server without GLX.
	explicit XvfbServer(const std::string& screen = "1280x1024x24",
	                    std::chrono::milliseconds startTimeout = std::chrono::milliseconds(10000),
	                    const std::vector<std::string>& extraArguments = {});
	// Ends the server: SIGTERM, then SIGKILL if it has not gone within a second.
	~XvfbServer();

	XvfbServer(const XvfbServer&) = delete;
	XvfbServer& operator=(const XvfbServer&) = delete;

	// The value for DISPLAY, like ":3".
	const std::string& display() const { return name; }
	bool running() { return server->running(); }
	// Ends the server at once with SIGKILL, as a crash would, and reaps it.
	void kill();
	std::string log() const { return server->standardError(); }

private:
	std::unique_ptr<ChildProcess> server;
	std::string name;
};

} // namespace testsupport
