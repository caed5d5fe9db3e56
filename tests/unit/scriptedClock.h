#pragma once

#include <cstdint>

#include "utils/ofUtils.h"

// A clock that reads whatever the test sets, in microseconds. While one
// exists it is the toolkit's clock source; the system clock comes back when it
// goes out of scope.
class ScriptedClock {
public:
	explicit ScriptedClock(uint64_t startMicros = 1'000'000'000) {
		now() = startMicros;
		ofSetClockSource(&read);
		ofResetElapsedTimeCounter();
	}
	ScriptedClock(const ScriptedClock&) = delete;
	ScriptedClock& operator=(const ScriptedClock&) = delete;
	~ScriptedClock() { ofSetClockSource(nullptr); }

	void set(uint64_t micros) { now() = micros; }
	void advance(uint64_t micros) { now() += micros; }
	uint64_t get() const { return now(); }

private:
	static uint64_t& now() {
		static uint64_t micros = 0;
		return micros;
	}
	static uint64_t read() { return now(); }
};
