#pragma once

#include <cstdint>

// The toolkit's clock runs on the system's monotonic time, so a change of the
// time of day cannot make it run backwards. ofRunApp resets it just before setup.
void ofResetElapsedTimeCounter();
float ofGetElapsedTimef();               // seconds since the reset
uint64_t ofGetElapsedTimeMillis();       // milliseconds since the reset
uint64_t ofGetElapsedTimeMicros();       // microseconds since the reset

// Seeds the C library's rand() from the time of day and the process id.
void ofSeedRandom();

// Where the clock reads the time, in microseconds of any fixed origin. Tests
// put a scripted clock here; nullptr restores the system's monotonic clock.
using ofClockSource = uint64_t (*)();
void ofSetClockSource(ofClockSource source);
