// GLFW's input, as the numbers its callbacks get, turned into the core events
// and the polled input state, without a display.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "CoreEventLog.h"
#include "events/ofInputState.h"
#include "window/ofGLFWInputTranslator.h"

namespace {

using Lines = std::vector<std::string>;

std::string pressed(int code) { return "key pressed " + std::to_string(code); }
std::string released(int code) { return "key released " + std::to_string(code); }

class OfGLFWInputTranslator : public ::testing::Test {
protected:
	// Returns whether the window was asked to close.
	bool press(int key, int mods = 0, const char* layoutName = nullptr, int scancode = 0) {
		return input.onKey(key, scancode, GLFW_PRESS, mods, layoutName);
	}
	bool release(int key, int scancode = 0) { return input.onKey(key, scancode, GLFW_RELEASE, 0, nullptr); }
	// A printable key as GLFW reports it: the key, then the character it types.
	bool type(int key, unsigned int codepoint, int mods = 0, int scancode = 0) {
		bool close = press(key, mods, nullptr, scancode);
		return input.onChar(codepoint) || close;
	}
	// A key that types nothing, as with Control held: the poll ends after it.
	bool pressAlone(int key, int mods, const char* layoutName) {
		bool close = press(key, mods, layoutName);
		return input.onPollEnd() || close;
	}

	ofInputState state;
	ofGLFWInputTranslator input{state};
	testsupport::CoreEventLog log;
};

} // namespace

struct SpecialKeyCase {
	int glfwKey;
	int code;
};

// Keys that type no character report at once, with no character to wait for.
TEST_F(OfGLFWInputTranslator, KeysWithoutACharacterReportTheirCode) {
	const SpecialKeyCase cases[] = {
	    {GLFW_KEY_ENTER, OF_KEY_RETURN},
	    {GLFW_KEY_KP_ENTER, OF_KEY_RETURN},
	    {GLFW_KEY_BACKSPACE, OF_KEY_BACKSPACE},
	    {GLFW_KEY_TAB, OF_KEY_TAB},
	    {GLFW_KEY_DELETE, OF_KEY_DEL},
	    {GLFW_KEY_LEFT, OF_KEY_LEFT},
	    {GLFW_KEY_RIGHT, OF_KEY_RIGHT},
	    {GLFW_KEY_UP, OF_KEY_UP},
	    {GLFW_KEY_DOWN, OF_KEY_DOWN},
	    {GLFW_KEY_PAGE_UP, OF_KEY_PAGE_UP},
	    {GLFW_KEY_PAGE_DOWN, OF_KEY_PAGE_DOWN},
	    {GLFW_KEY_HOME, OF_KEY_HOME},
	    {GLFW_KEY_END, OF_KEY_END},
	    {GLFW_KEY_INSERT, OF_KEY_INSERT},
	    {GLFW_KEY_LEFT_SHIFT, OF_KEY_LEFT_SHIFT},
	    {GLFW_KEY_RIGHT_SHIFT, OF_KEY_RIGHT_SHIFT},
	    {GLFW_KEY_LEFT_CONTROL, OF_KEY_LEFT_CONTROL},
	    {GLFW_KEY_RIGHT_CONTROL, OF_KEY_RIGHT_CONTROL},
	    {GLFW_KEY_LEFT_ALT, OF_KEY_LEFT_ALT},
	    {GLFW_KEY_RIGHT_ALT, OF_KEY_RIGHT_ALT},
	    {GLFW_KEY_LEFT_SUPER, OF_KEY_LEFT_SUPER},
	    {GLFW_KEY_RIGHT_SUPER, OF_KEY_RIGHT_SUPER},
	    {GLFW_KEY_CAPS_LOCK, OF_KEY_CAPS_LOCK},
	    {GLFW_KEY_F1, OF_KEY_F1},
	    {GLFW_KEY_F2, OF_KEY_F2},
	    {GLFW_KEY_F7, OF_KEY_F7},
	    {GLFW_KEY_F12, OF_KEY_F12},
	    // No code of the toolkit's: OF_KEY_OTHER plus GLFW's number.
	    {GLFW_KEY_F13, OF_KEY_OTHER + GLFW_KEY_F13},
	    {GLFW_KEY_F25, OF_KEY_OTHER + GLFW_KEY_F25},
	    {GLFW_KEY_NUM_LOCK, OF_KEY_OTHER + GLFW_KEY_NUM_LOCK},
	    {GLFW_KEY_SCROLL_LOCK, OF_KEY_OTHER + GLFW_KEY_SCROLL_LOCK},
	    {GLFW_KEY_PRINT_SCREEN, OF_KEY_OTHER + GLFW_KEY_PRINT_SCREEN},
	    {GLFW_KEY_PAUSE, OF_KEY_OTHER + GLFW_KEY_PAUSE},
	    {GLFW_KEY_MENU, OF_KEY_OTHER + GLFW_KEY_MENU},
	};
	for (const SpecialKeyCase& c : cases) {
		SCOPED_TRACE("GLFW key " + std::to_string(c.glfwKey));
		log.lines.clear();
		EXPECT_FALSE(press(c.glfwKey));
		EXPECT_EQ(log.lines, Lines{pressed(c.code)});
		EXPECT_TRUE(state.isKeyPressed(c.code));
		EXPECT_FALSE(release(c.glfwKey));
		EXPECT_FALSE(state.isKeyPressed(c.code));
		EXPECT_EQ(log.lines, (Lines{pressed(c.code), released(c.code)}));
	}
}

