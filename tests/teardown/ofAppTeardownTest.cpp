// The application object's end of life, in-process: what deleting it does
// through each of its bases, and the failure paths. Run under the sanitizer
// build, LeakSanitizer also checks that every deletion frees the whole object.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "failingAllocation.h"
#include "ofApp.h"

namespace {

int destructions = 0;

// Counts its destructions. No constructor of its own, so `new RecordingApp()`
// value-initialises it as main does with the real application.
class RecordingApp : public ofApp {
public:
	~RecordingApp() override { ++destructions; }
};

struct ThrowsOnDestruction {
	~ThrowsOnDestruction() noexcept(false) { throw std::runtime_error("member destructor failed"); }
};

// Its member's destructor throws after its own body, as the camera's
// withdrawal from the update event may.
class AppWithThrowingMember : public ofApp {
public:
	ThrowsOnDestruction member;
};

bool updateHasListeners() { return ofEvents().update.hasDelegates(); }

} // namespace

TEST(ofAppTeardown, CameraRegistersOnConstructionAndWithdrawsOnDestruction) {
	ASSERT_FALSE(updateHasListeners());
	auto* app = new ofApp();
	EXPECT_TRUE(updateHasListeners());
	EXPECT_TRUE(app->camera.getMouseInputEnabled());
	delete app;
	EXPECT_FALSE(updateHasListeners());
}

TEST(ofAppTeardown, WithdrawalLeavesOtherListenersOfTheSamePriorityInPlace) {
	auto* first = new ofApp();
	auto* second = new ofApp();
	delete first;
	EXPECT_TRUE(updateHasListeners()) << "the second camera's registration must stay";
	delete second;
	EXPECT_FALSE(updateHasListeners());
}

// A process that ends before setup tears down an object that has no
// hierarchy and no trail: nothing is followed through the null pointers.
TEST(ofAppTeardown, ObjectThatNeverRanSetupIsTornDownTheSameWay) {
	destructions = 0;
	ofBaseApp* app = new RecordingApp();
	auto* probe = static_cast<ofApp*>(app);
	for (ofNode* node : probe->nodes) EXPECT_EQ(node, nullptr);
	EXPECT_EQ(probe->trail.size(), 0u);
	EXPECT_EQ(probe->node2.getParent(), nullptr);
	delete app;
	EXPECT_EQ(destructions, 1);
	EXPECT_FALSE(updateHasListeners());
}

TEST(ofAppTeardown, FullTrailAndLinkedHierarchyAreReleased) {
	auto* app = new ofApp();
	app->node2.setParent(app->node1, false);
	app->node5.setParent(app->node4, false);
	for (int i = 0; i < 1000; ++i) app->trail.addVertex(ofVec3f(static_cast<float>(i), 0, 0));
	ASSERT_EQ(app->trail.size(), 1000u);
	delete static_cast<ofBaseApp*>(app);
	EXPECT_FALSE(updateHasListeners());
}

// ofBaseSoundOutput is a secondary base: its pointer is not the object's
// address, yet deleting through it must run the whole teardown and free the
// whole object (the address sanitizer reports a mismatched free otherwise).
TEST(ofAppTeardown, DeletingThroughTheSoundOutputBaseFreesTheWholeObject) {
	destructions = 0;
	auto* app = new RecordingApp();
	ofBaseSoundOutput* output = app;
	ASSERT_NE(static_cast<void*>(output), static_cast<void*>(app));
	delete output;
	EXPECT_EQ(destructions, 1);
	EXPECT_FALSE(updateHasListeners());
}

// Every destructor from the member up to ofBaseSoundInput and
// ofBaseSoundOutput may throw; were one of them noexcept, the exception would
// end the process here instead of reaching the test.
TEST(ofAppTeardown, ExceptionFromAMemberDestructorPassesOnAfterTheRestIsReleased) {
	ofBaseApp* app = new AppWithThrowingMember();
	EXPECT_THROW(delete app, std::runtime_error);
	EXPECT_FALSE(updateHasListeners()) << "the camera, destroyed after the throwing member, must still withdraw";
}

TEST(ofAppTeardown, RunAppDeletesTheObjectWhenItCannotTakeOwnership) {
	destructions = 0;
	auto* app = new RecordingApp();
	failNextAllocation = true;  // the shared pointer's count is the first allocation
	EXPECT_THROW(ofRunApp(app), std::bad_alloc);
	failNextAllocation = false;
	EXPECT_EQ(destructions, 1);
	EXPECT_FALSE(updateHasListeners());
}
