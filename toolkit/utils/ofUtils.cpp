/*
 * Keeps the toolkit clock as a replaceable microsecond source plus a start reading, and every
 * elapsed-time query subtracts that start from the source's current value. Setting a source or
 * resetting re-reads the start, so elapsed time restarts at zero. Also seeds rand() from the time
 * and process id.
 */
#include "utils/ofUtils.h"

#include <chrono>
#include <cstdlib>
#include <sys/time.h>
#include <unistd.h>

namespace {

uint64_t monotonicMicros() {
	using namespace std::chrono;
	return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

ofClockSource clockSource = monotonicMicros;
// Read during static initialisation, so until the first reset elapsed time counts from program
// start.
uint64_t startMicros = monotonicMicros();

} // namespace

void ofSetClockSource(ofClockSource source) {
	clockSource = source ? source : monotonicMicros;
	startMicros = clockSource();
}

void ofResetElapsedTimeCounter() { startMicros = clockSource(); }

uint64_t ofGetElapsedTimeMicros() { return clockSource() - startMicros; }

uint64_t ofGetElapsedTimeMillis() { return ofGetElapsedTimeMicros() / 1000; }

// For example, 1,500,000 microseconds gives 1.5 seconds.
float ofGetElapsedTimef() { return static_cast<float>(ofGetElapsedTimeMicros()) * 1e-6f; }

void ofSeedRandom() {
	timeval now;
	gettimeofday(&now, nullptr);
	std::srand(static_cast<unsigned>(now.tv_sec) ^ static_cast<unsigned>(now.tv_usec) ^
	           (static_cast<unsigned>(getpid()) << 16));
}