struct CharacterCase {
	int glfwKey;
	unsigned int codepoint;
	int mods;
};

// A printable key reports the character GLFW gives right after it, whatever
// the key's number: the layout decides what a key types.
TEST_F(OfGLFWInputTranslator, PrintableKeysReportTheCharacterThatFollows) {
	const CharacterCase cases[] = {
	    {GLFW_KEY_M, 'm', 0},
	    {GLFW_KEY_M, 'M', GLFW_MOD_SHIFT},
	    {GLFW_KEY_M, 'M', GLFW_MOD_CAPS_LOCK},
	    {GLFW_KEY_Q, 'a', 0},                 // a French layout
	    {GLFW_KEY_2, '@', GLFW_MOD_SHIFT},
	    {GLFW_KEY_SPACE, ' ', 0},
	    {GLFW_KEY_KP_1, '1', GLFW_MOD_NUM_LOCK},
	    {GLFW_KEY_KP_ADD, '+', 0},
	    {GLFW_KEY_KP_EQUAL, '=', 0},
	    {GLFW_KEY_E, 0x20AC, GLFW_MOD_ALT},  // the euro sign, typed with AltGr
	};
	for (const CharacterCase& c : cases) {
		SCOPED_TRACE("GLFW key " + std::to_string(c.glfwKey) + ", character " + std::to_string(c.codepoint));
		log.lines.clear();
		const int code = static_cast<int>(c.codepoint);
		EXPECT_FALSE(press(c.glfwKey, c.mods));
		EXPECT_TRUE(log.lines.empty());  // waits for its character
		EXPECT_FALSE(input.onChar(c.codepoint));
		EXPECT_TRUE(state.isKeyPressed(code));
		// The modifier may be let go first: the release reports what the press did.
		EXPECT_FALSE(release(c.glfwKey));
		EXPECT_FALSE(state.isKeyPressed(code));
		EXPECT_EQ(log.lines, (Lines{pressed(code), released(code)}));
	}
}

// A character with no key before it (an input method's) reports nothing; the
// next key pairs only with its own character.
TEST_F(OfGLFWInputTranslator, ACharacterPairsWithTheKeyBeforeIt) {
	EXPECT_FALSE(input.onChar('x'));
	EXPECT_FALSE(type(GLFW_KEY_A, 'a'));
	EXPECT_FALSE(input.onChar('b'));
	EXPECT_FALSE(release(GLFW_KEY_A));
	EXPECT_FALSE(state.isKeyPressed('b'));
	EXPECT_EQ(log.lines, (Lines{pressed('a'), released('a')}));
}

struct FallbackCase {
	int glfwKey;
	int mods;
	const char* layoutName;
	int code;
};

