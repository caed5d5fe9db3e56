#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace testsupport {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class Deadline {
public:
	explicit Deadline(milliseconds timeout) : end(Clock::now() + timeout) {}

	bool expired() const { return Clock::now() >= end; }
	milliseconds remaining() const {
		auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
		return std::max(left, milliseconds(0));
	}

private:
	Clock::time_point end;
};

// Asks `done` every `interval` until it answers true or `timeout` has passed;
// returns its last answer, so a condition met just at the deadline counts.
template <class Predicate>
bool waitUntil(Predicate done, milliseconds timeout, milliseconds interval = milliseconds(5)) {
	Deadline deadline(timeout);
	for (;;) {
		if (done()) return true;
		if (deadline.expired()) return done();
		std::this_thread::sleep_for(std::min(interval, deadline.remaining()));
	}
}

} // namespace testsupport
