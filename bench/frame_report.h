#pragma once

#include <cstdint>

// What a whole-frame run measures: the frames from the end of the warm-up
// (the trail full, the camera placed) to the end of the run.
struct FrameOptions {
	uint64_t warmupFrames = 300;
	uint64_t measuredFrames = 1500;
};

// --warmup N and --frames N; prints the usage and exits with status 2 on
// anything else.
FrameOptions parseFrameOptions(int argc, char** argv);

// The clocks and allocation counters at one moment.
struct FrameSample {
	double wallSeconds = 0.0;     // monotonic
	double realSeconds = 0.0;     // time of day, comparable with the launcher's clock
	double cpuSeconds = 0.0;      // all threads of the process, the GL driver's among them
	double mainCpuSeconds = 0.0;  // the calling thread only
	uint64_t news = 0;
	uint64_t mallocs = 0;
};

FrameSample takeFrameSample();

// Samples one run and prints its figures as one line of key=value pairs:
// fps, cpu_ms_per_frame, main_cpu_ms_per_frame, new_per_frame,
// malloc_per_frame, peak_rss_mb, start_ms (main's first line to the end of
// the first swapped frame) and, when the launcher put its time of day in
// nanoseconds into NODESCENE_BENCH_LAUNCH_NS, launch_ms (from then to the
// same moment, so it includes loading the program and its libraries).
class FrameMeter {
public:
	// Construct on main's first line: that is the start.
	explicit FrameMeter(const FrameOptions& options);

	// Call at the start of every frame, before anything of the frame runs,
	// with the number of frames swapped so far. False once the measured
	// frames are done: the caller then stops its loop.
	bool atFrameStart(uint64_t framesSwapped);

	// Prints the line on standard output; false, with a message on standard
	// error, when the run ended before its measured frames.
	bool print() const;

private:
	FrameOptions options;
	FrameSample start;
	FrameSample firstFrame;
	FrameSample measureBegin;
	FrameSample measureEnd;
	bool finished = false;
	double launchRealSeconds = -1.0;
};