// With Control or Alt held GLFW gives a printable key no character: it reports
// its character in the layout, a letter in upper case when exactly one of
// Shift and Caps Lock is on, GLFW's number for it when the layout has no
// one-byte name.
TEST_F(OfGLFWInputTranslator, KeysThatTypeNothingReportTheirCharacterInTheLayout) {
	const int control = GLFW_MOD_CONTROL;
	const FallbackCase cases[] = {
	    {GLFW_KEY_M, control, "m", 'm'},
	    {GLFW_KEY_M, GLFW_MOD_ALT, "m", 'm'},
	    {GLFW_KEY_M, control | GLFW_MOD_SHIFT, "m", 'M'},
	    {GLFW_KEY_M, control | GLFW_MOD_CAPS_LOCK, "m", 'M'},
	    {GLFW_KEY_M, control | GLFW_MOD_SHIFT | GLFW_MOD_CAPS_LOCK, "m", 'm'},
	    {GLFW_KEY_Q, control, "a", 'a'},               // a French layout
	    {GLFW_KEY_M, control, nullptr, 'm'},           // no name: GLFW's number, in lower case
	    {GLFW_KEY_M, control | GLFW_MOD_SHIFT, nullptr, 'M'},
	    {GLFW_KEY_L, control, "\xC5\x82", 'l'},        // a Polish l, two bytes long
	    {GLFW_KEY_1, control | GLFW_MOD_SHIFT, "1", '1'},
	    {GLFW_KEY_1, control, "&", '&'},
	    {GLFW_KEY_KP_5, control, "5", '5'},
	};
	for (const FallbackCase& c : cases) {
		SCOPED_TRACE("GLFW key " + std::to_string(c.glfwKey) + ", mods " + std::to_string(c.mods));
		log.lines.clear();
		EXPECT_FALSE(pressAlone(c.glfwKey, c.mods, c.layoutName));
		EXPECT_TRUE(state.isKeyPressed(c.code));
		EXPECT_FALSE(release(c.glfwKey));
		EXPECT_FALSE(state.isKeyPressed(c.code));
		EXPECT_EQ(log.lines, (Lines{pressed(c.code), released(c.code)}));
	}
}

// A key that got no character is settled by the next key event as well as by
// the end of the poll, before that event.
TEST_F(OfGLFWInputTranslator, TheNextKeySettlesAKeyWithoutCharacter) {
	EXPECT_FALSE(press(GLFW_KEY_M, GLFW_MOD_CONTROL, "m"));
	EXPECT_FALSE(press(GLFW_KEY_LEFT_SHIFT, GLFW_MOD_CONTROL));
	EXPECT_FALSE(release(GLFW_KEY_M));
	EXPECT_FALSE(input.onPollEnd());
	EXPECT_EQ(log.lines, (Lines{pressed('m'), pressed(OF_KEY_LEFT_SHIFT), released('m')}));
}

// An auto-repeat reports the key again; the key stays held once, so one release lets it go.
TEST_F(OfGLFWInputTranslator, AutoRepeatReportsAgainAndHoldsOnce) {
	EXPECT_FALSE(type(GLFW_KEY_M, 'm'));
	EXPECT_FALSE(input.onKey(GLFW_KEY_M, 0, GLFW_REPEAT, 0, nullptr));
	EXPECT_FALSE(input.onChar('m'));
	EXPECT_FALSE(input.onKey(GLFW_KEY_LEFT, 0, GLFW_PRESS, 0, nullptr));
	EXPECT_FALSE(input.onKey(GLFW_KEY_LEFT, 0, GLFW_REPEAT, 0, nullptr));
	EXPECT_TRUE(state.isKeyPressed('m'));
	EXPECT_TRUE(state.isKeyPressed(OF_KEY_LEFT));
	EXPECT_FALSE(release(GLFW_KEY_M));
	EXPECT_FALSE(state.isKeyPressed('m'));
	EXPECT_FALSE(release(GLFW_KEY_LEFT));
	EXPECT_FALSE(state.isKeyPressed(OF_KEY_LEFT));
	EXPECT_EQ(log.lines, (Lines{pressed('m'), pressed('m'), pressed(OF_KEY_LEFT), pressed(OF_KEY_LEFT),
	                            released('m'), released(OF_KEY_LEFT)}));
}

