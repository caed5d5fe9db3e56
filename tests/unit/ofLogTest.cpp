#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "utils/ofLog.h"

namespace {

// Puts `replacement` in the place of descriptor `fd` while it lives.
class SwappedDescriptor {
public:
	SwappedDescriptor(int fd, int replacement) : fd(fd), saved(dup(fd)) {
		std::fflush(nullptr);
		dup2(replacement, fd);
	}
	~SwappedDescriptor() { restore(); }
	SwappedDescriptor(const SwappedDescriptor&) = delete;
	SwappedDescriptor& operator=(const SwappedDescriptor&) = delete;

	void restore() {
		if (saved < 0) return;
		std::fflush(nullptr);
		dup2(saved, fd);
		close(saved);
		saved = -1;
	}

private:
	int fd;
	int saved;
};

// A file of its own that stands in for descriptor `fd`.
class CapturedDescriptor {
public:
	explicit CapturedDescriptor(int fd) : file(std::tmpfile()), swap(fd, fileno(file)) {}
	~CapturedDescriptor() {
		swap.restore();
		std::fclose(file);
	}
	CapturedDescriptor(const CapturedDescriptor&) = delete;
	CapturedDescriptor& operator=(const CapturedDescriptor&) = delete;

	void restore() { swap.restore(); }
	std::string contents() const {
		std::string text;
		char buffer[512];
		for (off_t at = 0;;) {
			ssize_t n = pread(fileno(file), buffer, sizeof buffer, at);
			if (n <= 0) break;
			text.append(buffer, static_cast<std::size_t>(n));
			at += n;
		}
		return text;
	}

private:
	std::FILE* file;
	SwappedDescriptor swap;
};

// Catches what is written to descriptors 1 and 2 while it lives. gtest's own
// failure messages are among it, so on failure it is repeated on the real
// standard error.
class CapturedStreams {
public:
	CapturedStreams() : out(1), err(2) {}
	~CapturedStreams() {
		const std::string seen = standardOutput() + standardError();
		out.restore();
		err.restore();
		if (::testing::Test::HasFailure()) std::fprintf(stderr, "%s", seen.c_str());
	}
	std::string standardOutput() const { return out.contents(); }
	std::string standardError() const { return err.contents(); }

private:
	CapturedDescriptor out;
	CapturedDescriptor err;
};

// Every test leaves the log level as it found it.
class OfLog : public ::testing::Test {
protected:
	void SetUp() override { savedLevel = ofGetLogLevel(); }
	void TearDown() override { ofSetLogLevel(savedLevel); }
	ofLogLevel savedLevel = OF_LOG_NOTICE;
};

struct LevelCase {
	ofLogLevel level;
	const char* name;
	bool toStderr;
};

const LevelCase levelCases[] = {
    {OF_LOG_VERBOSE, "verbose", false},
    {OF_LOG_NOTICE, "notice ", false},
    {OF_LOG_WARNING, "warning", false},
    {OF_LOG_ERROR, " error ", true},
    {OF_LOG_FATAL_ERROR, " fatal ", true},
};

} // namespace

TEST_F(OfLog, LevelStartsAtNotice) { EXPECT_EQ(ofGetLogLevel(), OF_LOG_NOTICE); }

TEST_F(OfLog, LevelNamesArePaddedToSevenCharacters) {
	for (const LevelCase& c : levelCases) {
		EXPECT_STREQ(ofGetLogLevelName(c.level), c.name);
	}
	EXPECT_STREQ(ofGetLogLevelName(OF_LOG_SILENT), "silent ");
}

TEST_F(OfLog, LineFormatWithAndWithoutModule) {
	for (const LevelCase& c : levelCases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(ofFormatLogLine(c.level, "ofAppGLFWWindow", "couldn't init GLFW"),
		          std::string("[") + c.name + "] ofAppGLFWWindow: couldn't init GLFW\n");
		EXPECT_EQ(ofFormatLogLine(c.level, "", "couldn't init GLFW"),
		          std::string("[") + c.name + "] couldn't init GLFW\n");
	}
}

// Below error to standard output, from error on to standard error, each as one
// whole line; the stream form joins its pieces into one message.
TEST_F(OfLog, EachLevelGoesToItsStream) {
	ofSetLogLevel(OF_LOG_VERBOSE);
	for (const LevelCase& c : levelCases) {
		SCOPED_TRACE(c.name);
		const std::string line = std::string("[") + c.name + "] ofAppRunner: couldn't init GLEW: 42\n";
		{
			CapturedStreams captured;
			ofLog(c.level, "ofAppRunner") << "couldn't init GLEW: " << 42;
			EXPECT_EQ(captured.standardOutput(), c.toStderr ? "" : line);
			EXPECT_EQ(captured.standardError(), c.toStderr ? line : "");
		}
		{
			CapturedStreams captured;
			ofLogMessage(c.level, "", "plain");
			const std::string plain = std::string("[") + c.name + "] plain\n";
			EXPECT_EQ(captured.standardOutput(), c.toStderr ? "" : plain);
			EXPECT_EQ(captured.standardError(), c.toStderr ? plain : "");
		}
	}
}

