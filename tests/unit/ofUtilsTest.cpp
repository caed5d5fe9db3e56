#include <cstdint>

#include <gtest/gtest.h>

#include "scriptedClock.h"
#include "utils/ofUtils.h"

// Elapsed time after the reset, read in seconds (single precision: the
// microseconds times 1e-6), whole milliseconds and microseconds.
TEST(OfUtilsClock, ElapsedTimeSinceTheReset) {
	// The last ones come out different when worked in double precision.
	const uint64_t elapsedCases[] = {
	    0, 1, 999, 1000, 1001, 16'667, 999'999, 1'500'000, 3'600'000'000ull,
	    123'456'789, 987'654'321, 3'141'592'653ull,
	};
	ScriptedClock clock(5'000'000);
	for (uint64_t elapsed : elapsedCases) {
		SCOPED_TRACE(elapsed);
		clock.set(5'000'000 + elapsed);
		EXPECT_EQ(ofGetElapsedTimeMicros(), elapsed);
		EXPECT_EQ(ofGetElapsedTimeMillis(), elapsed / 1000);
		EXPECT_EQ(ofGetElapsedTimef(), static_cast<float>(elapsed) * 1e-6f);
		const double seconds = static_cast<double>(elapsed) * 1e-6;
		EXPECT_NEAR(ofGetElapsedTimef(), seconds, seconds * 1e-6 + 1e-9);
	}
}

TEST(OfUtilsClock, ResetRestartsFromZero) {
	ScriptedClock clock(7'000'000);
	clock.advance(2'000'000);
	EXPECT_EQ(ofGetElapsedTimeMillis(), 2000u);
	ofResetElapsedTimeCounter();
	EXPECT_EQ(ofGetElapsedTimeMicros(), 0u);
	EXPECT_EQ(ofGetElapsedTimef(), 0.0f);
	clock.advance(250'000);
	EXPECT_EQ(ofGetElapsedTimeMillis(), 250u);
	EXPECT_EQ(ofGetElapsedTimef(), 250'000.0f * 1e-6f);
}

TEST(OfUtilsClock, NullSourceRestoresTheSystemClock) {
	{
		ScriptedClock clock(1'000);
		clock.set(1'000 + 10'000'000'000ull);
		ASSERT_EQ(ofGetElapsedTimeMicros(), 10'000'000'000ull);
	}
	// The scripted clock stands far ahead, but is no longer read.
	ofResetElapsedTimeCounter();
	const uint64_t first = ofGetElapsedTimeMicros();
	const uint64_t second = ofGetElapsedTimeMicros();
	EXPECT_LT(first, 10'000'000'000ull);
	EXPECT_LE(first, second);
}
