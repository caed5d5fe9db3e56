#include "utils/ofLog.h"

#include <iostream>

namespace {
ofLogLevel currentLevel = OF_LOG_NOTICE;
}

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
	std::ostream& out = level < OF_LOG_ERROR ? std::cout : std::cerr;
	out << ofFormatLogLine(level, module, message) << std::flush;
}

ofLog::ofLog(ofLogLevel level, std::string module) : level(level), module(std::move(module)) {}

ofLog::~ofLog() { ofLogMessage(level, module, message.str()); }
