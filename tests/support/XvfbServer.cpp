#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "Deadline.h"

namespace testsupport {

XvfbServer::XvfbServer(const std::string& screen, std::chrono::milliseconds startTimeout,
                       const std::vector<std::string>& extraArguments) {
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
	// The server is not the program under test: what a test preloads or asks of
	// the sanitizers is not meant for it.
	Environment env = Environment::current();
	env.unset("LD_PRELOAD").unset("ASAN_OPTIONS").unset("LSAN_OPTIONS").unset("UBSAN_OPTIONS");
	std::vector<std::string> arguments{"-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
	arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
	try {
		server = std::make_unique<ChildProcess>("/usr/bin/Xvfb", arguments, env, fds[1]);
	} catch (...) {
		close(fds[0]);
		close(fds[1]);
		throw;
	}
	close(fds[1]);

	// The server writes its display number and a newline once it is ready.
	std::string number;
	Deadline deadline(startTimeout);
	bool done = false;
	while (!done && !deadline.expired()) {
		pollfd p{fds[0], POLLIN, 0};
		int r = poll(&p, 1, static_cast<int>(deadline.remaining().count()));
		if (r < 0 && errno == EINTR) continue;
		if (r <= 0) break;
		char c;
		ssize_t n = read(fds[0], &c, 1);
		if (n <= 0) break;
		if (c == '\n') {
			done = true;
		} else {
			number += c;
		}
	}
	close(fds[0]);
	if (!done || number.empty()) {
		server->wait(std::chrono::milliseconds(1000));
		throw std::runtime_error("Xvfb did not start: " + server->standardError());
	}
	name = ":" + number;
}

void XvfbServer::kill() {
	server->sendSignal(SIGKILL);
	server->wait(std::chrono::milliseconds(1000));
}

XvfbServer::~XvfbServer() {
	server->sendSignal(SIGTERM);
	server->wait(std::chrono::milliseconds(1000));
}

} // namespace testsupport
