#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "ChildProcess.h"
#include "ProgramSession.h"
#include "RgbImage.h"

namespace programtest {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::Environment;
using testsupport::ExitStatus;
using testsupport::ProgramSession;
using testsupport::Rgb;
using testsupport::RgbImage;

inline const std::string programPath = NODESCENE_PROGRAM;

// Bounds that only keep a broken program from hanging a test; a working one
// is far inside them.
constexpr std::chrono::milliseconds startTimeout = 10s;
constexpr std::chrono::milliseconds exitTimeout = 3s;
constexpr std::chrono::milliseconds framesTimeout = 3s;

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;

// The background colour of every frame.
constexpr Rgb background{0, 0, 40};
constexpr Rgb white{255, 255, 255};

// "<suite>.<test>-<label>", a file name for a picture of the current test.
inline std::string pictureName(const std::string& label) {
	const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
	std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + label;
	for (char& c : name) {
		if (c == '/') c = '_';
	}
	return name;
}

// The picture's pixel against an expected colour, within `tolerance` per channel.
inline ::testing::AssertionResult pixelIs(const RgbImage& picture, int x, int y, Rgb expected, int tolerance) {
	Rgb seen = picture.at(x, y);
	if (testsupport::channelDistance(seen, expected) <= tolerance) return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << seen << ", expected "
	                                     << expected << " within " << tolerance;
}

// The four corners show the background exactly: the clear colour is written
// as it is, and no part of the scene reaches a corner in the start view.
inline ::testing::AssertionResult cornersAreBackground(const RgbImage& picture) {
	const int right = picture.width() - 1;
	const int bottom = picture.height() - 1;
	for (auto [x, y] : {std::pair{0, 0}, std::pair{right, 0}, std::pair{0, bottom}, std::pair{right, bottom}}) {
		if (::testing::AssertionResult r = pixelIs(picture, x, y, background, 0); !r) return r;
	}
	return ::testing::AssertionSuccess();
}

// The root node's white cube covers the middle of the picture: it stands at
// the origin, which the camera looks at, and its faces project to at least
// 10 x 10 pixels round the centre. The pixels tested lie 3.5 pixels off the
// centre on both axes, clear of the root node's own axis lines, which run
// through the centre and cross it when they point nearly at the camera.
// Unlit faces are written exactly white.
inline ::testing::AssertionResult cubeAtCentre(const RgbImage& picture) {
	const int cx = picture.width() / 2;
	const int cy = picture.height() / 2;
	for (auto [dx, dy] : {std::pair{-4, -4}, std::pair{3, -4}, std::pair{-4, 3}, std::pair{3, 3}}) {
		if (::testing::AssertionResult r = pixelIs(picture, cx + dx, cy + dy, white, 0); !r) return r;
	}
	return ::testing::AssertionSuccess();
}

// Saves the picture when `check` failed, so that a person can look at it.
inline ::testing::AssertionResult keepPictureIfFailed(::testing::AssertionResult check, const RgbImage& picture,
                                                      const std::string& label) {
	if (!check) {
		std::string path = testsupport::saveArtifact(picture, pictureName(label));
		check << (path.empty() ? " (the picture could not be saved)" : " (picture: " + path + ")");
	}
	return check;
}

// The program's working directory while it runs: the executable's own.
inline std::string programDirectory() { return programPath.substr(0, programPath.rfind('/')); }

// Raises this process's core-file limit as far as it may go; children inherit
// it, so a program that dies abnormally leaves a core file where the kernel
// writes one (its working directory).
inline void allowCoreFiles() {
	rlimit limit{};
	if (getrlimit(RLIMIT_CORE, &limit) == 0) {
		limit.rlim_cur = limit.rlim_max;
		setrlimit(RLIMIT_CORE, &limit);
	}
}

// True when `directory` holds a core file of process `pid`: "core.<pid>", or
// "core" written at or after `since` (seconds since the epoch).
inline bool hasCoreFileIn(const std::string& directory, pid_t pid, time_t since) {
	struct stat info;
	const std::string withPid = directory + "/core." + std::to_string(pid);
	if (stat(withPid.c_str(), &info) == 0) return true;
	const std::string plain = directory + "/core";
	return stat(plain.c_str(), &info) == 0 && info.st_mtime >= since;
}

// A core file of the program in either of its working directories: the one it
// was started in (the test's), or the executable's, which it moves to before setup.
inline bool hasCoreFile(pid_t pid, time_t since) {
	return hasCoreFileIn(".", pid, since) || hasCoreFileIn(programDirectory(), pid, since);
}

inline std::string describeOutput(const ChildProcess& process) {
	return "\nstdout: [" + process.standardOutput() + "]\nstderr: [" + process.standardError() + "]";
}

} // namespace programtest
