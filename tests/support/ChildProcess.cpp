/*
 * Starts a program with fork and execve, with its standard input on /dev/null, its standard output
 * and error on pipes, and one optional extra descriptor as 3. A close-on-exec pipe tells the
 * parent whether exec worked: end of file means it did, and an errno written by the child means it
 * failed, so the constructor reaps the child and throws. Once started, a reader thread polls both
 * output pipes and appends to `out` and `err` under `outputMutex`. `ended` caches the reaped
 * status so waitpid runs once per child, and wait() ends with finishReading(), which joins the
 * reader. Environment is a flat list of "NAME=value" strings.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "Deadline.h"

// Read by Environment::current to copy this process's environment.
extern char** environ;

namespace testsupport {

// timedOut is tested first because a child killed at the deadline also has `signal` set by reap.
std::string ExitStatus::describe() const {
	std::ostringstream text;
	if (timedOut) {
		text << "still running at the deadline, killed with SIGKILL";
	} else if (exited) {
		text << "exited with status " << code;
	} else if (signal != 0) {
		text << "killed by signal " << signal << " (" << strsignal(signal) << ")";
	} else {
		text << "has not ended";
	}
	return text.str();
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) { return out << status.describe(); }

Environment Environment::current() {
	Environment env;
	// A null `environ` yields an empty list.
	for (char** e = environ; e && *e; ++e) env.list.emplace_back(*e);
	return env;
}

Environment& Environment::set(const std::string& name, const std::string& value) {
	// Removing first keeps each name at most once: set("DISPLAY", ":5") on a list holding
	// "DISPLAY=:0" leaves one "DISPLAY=:5", at the end.
	unset(name);
	list.push_back(name + "=" + value);
	return *this;
}

Environment& Environment::unset(const std::string& name) {
	// The prefix includes "=", so unset("PATH") leaves "PATHEXT=..." alone.
	std::string prefix = name + "=";
	std::vector<std::string> kept;
	for (std::string& entry : list) {
		if (entry.compare(0, prefix.size(), prefix) != 0) kept.push_back(std::move(entry));
	}
	list = std::move(kept);
	return *this;
}

std::optional<std::string> Environment::get(const std::string& name) const {
	std::string prefix = name + "=";
	for (const std::string& entry : list) {
		// The first match wins; "X=" gives an empty string, not nullopt.
		if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
	}
	return std::nullopt;
}

namespace {

// Reads errno when called, so it must follow the failing call directly.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// A close-on-exec copy of `fd` numbered 10 or above, so that the child's dup2
// onto 0 to 3 can never overwrite a descriptor it still has to copy.
int moveHigh(int fd) {
	// If `fd` is -1, as from a failed open, fcntl fails and this throws.
	int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
	if (high < 0) fail("fcntl");
	close(fd);
	return high;
}

// Both ends are close-on-exec and above 9; the destructor closes whatever was not released.
struct Pipe {
	int read = -1;
	int write = -1;
	Pipe() {
		int fds[2];
		if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe2");
		read = moveHigh(fds[0]);
		write = moveHigh(fds[1]);
	}
	~Pipe() {
		closeRead();
		closeWrite();
	}
	void closeRead() {
		if (read >= 0) close(read);
		read = -1;
	}
	void closeWrite() {
		if (write >= 0) close(write);
		write = -1;
	}
	// Hands the read end to the caller, so the destructor no longer closes it.
	int releaseRead() {
		int fd = read;
		read = -1;
		return fd;
	}
};

} // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const Environment& environment, int inheritedFd,
                           const std::vector<int>& closedStandardFds) {
	// Everything the child needs is prepared here: between fork and exec only
	// async-signal-safe calls are allowed, since this process has threads.
	std::vector<char*> argv;
	// argv[0] is the path; the casts only fit execve's signature.
	argv.push_back(const_cast<char*>(path.c_str()));
	for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	bool closeStandard[3] = {false, false, false};
	for (int fd : closedStandardFds) {
		// Values outside 0 to 2 are ignored.
		if (fd >= 0 && fd < 3) closeStandard[fd] = true;
	}
	std::vector<char*> envp;
	for (const std::string& e : environment.entries()) envp.push_back(const_cast<char*>(e.c_str()));
	envp.push_back(nullptr);

	Pipe outPipe, errPipe, execPipe;
	int nullFd = moveHigh(open("/dev/null", O_RDONLY | O_CLOEXEC));
	int passFd = -1;
	if (inheritedFd >= 0) {
		// The copy lies above 9, so dup2 onto 3 cannot clobber it even when `inheritedFd` is 0 to
		// 3.
		passFd = fcntl(inheritedFd, F_DUPFD_CLOEXEC, 10);
		if (passFd < 0) fail("fcntl");
	}

	child = fork();
	if (child < 0) fail("fork");
	if (child == 0) {
		// dup2 clears close-on-exec on the target, so 0 to 3 survive exec while the high copies
		// close.
		dup2(nullFd, 0);
		dup2(outPipe.write, 1);
		dup2(errPipe.write, 2);
		if (passFd >= 0) dup2(passFd, 3);
		for (int fd = 0; fd < 3; ++fd) {
			// Closing after the dup2 calls leaves that slot empty at exec.
			if (closeStandard[fd]) close(fd);
		}
		int firstClosed = passFd >= 0 ? 4 : 3;
		// Descriptors this process holds without close-on-exec (its own X
		// connection, a pipe of ctest's) must not leak into the child.
		for (int fd = firstClosed; fd < 1024; ++fd) {
			// The exec pipe's write end stays open; being close-on-exec, it shuts on a successful
			// exec, which the parent reads as end of file.
			if (fd != execPipe.write) close(fd);
		}
		execve(path.c_str(), argv.data(), envp.data());
		int error = errno;
		// Sends the child's errno to the parent; _exit skips the atexit handlers and stdio buffers
		// copied from the parent.
		ssize_t ignored = ::write(execPipe.write, &error, sizeof error);
		(void)ignored;
		_exit(127);
	}

	// The parent drops its write ends so the reader sees end of file once the child closes its
	// own.
	close(nullFd);
	if (passFd >= 0) close(passFd);
	outPipe.closeWrite();
	errPipe.closeWrite();
	execPipe.closeWrite();

	int execError = 0;
	ssize_t n;
	do {
		// Blocks until exec succeeds (n is 0) or the child reports an errno; EINTR retries.
		n = read(execPipe.read, &execError, sizeof execError);
	} while (n < 0 && errno == EINTR);
	// Reaps the failed child and restores its errno, so a missing program reads "cannot start
	// <path>: No such file or directory".
	if (n == static_cast<ssize_t>(sizeof execError)) {
		int status = 0;
		waitpid(child, &status, 0);
		child = -1;
		errno = execError;
		fail("cannot start " + path);
	}

	int outFd = outPipe.releaseRead();
	int errFd = errPipe.releaseRead();
	// The reader thread now owns both read descriptors.
	reader = std::thread([this, outFd, errFd] { readOutput(outFd, errFd); });
}

ChildProcess::~ChildProcess() {
	if (child > 0 && !ended) {
		kill(child, SIGKILL);
		int status = 0;
		if (waitpid(child, &status, 0) == child) reap(status);
	}
	// The reader notices this within one 20 ms poll.
	stopReading = true;
	if (reader.joinable()) reader.join();
}

// A status that is neither exit nor signal leaves the defaults, which describe() reports as "has
// not ended".
void ChildProcess::reap(int waitStatus) {
	ExitStatus s;
	if (WIFEXITED(waitStatus)) {
		s.exited = true;
		s.code = WEXITSTATUS(waitStatus);
	} else if (WIFSIGNALED(waitStatus)) {
		s.signal = WTERMSIG(waitStatus);
	}
	ended = s;
}

bool ChildProcess::running() {
	// The cached status avoids waitpid on a pid already reaped; a waitpid result of 0 or -1 still
	// returns true.
	if (ended) return false;
	int status = 0;
	pid_t r = waitpid(child, &status, WNOHANG);
	if (r == child) {
		reap(status);
		return false;
	}
	return true;
}

// After reaping this sends nothing and returns false.
bool ChildProcess::sendSignal(int signal) { return !ended && kill(child, signal) == 0; }

ExitStatus ChildProcess::wait(std::chrono::milliseconds timeout) {
	// With a zero timeout waitUntil still asks twice; otherwise it polls every 2 ms.
	if (!ended && !waitUntil([this] { return !running(); }, timeout, milliseconds(2))) {
		kill(child, SIGKILL);
		int status = 0;
		waitpid(child, &status, 0);
		reap(status);
		ended->timedOut = true;
	}
	finishReading();
	return *ended;
}

void ChildProcess::finishReading() {
	// A grandchild that kept the pipes open must not hold the test up.
	waitUntil([this] { return readingDone.load(); }, milliseconds(1000), milliseconds(2));
	stopReading = true;
	if (reader.joinable()) reader.join();
}

void ChildProcess::readOutput(int outFd, int errFd) {
	// The 20 ms poll timeout bounds how long stopReading goes unseen.
	pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
	std::string* sinks[2] = {&out, &err};
	int openCount = 2;
	char buffer[4096];
	while (openCount > 0 && !stopReading) {
		int r = poll(fds, 2, 20);
		if (r < 0 && errno != EINTR) break;
		for (int i = 0; i < 2; ++i) {
			// Hang-up also sets revents, and the read then returns 0.
			if (fds[i].fd < 0 || fds[i].revents == 0) continue;
			ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
			if (n > 0) {
				std::lock_guard<std::mutex> lock(outputMutex);
				sinks[i]->append(buffer, static_cast<std::size_t>(n));
			} else if (n == 0 || errno != EINTR) {
				close(fds[i].fd);
				fds[i].fd = -1;
				--openCount;
			}
		}
	}
	for (pollfd& p : fds) {
		if (p.fd >= 0) close(p.fd);
	}
	readingDone = true;
}

std::string ChildProcess::standardOutput() const {
	// The reader may be appending, so the copy is taken under the lock.
	std::lock_guard<std::mutex> lock(outputMutex);
	return out;
}

std::string ChildProcess::standardError() const {
	std::lock_guard<std::mutex> lock(outputMutex);
	return err;
}

} // namespace testsupport