TEST_F(OfLog, LevelClassesCarryTheirLevel) {
	ofSetLogLevel(OF_LOG_VERBOSE);
	CapturedStreams captured;
	ofLogVerbose("m") << "a";
	ofLogNotice("m") << "b";
	ofLogWarning() << "c";
	ofLogError("m") << "d";
	ofLogFatalError() << "e";
	EXPECT_EQ(captured.standardOutput(), "[verbose] m: a\n[notice ] m: b\n[warning] c\n");
	EXPECT_EQ(captured.standardError(), "[ error ] m: d\n[ fatal ] e\n");
}

TEST_F(OfLog, DefaultLevelDropsVerboseOnly) {
	CapturedStreams captured;
	ofLogVerbose("m") << "dropped";
	ofLogNotice("m") << "kept";
	EXPECT_EQ(captured.standardOutput(), "[notice ] m: kept\n");
	EXPECT_EQ(captured.standardError(), "");
}

// For each threshold, which of verbose .. fatal get through.
TEST_F(OfLog, MessagesBelowTheLevelAreDropped) {
	struct Case {
		ofLogLevel threshold;
		int firstKept;  // index into levelCases; 5 drops everything
	};
	const Case cases[] = {
	    {OF_LOG_VERBOSE, 0}, {OF_LOG_NOTICE, 1},      {OF_LOG_WARNING, 2},
	    {OF_LOG_ERROR, 3},   {OF_LOG_FATAL_ERROR, 4}, {OF_LOG_SILENT, 5},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(ofGetLogLevelName(c.threshold));
		ofSetLogLevel(c.threshold);
		EXPECT_EQ(ofGetLogLevel(), c.threshold);
		std::string expectedOut, expectedErr;
		CapturedStreams captured;
		for (int i = 0; i < 5; ++i) {
			ofLogMessage(levelCases[i].level, "", "x");
			if (i < c.firstKept) continue;
			(levelCases[i].toStderr ? expectedErr : expectedOut) += std::string("[") + levelCases[i].name + "] x\n";
		}
		EXPECT_EQ(captured.standardOutput(), expectedOut);
		EXPECT_EQ(captured.standardError(), expectedErr);
	}
}

TEST_F(OfLog, SilentIsNeverPrinted) {
	ofSetLogLevel(OF_LOG_VERBOSE);
	CapturedStreams captured;
	ofLogMessage(OF_LOG_SILENT, "m", "never");
	EXPECT_EQ(captured.standardOutput(), "");
	EXPECT_EQ(captured.standardError(), "");
}

// Standard error is a pipe that nobody reads and that is full: the line is
// dropped and the call returns. (Were it to wait, the alarm would end the test.)
TEST_F(OfLog, AFullPipeDropsTheLineAndReturns) {
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	int flags = fcntl(fds[1], F_GETFL);
	fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
	std::size_t filled = 0;
	const char block[256] = {};
	for (ssize_t n; (n = write(fds[1], block, sizeof block)) > 0;) filled += static_cast<std::size_t>(n);
	fcntl(fds[1], F_SETFL, flags);
	{
		SwappedDescriptor swap(2, fds[1]);
		alarm(5);
		ofLogError("ofAppGLFWWindow") << "couldn't create window";
		alarm(0);
	}
	std::string drained;
	fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
	char buffer[4096];
	for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) drained.append(buffer, static_cast<std::size_t>(n));
	EXPECT_EQ(drained.size(), filled);
	close(fds[0]);
	close(fds[1]);
}

// A pipe with room takes the whole line.
TEST_F(OfLog, APipeWithRoomTakesTheWholeLine) {
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	{
		SwappedDescriptor swap(1, fds[1]);
		ofLogNotice("m") << "to a pipe";
	}
	close(fds[1]);
	char buffer[64] = {};
	ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
	EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "[notice ] m: to a pipe\n");
	close(fds[0]);
}

// A full disk (ENOSPC) costs the line and nothing else: the next line, once
// there is room, is written.
TEST_F(OfLog, AFullDeviceCostsOnlyTheLinesItRefused) {
	int full = open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	{
		SwappedDescriptor swap(2, full);
		ofLogError("m") << "nowhere to go";
		ofLogFatalError("m") << "nor this";
	}
	close(full);
	CapturedStreams captured;
	ofLogError("m") << "room again";
	EXPECT_EQ(captured.standardError(), "[ error ] m: room again\n");
}

// A pipe whose reader has gone (EPIPE) costs the line, with SIGPIPE blocked as
// the program has it.
TEST_F(OfLog, AClosedReaderDropsTheLineAndReturns) {
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	close(fds[0]);
	sigset_t pipeSignal, old;
	sigemptyset(&pipeSignal);
	sigaddset(&pipeSignal, SIGPIPE);
	pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
	{
		SwappedDescriptor swap(2, fds[1]);
		ofLogError("m") << "nobody reads this";
	}
	// The signal that the write raised stays pending; take it before unblocking.
	const timespec now{0, 0};
	EXPECT_EQ(sigtimedwait(&pipeSignal, nullptr, &now), SIGPIPE);
	pthread_sigmask(SIG_SETMASK, &old, nullptr);
	close(fds[1]);
}
