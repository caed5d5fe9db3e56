#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <regex>
#include <vector>

#include "Deadline.h"
#include "programTest.h"

namespace programtest {
namespace {

// Each way out, taken once the loop is running: the program ends by itself
// within the exit bound, with status 0, and prints nothing on the way.
void expectOrderlyExit(ProgramSession& session) {
	ExitStatus status = session.process().wait(exitTimeout);
	EXPECT_TRUE(status.exitedWith(0)) << status << describeOutput(session.process());
	EXPECT_EQ(session.process().standardOutput(), "");
	EXPECT_EQ(session.process().standardError(), "");
}

struct UserExit {
	const char* name;
	std::function<void(ProgramSession&)> act;

	friend void PrintTo(const UserExit& exit, std::ostream* out) { *out << exit.name; }
};

class UserExitProgramTest : public ::testing::TestWithParam<UserExit> {};

TEST_P(UserExitProgramTest, EndsWithStatus0) {
	ProgramSession session;
	ASSERT_TRUE(session.launch(programPath, startTimeout)) << session.failure();
	ASSERT_TRUE(session.x().waitForFrames(session.window(), 2, framesTimeout));
	session.x().focus(session.window());
	GetParam().act(session);
	expectOrderlyExit(session);
}

INSTANTIATE_TEST_SUITE_P(
    Input, UserExitProgramTest,
    ::testing::Values(UserExit{"Escape", [](ProgramSession& s) { s.x().typeKey(XK_Escape); }},
                      UserExit{"ControlQ", [](ProgramSession& s) { s.x().typeKey(XK_q, {XK_Control_L}); }},
                      UserExit{"CloseRequest", [](ProgramSession& s) { s.x().requestClose(s.window()); }}),
    [](const ::testing::TestParamInfo<UserExit>& info) { return std::string(info.param.name); });

struct SignalExit {
	const char* name;
	std::vector<int> signals;  // sent one right after the other

	friend void PrintTo(const SignalExit& exit, std::ostream* out) { *out << exit.name; }
};

class SignalExitProgramTest : public ::testing::TestWithParam<SignalExit> {};

TEST_P(SignalExitProgramTest, EndsWithStatus0) {
	ProgramSession session;
	ASSERT_TRUE(session.launch(programPath, startTimeout)) << session.failure();
	ASSERT_TRUE(session.x().waitForFrames(session.window(), 2, framesTimeout));
	for (int signal : GetParam().signals) ASSERT_TRUE(session.process().sendSignal(signal));
	expectOrderlyExit(session);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalExitProgramTest,
    ::testing::Values(SignalExit{"TERM", {SIGTERM}}, SignalExit{"QUIT", {SIGQUIT}}, SignalExit{"INT", {SIGINT}},
                      SignalExit{"HUP", {SIGHUP}}, SignalExit{"ABRT", {SIGABRT}},
                      // The second signal arrives during the exit of the first and is ignored.
                      SignalExit{"TERMThenINT", {SIGTERM, SIGINT}}, SignalExit{"HUPThenABRT", {SIGHUP, SIGABRT}},
                      SignalExit{"QUITThenTERM", {SIGQUIT, SIGTERM}}),
    [](const ::testing::TestParamInfo<SignalExit>& info) { return std::string(info.param.name); });

// A termination signal sent the moment the window is mapped, before the first
// frame, still ends the program through its exit path: status 0 and no core
// file, whatever the signal's default action would have done.
class StartupSignalProgramTest : public ::testing::TestWithParam<SignalExit> {};

TEST_P(StartupSignalProgramTest, EndsWithStatus0AndNoCoreFile) {
	allowCoreFiles();
	const int signal = GetParam().signals.front();
	for (int attempt = 0; attempt < 3; ++attempt) {
		SCOPED_TRACE(attempt);
		ProgramSession session;
		const time_t started = std::time(nullptr);
		ChildProcess program(programPath, {}, ProgramSession::programEnvironment(session.server().display()));
		bool mapped = testsupport::waitUntil(
		    [&] {
			    Window w = session.x().findWindowOfProcess(program.pid());
			    return (w != 0 && session.x().isViewable(w)) || !program.running();
		    },
		    startTimeout, 1ms);
		ASSERT_TRUE(mapped && program.running()) << "the window was never mapped" << describeOutput(program);
		ASSERT_TRUE(program.sendSignal(signal));
		ExitStatus status = program.wait(startTimeout);
		EXPECT_TRUE(status.exitedWith(0)) << status << describeOutput(program);
		EXPECT_FALSE(hasCoreFile(program.pid(), started));
	}
}

INSTANTIATE_TEST_SUITE_P(Signals, StartupSignalProgramTest,
                         ::testing::Values(SignalExit{"TERM", {SIGTERM}}, SignalExit{"INT", {SIGINT}},
                                           SignalExit{"QUIT", {SIGQUIT}}, SignalExit{"ABRT", {SIGABRT}}),
                         [](const ::testing::TestParamInfo<SignalExit>& info) { return std::string(info.param.name); });

// Without a display the program reports GLFW's error and its own, on standard
// error, and ends with status 1; it never runs on without a window.
TEST(DisplayFailureProgramTest, NoDisplayVariableGivesTwoErrorLinesAndStatus1) {
	Environment env = ProgramSession::programEnvironment("");
	env.unset("DISPLAY");
	ChildProcess program(programPath, {}, env);
	ExitStatus status = program.wait(exitTimeout);

	EXPECT_TRUE(status.exitedWith(1)) << status << describeOutput(program);
	EXPECT_EQ(program.standardOutput(), "");
	EXPECT_EQ(program.standardError(),
	          "[ error ] ofAppGLFWWindow: 65544: X11: The DISPLAY environment variable is missing\n"
	          "[ error ] ofAppGLFWWindow: couldn't init GLFW\n");
}

// A display number that no server of this machine holds.
std::string absentDisplay() {
	for (int n = 917;; ++n) {
		struct stat info;
		std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
		std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
		if (stat(socket.c_str(), &info) != 0 && stat(lock.c_str(), &info) != 0) return ":" + std::to_string(n);
	}
}

TEST(DisplayFailureProgramTest, AnAbsentDisplayGivesGlfwsErrorThenItsOwnAndStatus1) {
	const std::string display = absentDisplay();
	ChildProcess program(programPath, {}, ProgramSession::programEnvironment(display));
	ExitStatus status = program.wait(exitTimeout);

	EXPECT_TRUE(status.exitedWith(1)) << status << describeOutput(program);
	EXPECT_EQ(program.standardOutput(), "");
	// GLFW's own description is its business; the line says whose error it is
	// and its number, and names the display that could not be opened.
	const std::regex expected("\\[ error \\] ofAppGLFWWindow: 65544: [^\n]*" + display +
	                          "[^\n]*\n"
	                          "\\[ error \\] ofAppGLFWWindow: couldn't init GLFW\n");
	EXPECT_TRUE(std::regex_match(program.standardError(), expected)) << describeOutput(program);
}

} // namespace
} // namespace programtest
