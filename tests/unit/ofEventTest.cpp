#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/ofEvent.h"

namespace {

// Each call appends "<receiver name>.<handler>" to a shared log, so the log
// shows which registrations ran and in what order.
struct Listener {
	Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
	void f(int& value) {
		log.push_back(name + ".f");
		++value;
	}
	void g(int& value) {
		log.push_back(name + ".g");
		++value;
	}
	std::string name;
	std::vector<std::string>& log;
};

class OfEvent : public ::testing::Test {
protected:
	std::vector<std::string> notify() {
		log.clear();
		int calls = 0;
		ofNotifyEvent(event, calls);
		EXPECT_EQ(calls, static_cast<int>(log.size()));
		return log;
	}

	ofEvent<int> event;
	std::vector<std::string> log;
	Listener a{"a", log};
	Listener b{"b", log};
	Listener c{"c", log};
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(OfEvent, NoListenersNothingRuns) { EXPECT_EQ(notify(), Log{}); }

// A listener registered first at priority 200 still runs after those at 100:
// the camera's update registers before the application's.
TEST_F(OfEvent, LowerPriorityFirstEqualPriorityInRegistrationOrder) {
	ofAddListener(event, &a, &Listener::f, 200);
	ofAddListener(event, &b, &Listener::f, 100);
	ofAddListener(event, &c, &Listener::f, 100);
	ofAddListener(event, &a, &Listener::g, 100);
	ofAddListener(event, &c, &Listener::g, 200);
	ofAddListener(event, &b, &Listener::g, -5);
	EXPECT_EQ(notify(), (Log{"b.g", "b.f", "c.f", "a.g", "a.f", "c.g"}));
	// Notifying again runs the same list again.
	EXPECT_EQ(notify(), (Log{"b.g", "b.f", "c.f", "a.g", "a.f", "c.g"}));
}

TEST_F(OfEvent, ListenersShareTheArgumentsByReference) {
	ofAddListener(event, &a, &Listener::f, 100);
	ofAddListener(event, &b, &Listener::f, 100);
	int value = 40;
	ofNotifyEvent(event, value);
	EXPECT_EQ(value, 42);
}

// Of two identical registrations, removal takes the earlier one: "a.f" moves
// from before "b.f" to after it.
TEST_F(OfEvent, RemovalTakesOnlyTheFirstMatchingRegistration) {
	ofAddListener(event, &a, &Listener::f, 100);
	ofAddListener(event, &b, &Listener::f, 100);
	ofAddListener(event, &a, &Listener::f, 100);
	ofAddListener(event, &a, &Listener::f, 200);
	ofAddListener(event, &a, &Listener::g, 100);
	ASSERT_EQ(notify(), (Log{"a.f", "b.f", "a.f", "a.g", "a.f"}));

	ofRemoveListener(event, &a, &Listener::f, 100);
	EXPECT_EQ(notify(), (Log{"b.f", "a.f", "a.g", "a.f"}));
	ofRemoveListener(event, &a, &Listener::f, 100);
	EXPECT_EQ(notify(), (Log{"b.f", "a.g", "a.f"}));
	ofRemoveListener(event, &a, &Listener::f, 200);
	EXPECT_EQ(notify(), (Log{"b.f", "a.g"}));
}

// Receiver, handler and priority must all match.
TEST_F(OfEvent, RemovalWithoutAMatchChangesNothing) {
	ofAddListener(event, &a, &Listener::f, 100);
	ofAddListener(event, &b, &Listener::g, 200);
	const Log before{"a.f", "b.g"};
	ASSERT_EQ(notify(), before);

	struct Case {
		const char* what;
		Listener* receiver;
		void (Listener::*handler)(int&);
		int priority;
	};
	const Case cases[] = {
	    {"other priority", &a, &Listener::f, 200},
	    {"other handler", &a, &Listener::g, 100},
	    {"other receiver", &c, &Listener::f, 100},
	    {"other receiver and priority", &b, &Listener::f, 100},
	};
	for (const Case& k : cases) {
		SCOPED_TRACE(k.what);
		ofRemoveListener(event, k.receiver, k.handler, k.priority);
		EXPECT_EQ(notify(), before);
	}
}

TEST_F(OfEvent, RemovingEveryListenerLeavesAnEmptyEvent) {
	ofAddListener(event, &a, &Listener::f, 100);
	ofAddListener(event, &b, &Listener::f, 200);
	ofRemoveListener(event, &b, &Listener::f, 200);
	ofRemoveListener(event, &a, &Listener::f, 100);
	EXPECT_EQ(notify(), Log{});
	ofRemoveListener(event, &a, &Listener::f, 100);
	EXPECT_EQ(notify(), Log{});
	// A listener added after that runs as the only one.
	ofAddListener(event, &c, &Listener::g, 100);
	EXPECT_EQ(notify(), Log{"c.g"});
}

// A registration removed and added again goes behind the others of its priority.
TEST_F(OfEvent, ReAddedListenerGoesLastInItsPriority) {
	ofAddListener(event, &a, &Listener::f, 100);
	ofAddListener(event, &b, &Listener::f, 100);
	ofAddListener(event, &c, &Listener::f, 200);
	ofRemoveListener(event, &a, &Listener::f, 100);
	ofAddListener(event, &a, &Listener::f, 100);
	EXPECT_EQ(notify(), (Log{"b.f", "a.f", "c.f"}));
}
