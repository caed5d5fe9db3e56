/*
 * Turns the command line into FrameOptions and measures a run as four FrameSamples of clocks and
 * counters: at construction, after the first swapped frame, at the end of the warm-up and at the
 * end of the measured frames. The caller's loop must call atFrameStart once per frame with the
 * count of frames swapped. It takes each sample when that count reaches its mark and returns false
 * at the last. print then divides the differences by the measured frame count. GL call counts come
 * from a symbol that only the preloaded counter library defines, looked up once.
 */
#include "frame_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "alloc_counter.h"

namespace {

double clockSeconds(clockid_t clock) {
	timespec now{};
	clock_gettime(clock, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

[[noreturn]] void usage(const char* program) {
	std::fprintf(stderr, "usage: %s [--warmup FRAMES] [--frames FRAMES] [--size WIDTHxHEIGHT]\n", program);
	std::exit(2);
}

uint64_t parseCount(const char* program, const char* text) {
	char* end = nullptr;
	errno = 0;
	unsigned long long value = std::strtoull(text, &end, 10);
	// Rejects empty text, trailing characters, values past unsigned long long (errno ERANGE) and
	// zero, so both frame counts are at least 1.
	if (errno != 0 || end == text || *end != '\0' || value == 0) usage(program);
	return value;
}

void parseSize(const char* program, const char* text, FrameOptions& options) {
	int width = 0, height = 0;
	char rest = 0;
	// sscanf returns 3 when anything follows the height, so "800x600" passes while "800x600p" and
	// "800" do not.
	if (std::sscanf(text, "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 || height <= 0) usage(program);
	options.width = width;
	options.height = height;
}

using GLCallCounts = void (*)(uint64_t*, uint64_t*, uint64_t*);

// The preloaded call counter's, or null.
GLCallCounts glCallCounts() {
	// RTLD_DEFAULT searches the global symbols, where an LD_PRELOADed library's export is found;
	// the static makes the lookup happen once.
	static const auto counts = reinterpret_cast<GLCallCounts>(dlsym(RTLD_DEFAULT, "nodesceneGLCallCounts"));
	return counts;
}

} // namespace

FrameOptions parseFrameOptions(int argc, char** argv) {
	FrameOptions options;
	for (int i = 1; i < argc; ++i) {
		// Every option takes a value, so a flag in last place is a usage error.
		if (i + 1 >= argc) usage(argv[0]);
		if (std::strcmp(argv[i], "--warmup") == 0) {
			options.warmupFrames = parseCount(argv[0], argv[++i]);
		} else if (std::strcmp(argv[i], "--frames") == 0) {
			options.measuredFrames = parseCount(argv[0], argv[++i]);
		} else if (std::strcmp(argv[i], "--size") == 0) {
			parseSize(argv[0], argv[++i], options);
		} else {
			usage(argv[0]);
		}
	}
	return options;
}

FrameSample takeFrameSample() {
	FrameSample sample;
	sample.wallSeconds = clockSeconds(CLOCK_MONOTONIC);
	sample.realSeconds = clockSeconds(CLOCK_REALTIME);
	sample.cpuSeconds = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
	sample.mainCpuSeconds = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
	sample.news = benchNewCount();
	sample.mallocs = benchMallocCount();
	sample.mainMallocs = benchThreadMallocCount();
	if (GLCallCounts counts = glCallCounts()) counts(&sample.glCalls, &sample.glRedundant, &sample.glDraws);
	return sample;
}

FrameMeter::FrameMeter(const FrameOptions& options) : options(options), start(takeFrameSample()) {
	glCallCounts();  // looked up now, not while a frame is measured
	// A malformed value leaves launchRealSeconds at -1, and print then leaves out launch_ms.
	if (const char* launch = std::getenv("NODESCENE_BENCH_LAUNCH_NS")) {
		char* end = nullptr;
		unsigned long long ns = std::strtoull(launch, &end, 10);
		if (end != launch && *end == '\0') launchRealSeconds = static_cast<double>(ns) * 1e-9;
	}
}

bool FrameMeter::atFrameStart(uint64_t framesSwapped) {
	if (finished) return false;
	// With the default 300 warm-up and 1500 measured frames, firstFrame is taken at count 1,
	// measureBegin at 300 and measureEnd at 1800. Once finished, every later call returns false. A
	// warm-up of 1 takes firstFrame and measureBegin at the same call.
	if (framesSwapped == 1) firstFrame = takeFrameSample();
	if (framesSwapped == options.warmupFrames) {
		measureBegin = takeFrameSample();
		CALLGRIND_START_INSTRUMENTATION;
	}
	if (framesSwapped == options.warmupFrames + options.measuredFrames) {
		CALLGRIND_STOP_INSTRUMENTATION;
		measureEnd = takeFrameSample();
		finished = true;
		return false;
	}
	return true;
}

bool FrameMeter::print() const {
	if (!finished) {
		std::fprintf(stderr, "the run ended before its %llu measured frames\n",
		             static_cast<unsigned long long>(options.measuredFrames));
		return false;
	}
	const double frames = static_cast<double>(options.measuredFrames);
	const double wall = measureEnd.wallSeconds - measureBegin.wallSeconds;
	rusage usage{};
	// Read at print time, so the peak covers the whole run so far, start-up and warm-up included.
	getrusage(RUSAGE_SELF, &usage);

	// The counter difference is taken in integers before dividing: 12000 news over 1500 frames
	// gives 8.000.
	auto perFrame = [frames](uint64_t begin, uint64_t end) { return static_cast<double>(end - begin) / frames; };
	// 1500 frames in 25 seconds print fps=60.0 and ms_per_frame=16.6667.
	std::printf("fps=%.1f", frames / wall);
	std::printf(" ms_per_frame=%.4f", wall * 1e3 / frames);
	std::printf(" cpu_ms_per_frame=%.4f", (measureEnd.cpuSeconds - measureBegin.cpuSeconds) * 1e3 / frames);
	std::printf(" main_cpu_ms_per_frame=%.4f",
	            (measureEnd.mainCpuSeconds - measureBegin.mainCpuSeconds) * 1e3 / frames);
	std::printf(" new_per_frame=%.3f", perFrame(measureBegin.news, measureEnd.news));
	if (benchMallocCounted()) {
		std::printf(" malloc_per_frame=%.3f", perFrame(measureBegin.mallocs, measureEnd.mallocs));
		std::printf(" main_malloc_per_frame=%.3f", perFrame(measureBegin.mainMallocs, measureEnd.mainMallocs));
	}
	if (glCallCounts()) {
		std::printf(" gl_calls_per_frame=%.2f", perFrame(measureBegin.glCalls, measureEnd.glCalls));
		std::printf(" gl_redundant_per_frame=%.2f", perFrame(measureBegin.glRedundant, measureEnd.glRedundant));
		std::printf(" gl_draws_per_frame=%.2f", perFrame(measureBegin.glDraws, measureEnd.glDraws));
	}
	std::printf(" peak_rss_mb=%.2f", static_cast<double>(usage.ru_maxrss) / 1024.0);  // ru_maxrss is in KiB
	std::printf(" start_ms=%.2f", (firstFrame.wallSeconds - start.wallSeconds) * 1e3);
	if (launchRealSeconds >= 0.0) std::printf(" launch_ms=%.2f", (firstFrame.realSeconds - launchRealSeconds) * 1e3);
	std::printf("\n");
	std::fflush(stdout);
	return true;
}
