#include "frame_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>

#include "alloc_counter.h"

namespace {

double clockSeconds(clockid_t clock) {
	timespec now{};
	clock_gettime(clock, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

[[noreturn]] void usage(const char* program) {
	std::fprintf(stderr, "usage: %s [--warmup FRAMES] [--frames FRAMES]\n", program);
	std::exit(2);
}

uint64_t parseCount(const char* program, const char* text) {
	char* end = nullptr;
	errno = 0;
	unsigned long long value = std::strtoull(text, &end, 10);
	if (errno != 0 || end == text || *end != '\0' || value == 0) usage(program);
	return value;
}

} // namespace

FrameOptions parseFrameOptions(int argc, char** argv) {
	FrameOptions options;
	for (int i = 1; i < argc; ++i) {
		if (i + 1 >= argc) usage(argv[0]);
		if (std::strcmp(argv[i], "--warmup") == 0) {
			options.warmupFrames = parseCount(argv[0], argv[++i]);
		} else if (std::strcmp(argv[i], "--frames") == 0) {
			options.measuredFrames = parseCount(argv[0], argv[++i]);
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
	return sample;
}

FrameMeter::FrameMeter(const FrameOptions& options) : options(options), start(takeFrameSample()) {
	if (const char* launch = std::getenv("NODESCENE_BENCH_LAUNCH_NS")) {
		char* end = nullptr;
		unsigned long long ns = std::strtoull(launch, &end, 10);
		if (end != launch && *end == '\0') launchRealSeconds = static_cast<double>(ns) * 1e-9;
	}
}

bool FrameMeter::atFrameStart(uint64_t framesSwapped) {
	if (finished) return false;
	if (framesSwapped == 1) firstFrame = takeFrameSample();
	if (framesSwapped == options.warmupFrames) measureBegin = takeFrameSample();
	if (framesSwapped == options.warmupFrames + options.measuredFrames) {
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
	getrusage(RUSAGE_SELF, &usage);

	std::printf("fps=%.1f", frames / wall);
	std::printf(" cpu_ms_per_frame=%.4f", (measureEnd.cpuSeconds - measureBegin.cpuSeconds) * 1e3 / frames);
	std::printf(" main_cpu_ms_per_frame=%.4f",
	            (measureEnd.mainCpuSeconds - measureBegin.mainCpuSeconds) * 1e3 / frames);
	std::printf(" new_per_frame=%.3f", static_cast<double>(measureEnd.news - measureBegin.news) / frames);
	if (benchMallocCounted()) {
		std::printf(" malloc_per_frame=%.3f", static_cast<double>(measureEnd.mallocs - measureBegin.mallocs) / frames);
	}
	std::printf(" peak_rss_mb=%.2f", static_cast<double>(usage.ru_maxrss) / 1024.0);  // ru_maxrss is in KiB
	std::printf(" start_ms=%.2f", (firstFrame.wallSeconds - start.wallSeconds) * 1e3);
	if (launchRealSeconds >= 0.0) std::printf(" launch_ms=%.2f", (firstFrame.realSeconds - launchRealSeconds) * 1e3);
	std::printf("\n");
	std::fflush(stdout);
	return true;
}