// The row's 1 and the keypad's 1 type the same character: it is up only when both keys are.
TEST_F(OfGLFWInputTranslator, TwoKeysTypingOneCharacter) {
	EXPECT_FALSE(type(GLFW_KEY_1, '1'));
	EXPECT_FALSE(type(GLFW_KEY_KP_1, '1', GLFW_MOD_NUM_LOCK));
	EXPECT_FALSE(release(GLFW_KEY_1));
	EXPECT_TRUE(state.isKeyPressed('1'));
	EXPECT_FALSE(release(GLFW_KEY_KP_1));
	EXPECT_FALSE(state.isKeyPressed('1'));
	EXPECT_EQ(log.lines, (Lines{pressed('1'), pressed('1'), released('1'), released('1')}));
}

// A release of a key that never went down (held before the window had the
// focus) reports nothing.
TEST_F(OfGLFWInputTranslator, AReleaseWithoutPressReportsNothing) {
	EXPECT_FALSE(release(GLFW_KEY_M));
	EXPECT_FALSE(release(GLFW_KEY_ESCAPE));
	EXPECT_FALSE(release(GLFW_KEY_UNKNOWN, 26));
	EXPECT_TRUE(log.lines.empty());
}

// GLFW has no number for some keys (the euro sign or a Polish l on some
// layouts) and reports them as GLFW_KEY_UNKNOWN with their scancode: they
// report the character they type, and the release with the same scancode lets
// that character go.
TEST_F(OfGLFWInputTranslator, UnknownKeysReportTheCharacterTheyType) {
	const int euroScancode = 26;
	const int polishLScancode = 46;
	EXPECT_FALSE(type(GLFW_KEY_UNKNOWN, 0x20AC, 0, euroScancode));
	EXPECT_FALSE(type(GLFW_KEY_UNKNOWN, 0x142, 0, polishLScancode));
	EXPECT_TRUE(state.isKeyPressed(0x20AC));
	EXPECT_TRUE(state.isKeyPressed(0x142));
	EXPECT_FALSE(release(GLFW_KEY_UNKNOWN, polishLScancode));
	EXPECT_TRUE(state.isKeyPressed(0x20AC));
	EXPECT_FALSE(state.isKeyPressed(0x142));
	EXPECT_FALSE(release(GLFW_KEY_UNKNOWN, euroScancode));
	EXPECT_FALSE(state.isKeyPressed(0x20AC));
	EXPECT_EQ(log.lines, (Lines{pressed(0x20AC), pressed(0x142), released(0x142), released(0x20AC)}));
}

// An unknown key and a known key of the same number are different keys.
TEST_F(OfGLFWInputTranslator, AnUnknownKeyIsToldApartByItsScancodeAlone) {
	EXPECT_FALSE(type(GLFW_KEY_UNKNOWN, 0x20AC, 0, GLFW_KEY_M));
	EXPECT_FALSE(type(GLFW_KEY_M, 'm', 0, 58));
	EXPECT_FALSE(release(GLFW_KEY_M, 58));
	EXPECT_TRUE(state.isKeyPressed(0x20AC));
	EXPECT_FALSE(release(GLFW_KEY_UNKNOWN, GLFW_KEY_M));
	EXPECT_EQ(log.lines, (Lines{pressed(0x20AC), pressed('m'), released('m'), released(0x20AC)}));
}

// An unknown key that types nothing has nothing to report, at its press or its release.
TEST_F(OfGLFWInputTranslator, AnUnknownKeyThatTypesNothingReportsNothing) {
	EXPECT_FALSE(press(GLFW_KEY_UNKNOWN, GLFW_MOD_CONTROL, nullptr, 26));
	EXPECT_FALSE(input.onPollEnd());
	EXPECT_FALSE(release(GLFW_KEY_UNKNOWN, 26));
	EXPECT_TRUE(log.lines.empty());
}

struct CloseCase {
	int glfwKey;
	int mods;
	const char* layoutName;
	int code;
	bool closes;
};

