#pragma once

#include <sstream>
#include <string>

enum ofLogLevel {
	OF_LOG_VERBOSE,
	OF_LOG_NOTICE,
	OF_LOG_WARNING,
	OF_LOG_ERROR,
	OF_LOG_FATAL_ERROR,
	OF_LOG_SILENT,
};

// Messages below this level are dropped; it starts at OF_LOG_NOTICE.
void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

// The level's name, padded to seven characters ("notice ", " error ").
const char* ofGetLogLevelName(ofLogLevel level);

// One log line: "[<level>] <module>: <message>\n", or "[<level>] <message>\n"
// without a module.
std::string ofFormatLogLine(ofLogLevel level, const std::string& module, const std::string& message);

// Writes one line: below OF_LOG_ERROR to standard output, from it on to
// standard error, straight to descriptor 1 or 2 (not through std::cout or
// std::cerr). It never waits: what the descriptor does not take at once (a
// pipe that nobody reads, a full disk, a closed reader) is dropped.
void ofLogMessage(ofLogLevel level, const std::string& module, const std::string& message);

// Collects a message with << and logs it as one line when it goes out of scope:
//   ofLogError("ofAppGLFWWindow") << "couldn't init GLFW";
class ofLog {
public:
	ofLog(ofLogLevel level, std::string module);
	ofLog(const ofLog&) = delete;
	ofLog& operator=(const ofLog&) = delete;
	~ofLog();

	template <class T>
	ofLog& operator<<(const T& value) {
		message << value;
		return *this;
	}

private:
	ofLogLevel level;
	std::string module;
	std::ostringstream message;
};

class ofLogVerbose : public ofLog {
public:
	explicit ofLogVerbose(std::string module = "") : ofLog(OF_LOG_VERBOSE, std::move(module)) {}
};
class ofLogNotice : public ofLog {
public:
	explicit ofLogNotice(std::string module = "") : ofLog(OF_LOG_NOTICE, std::move(module)) {}
};
class ofLogWarning : public ofLog {
public:
	explicit ofLogWarning(std::string module = "") : ofLog(OF_LOG_WARNING, std::move(module)) {}
};
class ofLogError : public ofLog {
public:
	explicit ofLogError(std::string module = "") : ofLog(OF_LOG_ERROR, std::move(module)) {}
};
class ofLogFatalError : public ofLog {
public:
	explicit ofLogFatalError(std::string module = "") : ofLog(OF_LOG_FATAL_ERROR, std::move(module)) {}
};
