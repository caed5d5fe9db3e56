// Ends the probe program in each possible way and checks, from what it
// reports, that the application is set up at most once, torn down exactly
// once after the exit event, and leaves no registration behind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

using testsupport::ChildProcess;
using testsupport::Environment;

namespace {

std::vector<std::string> lines(const std::string& text) {
	std::vector<std::string> result;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) result.push_back(line);
	return result;
}

struct Ending {
	const char* mode;
	std::vector<std::string> expected;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.mode; }

class TeardownProbe : public ::testing::TestWithParam<Ending> {};

} // namespace

// The drawn frame after a signal is the one the signal interrupted: the exit
// waits for its end, and no further update starts.
TEST_P(TeardownProbe, EndsWithStatusZeroAndTearsDownOnce) {
	const Ending& ending = GetParam();
	ChildProcess probe(TEARDOWN_PROBE_PATH, {ending.mode}, Environment::current());
	auto status = probe.wait(std::chrono::seconds(30));
	EXPECT_TRUE(status.exitedWith(0)) << status;
	EXPECT_EQ(lines(probe.standardOutput()), ending.expected);
	EXPECT_EQ(probe.standardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, TeardownProbe,
    ::testing::Values(
        Ending{"close", {"setup", "main returned", "exit", "destroyed after setup", "end"}},
        Ending{"before-setup", {"exit", "destroyed without setup", "end"}},
        Ending{"during-frame", {"setup", "drew after signal", "exit", "destroyed after setup", "end"}},
        Ending{"burst", {"setup", "drew after signal", "exit", "destroyed after setup", "end"}}),
    [](const ::testing::TestParamInfo<Ending>& info) {
	    std::string name = info.param.mode;
	    for (char& c : name) {
		    if (c == '-') c = '_';
	    }
	    return name;
    });

// SIGABRT from outside ends the program with status 0, but an abort() of the
// program's own is a failure and must stay one.
TEST(TeardownProbe, OwnAbortStillEndsAbnormally) {
	ChildProcess probe(TEARDOWN_PROBE_PATH, {"abort"}, Environment::current());
	auto status = probe.wait(std::chrono::seconds(30));
	EXPECT_FALSE(status.exited) << status;
	EXPECT_EQ(status.signal, SIGABRT) << status;
	EXPECT_EQ(lines(probe.standardOutput()), std::vector<std::string>{"setup"});
}
