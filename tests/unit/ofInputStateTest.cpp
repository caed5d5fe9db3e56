#include <gtest/gtest.h>

#include <optional>

#include "events/ofInputState.h"

TEST(OfInputState, StartsWithNothingHeld) {
	ofInputState state;
	EXPECT_EQ(state.getMouseX(), 0);
	EXPECT_EQ(state.getMouseY(), 0);
	EXPECT_FALSE(state.isAnyMousePressed());
	for (int button = 0; button < OF_MOUSE_BUTTON_COUNT; ++button) EXPECT_FALSE(state.isMousePressed(button));
	EXPECT_FALSE(state.isKeyPressed('m'));
	EXPECT_FALSE(state.isKeyPressed(OF_KEY_ESC));
}

// Positions are kept as given, outside the window included.
TEST(OfInputState, MousePositionAsSet) {
	const int positions[][2] = {{300, 200}, {-15, -3}, {0, 0}, {2047, 1535}};
	ofInputState state;
	for (const auto& p : positions) {
		state.setMousePosition(p[0], p[1]);
		EXPECT_EQ(state.getMouseX(), p[0]);
		EXPECT_EQ(state.getMouseY(), p[1]);
	}
}

TEST(OfInputState, ButtonsAreIndependent) {
	ofInputState state;
	state.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
	state.setMousePressed(OF_MOUSE_BUTTON_RIGHT, true);
	EXPECT_TRUE(state.isMousePressed(OF_MOUSE_BUTTON_LEFT));
	EXPECT_FALSE(state.isMousePressed(OF_MOUSE_BUTTON_MIDDLE));
	EXPECT_TRUE(state.isMousePressed(OF_MOUSE_BUTTON_RIGHT));
	EXPECT_TRUE(state.isAnyMousePressed());

	state.setMousePressed(OF_MOUSE_BUTTON_LEFT, false);
	EXPECT_FALSE(state.isMousePressed(OF_MOUSE_BUTTON_LEFT));
	EXPECT_TRUE(state.isMousePressed(OF_MOUSE_BUTTON_RIGHT));
	EXPECT_TRUE(state.isAnyMousePressed());

	state.setMousePressed(OF_MOUSE_BUTTON_RIGHT, false);
	EXPECT_FALSE(state.isAnyMousePressed());
}

TEST(OfInputState, ButtonsOutsideTheRangeAreIgnored) {
	ofInputState state;
	state.setMousePressed(-1, true);
	state.setMousePressed(OF_MOUSE_BUTTON_COUNT, true);
	EXPECT_FALSE(state.isAnyMousePressed());
	EXPECT_FALSE(state.isMousePressed(-1));
	EXPECT_FALSE(state.isMousePressed(OF_MOUSE_BUTTON_COUNT));
}

// Physical keys as the window numbers them, whatever they type.
constexpr int keyM = 77;
constexpr int keypadKey = 320;
constexpr int shiftKey = 340;

// Keys are the typed character: 'm' and 'M' are different keys.
TEST(OfInputState, KeysByTypedCharacter) {
	ofInputState state;
	state.pressKey(keyM, 'M');
	EXPECT_TRUE(state.isKeyPressed('M'));
	EXPECT_FALSE(state.isKeyPressed('m'));
	state.pressKey(keypadKey, 'm');
	EXPECT_TRUE(state.isKeyPressed('m'));
	EXPECT_EQ(state.releaseKey(keyM), std::optional<int>('M'));
	EXPECT_FALSE(state.isKeyPressed('M'));
	EXPECT_TRUE(state.isKeyPressed('m'));
	state.pressKey(shiftKey, OF_KEY_LEFT_SHIFT);
	EXPECT_TRUE(state.isKeyPressed(OF_KEY_LEFT_SHIFT));
	EXPECT_FALSE(state.isKeyPressed(OF_KEY_RIGHT_SHIFT));
}

