#pragma once

#include <cstdint>

// What a whole-frame run measures: the frames from the end of the warm-up
// (the trail full, the camera placed) to the end of the run.
struct FrameOptions {
	uint64_t warmupFrames = 300;
	uint64_t measuredFrames = 1500;
	int width = 1024;  // window size in screen units, as the program opens it
	int height = 768;
};

// --warmup N, --frames N and --size WIDTHxHEIGHT; prints the usage and exits
// with status 2 on anything else.
FrameOptions parseFrameOptions(int argc, char** argv);

// The clocks and allocation counters at one moment.
struct FrameSample {
	double wallSeconds = 0.0;     // monotonic
	double realSeconds = 0.0;     // time of day, comparable with the launcher's clock
	double cpuSeconds = 0.0;      // all threads of the process, the GL driver's among them
	double mainCpuSeconds = 0.0;  // the calling thread only
	uint64_t news = 0;
	uint64_t mallocs = 0;
	uint64_t mainMallocs = 0;  // the calling thread's: the main thread's, as the meter is used
	// OpenGL calls, those of them that set a state to what it was, and draws;
	// counted only when the call counter is preloaded (gl_call_counter.cpp).
	uint64_t glCalls = 0;
	uint64_t glRedundant = 0;
	uint64_t glDraws = 0;
};

FrameSample takeFrameSample();

// Samples one run and prints its figures as one line of key=value pairs:
// fps, ms_per_frame (wall), cpu_ms_per_frame, main_cpu_ms_per_frame,
// new_per_frame, malloc_per_frame, main_malloc_per_frame, with the call
// counter preloaded gl_calls_per_frame, gl_redundant_per_frame and
// gl_draws_per_frame, then peak_rss_mb, start_ms (main's first line to the
// end of the first swapped frame) and, when the launcher put its time of day
// in nanoseconds into NODESCENE_BENCH_LAUNCH_NS, launch_ms (from then to the
// same moment, so it includes loading the program and its libraries).
// Under callgrind (--instr-atstart=no) it instruments the measured frames alone.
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
