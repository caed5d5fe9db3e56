#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// How a child process ended.
struct ExitStatus {
	bool exited = false;    // it ended by itself, with `code`
	int code = -1;
	int signal = 0;         // the signal that ended it, 0 if none did
	bool timedOut = false;  // still running at the deadline, then killed with SIGKILL

	bool exitedWith(int expected) const { return exited && code == expected; }
	std::string describe() const;
};

std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// A process environment as "NAME=value" entries.
class Environment {
public:
	static Environment current();

	Environment& set(const std::string& name, const std::string& value);
	Environment& unset(const std::string& name);
	std::optional<std::string> get(const std::string& name) const;
	const std::vector<std::string>& entries() const { return list; }

private:
	std::vector<std::string> list;
};

// A program started with fork and exec. Its standard input reads /dev/null;
// its standard output and error are collected into strings by a thread of
// this object, so a talkative child never blocks on a full pipe.
class ChildProcess {
public:
	// `arguments` are argv[1] on. `inheritedFd`, unless -1, reaches the child as
	// its descriptor 3; no other descriptor of this process does. The standard
	// descriptors named in `closedStandardFds` (of 0, 1 and 2) start closed in
	// the child, as a launcher may leave them. Throws std::runtime_error when
	// the program cannot be started.
	ChildProcess(const std::string& path, const std::vector<std::string>& arguments, const Environment& environment,
	             int inheritedFd = -1, const std::vector<int>& closedStandardFds = {});
	// Kills the child with SIGKILL if it is still running.
	~ChildProcess();

	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	pid_t pid() const { return child; }

	// False once the child has ended (it is then reaped and its status kept).
	bool running();
	bool sendSignal(int signal);

	// Waits for the child to end, at most `timeout`; a child still running then
	// is killed with SIGKILL and the status says timedOut. Returns the status at
	// once when the child has already ended.
	ExitStatus wait(std::chrono::milliseconds timeout);
	std::optional<ExitStatus> status() const { return ended; }

	// All that the child wrote so far; complete once wait() has returned.
	std::string standardOutput() const;
	std::string standardError() const;

private:
	void reap(int waitStatus);
	void readOutput(int outFd, int errFd);
	void finishReading();

	pid_t child = -1;
	std::optional<ExitStatus> ended;
	mutable std::mutex outputMutex;
	std::string out;
	std::string err;
	std::atomic<bool> stopReading{false};
	std::atomic<bool> readingDone{false};
	std::thread reader;
};

} // namespace testsupport
