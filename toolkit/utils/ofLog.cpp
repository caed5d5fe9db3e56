#include "utils/ofLog.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

ofLogLevel currentLevel = OF_LOG_NOTICE;

// A launcher may start the program with descriptor 0, 1 or 2 closed; the next
// descriptor opened (the X connection, say) would then take its number and
// receive the log. They are opened on /dev/null before any static initialiser
// of the program itself runs (the shared libraries' own run before it, and
// open none). This file is linked into every program that logs.
__attribute__((constructor(101))) void openClosedStandardDescriptors() {
	for (int fd = 0; fd <= 2; ++fd) {
		if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
		int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
		if (opened >= 0 && opened != fd) {
			dup2(opened, fd);
			close(opened);
		}
	}
}

// The program writes to no pipe or socket but its log; a closed one must not
// end it.
struct BlockSigpipe {
	BlockSigpipe() {
		sigset_t set;
		sigemptyset(&set);
		sigaddset(&set, SIGPIPE);
		pthread_sigmask(SIG_BLOCK, &set, nullptr);
	}
} blockSigpipe;

// Writes what the descriptor takes now and drops the rest: a log line never
// waits on a pipe that nobody reads, and a closed or full stream (EPIPE,
// ENOSPC) costs the line, not the program. Pieces of at most PIPE_BUF bytes,
// because a pipe that polls writable has room for at least that much.
void writeWithoutWaiting(int fd, const char* data, std::size_t size) {
	while (size > 0) {
		const std::size_t piece = std::min<std::size_t>(size, PIPE_BUF);
		ssize_t written = send(fd, data, piece, MSG_DONTWAIT | MSG_NOSIGNAL);
		if (written < 0 && errno == ENOTSOCK) {
			pollfd p{fd, POLLOUT, 0};
			int ready = poll(&p, 1, 0);
			if (ready < 0 && errno == EINTR) continue;
			if (ready <= 0 || (p.revents & POLLOUT) == 0) return;
			written = write(fd, data, piece);
		}
		if (written < 0) {
			if (errno == EINTR) continue;
			return;
		}
		data += written;
		size -= static_cast<std::size_t>(written);
	}
}

} // namespace

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }

ofLogLevel ofGetLogLevel() { return currentLevel; }

const char* ofGetLogLevelName(ofLogLevel level) {
	switch (level) {
	case OF_LOG_VERBOSE: return "verbose";
	case OF_LOG_NOTICE: return "notice ";
	case OF_LOG_WARNING: return "warning";
	case OF_LOG_ERROR: return " error ";
	case OF_LOG_FATAL_ERROR: return " fatal ";
	case OF_LOG_SILENT: return "silent ";
	}
	return "unknown";
}

std::string ofFormatLogLine(ofLogLevel level, const std::string& module, const std::string& message) {
	std::string line = "[";
	line += ofGetLogLevelName(level);
	line += "] ";
	if (!module.empty()) {
		line += module;
		line += ": ";
	}
	line += message;
	line += '\n';
	return line;
}

void ofLogMessage(ofLogLevel level, const std::string& module, const std::string& message) {
	if (level < currentLevel || level == OF_LOG_SILENT) return;
	const std::string line = ofFormatLogLine(level, module, message);
	writeWithoutWaiting(level < OF_LOG_ERROR ? STDOUT_FILENO : STDERR_FILENO, line.data(), line.size());
}

ofLog::ofLog(ofLogLevel level, std::string module) : level(level), module(std::move(module)) {}

ofLog::~ofLog() { ofLogMessage(level, module, message.str()); }
