#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "utils/ofLog.h"

namespace {

// Catches what is written to standard output and standard error while it lives.
class CapturedStreams {
public:
	CapturedStreams() : oldOut(std::cout.rdbuf(out.rdbuf())), oldErr(std::cerr.rdbuf(err.rdbuf())) {}
	~CapturedStreams() {
		std::cout.rdbuf(oldOut);
		std::cerr.rdbuf(oldErr);
	}
	std::string standardOutput() const { return out.str(); }
	std::string standardError() const { return err.str(); }

private:
	std::ostringstream out;
	std::ostringstream err;
	std::streambuf* oldOut;
	std::streambuf* oldErr;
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