// Escape and Control-Q, the desktop's Quit shortcut, ask the window to close
// once they are reported.
TEST_F(OfGLFWInputTranslator, EscapeAndControlQAskTheWindowToClose) {
	const CloseCase cases[] = {
	    {GLFW_KEY_ESCAPE, 0, nullptr, OF_KEY_ESC, true},
	    {GLFW_KEY_ESCAPE, GLFW_MOD_SHIFT, nullptr, OF_KEY_ESC, true},
	    {GLFW_KEY_Q, GLFW_MOD_CONTROL, "q", 'q', true},
	    {GLFW_KEY_Q, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT, "q", 'Q', true},
	    {GLFW_KEY_A, GLFW_MOD_CONTROL, "q", 'q', true},  // a French layout's Q
	    {GLFW_KEY_Q, GLFW_MOD_CONTROL, "a", 'a', false},
	    {GLFW_KEY_Q, GLFW_MOD_ALT, "q", 'q', false},
	    {GLFW_KEY_M, GLFW_MOD_CONTROL | GLFW_MOD_CAPS_LOCK, "m", 'M', false},
	};
	for (const CloseCase& c : cases) {
		SCOPED_TRACE("GLFW key " + std::to_string(c.glfwKey) + ", mods " + std::to_string(c.mods));
		log.lines.clear();
		EXPECT_EQ(pressAlone(c.glfwKey, c.mods, c.layoutName), c.closes);
		EXPECT_FALSE(release(c.glfwKey));
		EXPECT_EQ(log.lines, (Lines{pressed(c.code), released(c.code)}));
	}
	// A q typed without Control closes nothing.
	EXPECT_FALSE(type(GLFW_KEY_Q, 'q'));
	EXPECT_FALSE(type(GLFW_KEY_Q, 'Q', GLFW_MOD_SHIFT));
}

// A Control-Q settled by the next key event asks at that event.
TEST_F(OfGLFWInputTranslator, ControlQSettledByTheNextKeyAsksThen) {
	EXPECT_FALSE(press(GLFW_KEY_Q, GLFW_MOD_CONTROL, "q"));
	EXPECT_TRUE(release(GLFW_KEY_Q));
	EXPECT_FALSE(input.onPollEnd());
	EXPECT_EQ(log.lines, (Lines{pressed('q'), released('q')}));
}

struct ButtonCase {
	int glfwButton;
	int mods;
	int reported;
};

TEST_F(OfGLFWInputTranslator, ButtonsAndTheirModifierMappings) {
	const ButtonCase cases[] = {
	    {GLFW_MOUSE_BUTTON_LEFT, 0, OF_MOUSE_BUTTON_LEFT},
	    {GLFW_MOUSE_BUTTON_MIDDLE, 0, OF_MOUSE_BUTTON_MIDDLE},
	    {GLFW_MOUSE_BUTTON_RIGHT, 0, OF_MOUSE_BUTTON_RIGHT},
	    {GLFW_MOUSE_BUTTON_4, 0, 3},
	    {GLFW_MOUSE_BUTTON_8, 0, 7},
	    {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOD_CONTROL, OF_MOUSE_BUTTON_RIGHT},
	    {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOD_ALT, OF_MOUSE_BUTTON_MIDDLE},
	    {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOD_CONTROL | GLFW_MOD_ALT, OF_MOUSE_BUTTON_RIGHT},  // Control wins
	    {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOD_SHIFT, OF_MOUSE_BUTTON_LEFT},
	    {GLFW_MOUSE_BUTTON_RIGHT, GLFW_MOD_ALT, OF_MOUSE_BUTTON_RIGHT},  // only the left button is remapped
	    {GLFW_MOUSE_BUTTON_MIDDLE, GLFW_MOD_CONTROL, OF_MOUSE_BUTTON_MIDDLE},
	};
	input.onCursorPos(10, 20, 1);
	for (const ButtonCase& c : cases) {
		SCOPED_TRACE("GLFW button " + std::to_string(c.glfwButton) + ", mods " + std::to_string(c.mods));
		log.lines.clear();
		input.onMouseButton(c.glfwButton, GLFW_PRESS, c.mods);
		EXPECT_TRUE(state.isMousePressed(c.reported));
		// The modifier may be let go before the button: the release reports what the press did.
		input.onMouseButton(c.glfwButton, GLFW_RELEASE, 0);
		EXPECT_FALSE(state.isAnyMousePressed());
		const std::string b = std::to_string(c.reported);
		EXPECT_EQ(log.lines, (Lines{"pressed " + b + " at 10,20", "released " + b + " at 10,20"}));
	}
}

