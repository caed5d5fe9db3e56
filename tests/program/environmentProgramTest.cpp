#include <signal.h>

#include <memory>
#include <set>
#include <sstream>
#include <thread>

// gtest before Xlib, whose macros clash with its names.
#include "programTest.h"

#include "Deadline.h"
#include "XClient.h"
#include "XvfbServer.h"

namespace programtest {
namespace {

using testsupport::XClient;
using testsupport::XvfbServer;

// Each line of `text` at most once.
::testing::AssertionResult noLineTwice(const std::string& text) {
	std::istringstream lines(text);
	std::set<std::string> seen;
	for (std::string line; std::getline(lines, line);) {
		if (!seen.insert(line).second) return ::testing::AssertionFailure() << "printed twice: " << line;
	}
	return ::testing::AssertionSuccess();
}

// A launcher may start the program with a standard stream closed. On a server
// without GLX the window cannot be made: the program must say so (where it
// still can) and end with status 1 at once, not write its report into the
// descriptor that the X connection took and wait for an answer forever.
struct ClosedStream {
	const char* name;
	int fd;

	friend void PrintTo(const ClosedStream& stream, std::ostream* out) { *out << stream.name; }
};

class ClosedStreamProgramTest : public ::testing::TestWithParam<ClosedStream> {};

TEST_P(ClosedStreamProgramTest, NoGlxEndsWithStatus1AtOnce) {
	XvfbServer server("1280x1024x24", startTimeout, {"-extension", "GLX"});
	ChildProcess program(programPath, {}, ProgramSession::programEnvironment(server.display()), -1, {GetParam().fd});
	ExitStatus status = program.wait(exitTimeout);

	EXPECT_TRUE(status.exitedWith(1)) << status << describeOutput(program);
	EXPECT_EQ(program.standardOutput(), "");
	if (GetParam().fd != 2) {
		const std::string err = program.standardError();
		const std::string last = "[ error ] ofAppGLFWWindow: couldn't create window\n";
		EXPECT_TRUE(err.size() >= last.size() && err.compare(err.size() - last.size(), last.size(), last) == 0)
		    << describeOutput(program);
	}
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStreamProgramTest,
                         ::testing::Values(ClosedStream{"Stdin", 0}, ClosedStream{"Stdout", 1},
                                           ClosedStream{"Stderr", 2}),
                         [](const ::testing::TestParamInfo<ClosedStream>& info) {
	                         return std::string(info.param.name);
                         });

// The program's X server dies under it, as when a remote session drops: the
// program ends once, with status 1 and one line that says why, and nothing of
// its exit waits on or writes to the dead connection.
class LostServerProgramTest : public ::testing::Test {
protected:
	void SetUp() override { allowCoreFiles(); }

	void expectOneOrderlyEnd(ChildProcess& program, time_t started) {
		ExitStatus status = program.wait(exitTimeout);
		EXPECT_TRUE(status.exitedWith(1)) << status << describeOutput(program);
		EXPECT_EQ(program.standardOutput(), "");
		EXPECT_EQ(program.standardError().find("XIO"), std::string::npos) << describeOutput(program);
		EXPECT_TRUE(noLineTwice(program.standardError())) << describeOutput(program);
		EXPECT_FALSE(hasCoreFile(program.pid(), started));
	}
};

TEST_F(LostServerProgramTest, MidRunEndsWithStatus1AndOneLine) {
	XvfbServer server;
	const time_t started = std::time(nullptr);
	ChildProcess program(programPath, {}, ProgramSession::programEnvironment(server.display()));
	{
		// This connection closes before the server goes, or its own loss would end the test.
		XClient x(server.display());
		Window w = x.waitForWindowOfProcess(program.pid(), startTimeout);
		ASSERT_NE(w, 0u) << describeOutput(program);
		ASSERT_TRUE(x.waitUntilDrawn(w, startTimeout)) << describeOutput(program);
		ASSERT_TRUE(x.waitForFrames(w, 2, framesTimeout));
	}
	server.kill();
	expectOneOrderlyEnd(program, started);
	EXPECT_EQ(program.standardError(), "[ error ] ofAppGLFWWindow: lost the connection to the X server\n");
}

// Killed at points of the start-up: before the program connects, while GLFW
// and the window are set up, around the first frames.
TEST_F(LostServerProgramTest, DuringStartUpEndsWithStatus1) {
	for (int delay : {0, 20, 35, 50, 65, 80, 120, 200, 300, 450, 700}) {
		SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
		XvfbServer server;
		const time_t started = std::time(nullptr);
		ChildProcess program(programPath, {}, ProgramSession::programEnvironment(server.display()));
		std::this_thread::sleep_for(std::chrono::milliseconds(delay));
		server.kill();
		expectOneOrderlyEnd(program, started);
	}
}

} // namespace
} // namespace programtest