// A character typed by two held keys stays down until both are released.
TEST(OfInputState, TwoKeysTypingOneCharacter) {
	ofInputState state;
	state.pressKey(keyM, 'm');
	state.pressKey(keypadKey, 'm');
	EXPECT_EQ(state.releaseKey(keyM), std::optional<int>('m'));
	EXPECT_TRUE(state.isKeyPressed('m'));
	EXPECT_EQ(state.releaseKey(keypadKey), std::optional<int>('m'));
	EXPECT_FALSE(state.isKeyPressed('m'));
	// A release with nothing held changes nothing, and a later press counts once.
	EXPECT_EQ(state.releaseKey(keypadKey), std::nullopt);
	state.pressKey(keyM, 'm');
	EXPECT_TRUE(state.isKeyPressed('m'));
	state.releaseKey(keyM);
	EXPECT_FALSE(state.isKeyPressed('m'));
}

// An auto-repeat is no second press, and keeps what the key typed first: with
// Shift pressed while m repeats, its release still lets go of m.
TEST(OfInputState, AutoRepeatKeepsTheFirstCode) {
	ofInputState state;
	state.pressKey(keyM, 'm');
	state.pressKey(keyM, 'm');
	state.pressKey(keyM, 'M');
	EXPECT_TRUE(state.isKeyPressed('m'));
	EXPECT_FALSE(state.isKeyPressed('M'));
	EXPECT_EQ(state.releaseKey(keyM), std::optional<int>('m'));
	EXPECT_FALSE(state.isKeyPressed('m'));
}

TEST(OfInputState, ReleasingOneKeyKeepsTheOthers) {
	ofInputState state;
	const int keys[] = {'a', 'm', OF_KEY_ESC, 'z'};
	for (int key : keys) state.pressKey(key, key);
	state.releaseKey('m');
	EXPECT_TRUE(state.isKeyPressed('a'));
	EXPECT_FALSE(state.isKeyPressed('m'));
	EXPECT_TRUE(state.isKeyPressed(OF_KEY_ESC));
	EXPECT_TRUE(state.isKeyPressed('z'));
}

// Keys beyond the set's size are not held; the others stay as they are.
TEST(OfInputState, KeysBeyondTheSetAreNotHeld) {
	ofInputState state;
	for (int source = 0; source < ofInputState::maxHeldKeys; ++source) state.pressKey(source, 'a' + source);
	state.pressKey(ofInputState::maxHeldKeys, OF_KEY_ESC);
	EXPECT_FALSE(state.isKeyPressed(OF_KEY_ESC));
	EXPECT_EQ(state.releaseKey(ofInputState::maxHeldKeys), std::nullopt);
	EXPECT_TRUE(state.isKeyPressed('a'));
	EXPECT_TRUE(state.isKeyPressed('a' + ofInputState::maxHeldKeys - 1));
	state.releaseKey(0);
	state.pressKey(ofInputState::maxHeldKeys, OF_KEY_ESC);
	EXPECT_TRUE(state.isKeyPressed(OF_KEY_ESC));
}

TEST(OfInputState, ClearForgetsEverything) {
	ofInputState state;
	state.setMousePosition(5, 6);
	state.setMousePressed(OF_MOUSE_BUTTON_MIDDLE, true);
	state.pressKey(keyM, 'm');
	state.clear();
	EXPECT_EQ(state.getMouseX(), 0);
	EXPECT_EQ(state.getMouseY(), 0);
	EXPECT_FALSE(state.isAnyMousePressed());
	EXPECT_FALSE(state.isKeyPressed('m'));
}

TEST(OfInputState, OneSharedState) {
	ofInputState& state = ofGetInputState();
	EXPECT_EQ(&ofGetInputState(), &state);
	state.pressKey('Q', 'q');
	EXPECT_TRUE(ofGetInputState().isKeyPressed('q'));
	state.clear();
}