// Control + left and the right button report the same button: it stays down
// until both are up, so a drag does not end while a button is still held.
TEST_F(OfGLFWInputTranslator, AReportedButtonStaysDownWhileEitherOfItsButtonsIsHeld) {
	input.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, GLFW_MOD_CONTROL);
	input.onMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
	input.onMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
	EXPECT_TRUE(state.isMousePressed(OF_MOUSE_BUTTON_RIGHT));
	input.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
	EXPECT_FALSE(state.isMousePressed(OF_MOUSE_BUTTON_RIGHT));
	EXPECT_EQ(log.lines, (Lines{"pressed 2 at 0,0", "pressed 2 at 0,0", "released 2 at 0,0", "released 2 at 0,0"}));
}

// Releases of buttons that are not down, and buttons GLFW has no number for,
// report nothing.
TEST_F(OfGLFWInputTranslator, ButtonsNotDownOrOutOfRangeReportNothing) {
	input.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
	input.onMouseButton(-1, GLFW_PRESS, 0);
	input.onMouseButton(OF_MOUSE_BUTTON_COUNT, GLFW_PRESS, 0);
	EXPECT_FALSE(state.isAnyMousePressed());
	EXPECT_TRUE(log.lines.empty());
}

struct CursorCase {
	double x, y;
	int pixelScale;
	int mouseX, mouseY;
};

// Screen units times the framebuffer scale, truncated toward zero: positions
// left of or above the window stay negative.
TEST_F(OfGLFWInputTranslator, CursorPositionsAreScaledAndTruncatedTowardZero) {
	const CursorCase cases[] = {
	    {300.9, 200.2, 1, 300, 200}, {-3.7, -0.5, 1, -3, 0},   {0.0, 0.0, 1, 0, 0},
	    {150.6, 100.3, 2, 301, 200}, {-1.6, -0.2, 2, -3, 0},    {511.9, 383.9, 2, 1023, 767},
	    {100.5, 10.4, 3, 301, 31},   {-100.5, -10.4, 3, -301, -31},
	};
	for (const CursorCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " at scale " + std::to_string(c.pixelScale));
		log.lines.clear();
		input.onCursorPos(c.x, c.y, c.pixelScale);
		EXPECT_EQ(state.getMouseX(), c.mouseX);
		EXPECT_EQ(state.getMouseY(), c.mouseY);
		EXPECT_EQ(log.lines, Lines{"moved 0 at " + std::to_string(c.mouseX) + "," + std::to_string(c.mouseY)});
	}
}

// Motion with a button held is a drag of the button pressed last; presses and
// releases report the last position received.
TEST_F(OfGLFWInputTranslator, MovedWhileNoButtonIsHeldDraggedWhileOneIs) {
	input.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);  // no motion yet: at 0,0
	input.onCursorPos(300.9, 200.2, 1);
	input.onMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, 0);
	input.onCursorPos(-3.7, -0.5, 1);  // dragged out past the top-left corner
	input.onMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE, 0);
	input.onCursorPos(5, 6, 1);
	input.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
	input.onCursorPos(7, 8, 1);
	EXPECT_EQ(log.lines, (Lines{"pressed 0 at 0,0", "dragged 0 at 300,200", "pressed 1 at 300,200",
	                            "dragged 1 at -3,0", "released 1 at -3,0", "dragged 1 at 5,6", "released 0 at 5,6",
	                            "moved 0 at 7,8"}));
}

// Dropped paths are taken as GLFW gives them, with the last cursor position.
TEST_F(OfGLFWInputTranslator, DropsReportThePathsAsGiven) {
	input.onCursorPos(12.7, 34.2, 2);
	const char* paths[] = {"/tmp/a b.png", "/tmp/c%20d.txt"};
	input.onDrop(2, paths);
	input.onDrop(0, paths);
	EXPECT_EQ(log.lines,
	          (Lines{"moved 0 at 25,68", "dropped /tmp/a b.png /tmp/c%20d.txt at 25,68", "dropped at 25,68"}));
}
