// The window layer's translation of GLFW input into the core events and the
// polled input state, driven through the real window's own GLFW callbacks.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "CoreEventLog.h"
#include "app/ofAppRunner.h"
#include "events/ofEvents.h"
#include "events/ofInputState.h"
#include "glTestSupport.h"
#include "window/ofAppGLFWWindow.h"

namespace {

// The window's callbacks as ofAppGLFWWindow installed them: each one is read
// back by replacing it with itself.
class ofAppGLFWWindowGL : public ::testing::Test {
protected:
	void SetUp() override {
		window = glfwGetCurrentContext();
		ASSERT_NE(window, nullptr);
		ofGetWindowPtr()->setupInputCallbacks();
		key = glfwSetKeyCallback(window, nullptr);
		glfwSetKeyCallback(window, key);
		character = glfwSetCharCallback(window, nullptr);
		glfwSetCharCallback(window, character);
		button = glfwSetMouseButtonCallback(window, nullptr);
		glfwSetMouseButtonCallback(window, button);
		cursor = glfwSetCursorPosCallback(window, nullptr);
		glfwSetCursorPosCallback(window, cursor);
		framebuffer = glfwSetFramebufferSizeCallback(window, nullptr);
		glfwSetFramebufferSizeCallback(window, framebuffer);
		drop = glfwSetDropCallback(window, nullptr);
		glfwSetDropCallback(window, drop);
		ASSERT_TRUE(key && character && button && cursor && framebuffer && drop);
		ofGetInputState().clear();
		cursor(window, 0, 0);
		log.lines.clear();
	}

	void TearDown() override {
		glfwSetWindowShouldClose(window, GLFW_FALSE);
		ofGetInputState().clear();
	}

	// A printable key as GLFW reports it: the key, then the character it types.
	void typeCharacter(int glfwKey, unsigned int codepoint, int mods = 0) {
		key(window, glfwKey, 0, GLFW_PRESS, mods);
		character(window, codepoint);
	}

	GLFWwindow* window = nullptr;
	GLFWkeyfun key = nullptr;
	GLFWcharfun character = nullptr;
	GLFWmousebuttonfun button = nullptr;
	GLFWcursorposfun cursor = nullptr;
	GLFWframebuffersizefun framebuffer = nullptr;
	GLFWdropfun drop = nullptr;
	testsupport::CoreEventLog log;
};

} // namespace

// The tables of keys, buttons and positions are ofGLFWInputTranslator's and
// run without a display; these check that the window's callbacks reach it.

// Control + left and the right button report the same button: it stays down
// until both are up, so a drag does not end while a button is still held.
TEST_F(ofAppGLFWWindowGL, AReportedButtonStaysDownWhileEitherOfItsButtonsIsHeld) {
	button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, GLFW_MOD_CONTROL);
	button(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
	button(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
	EXPECT_TRUE(ofGetInputState().isMousePressed(OF_MOUSE_BUTTON_RIGHT));
	button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
	EXPECT_FALSE(ofGetInputState().isMousePressed(OF_MOUSE_BUTTON_RIGHT));
}

TEST_F(ofAppGLFWWindowGL, PointerPositionsAreWholePixelsTruncatedTowardZero) {
	cursor(window, 300.9, 200.2);
	EXPECT_EQ(ofGetInputState().getMouseX(), 300);
	EXPECT_EQ(ofGetInputState().getMouseY(), 200);
	button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
	cursor(window, -3.7, -0.5);  // dragged out past the top-left corner
	EXPECT_EQ(ofGetInputState().getMouseX(), -3);
	EXPECT_EQ(ofGetInputState().getMouseY(), 0);
	button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
	EXPECT_EQ(log.lines, (std::vector<std::string>{"moved 0 at 300,200", "pressed 0 at 300,200", "dragged 0 at -3,0",
	                                               "released 0 at -3,0"}));
}

TEST_F(ofAppGLFWWindowGL, PrintableKeysReportTheCharacterTheyType) {
	typeCharacter(GLFW_KEY_M, 'm');
	EXPECT_TRUE(ofGetInputState().isKeyPressed('m'));
	key(window, GLFW_KEY_M, 0, GLFW_RELEASE, 0);
	EXPECT_FALSE(ofGetInputState().isKeyPressed('m'));

	// With Shift or Caps Lock the key types M, which is another key.
	typeCharacter(GLFW_KEY_M, 'M', GLFW_MOD_SHIFT);
	EXPECT_TRUE(ofGetInputState().isKeyPressed('M'));
	EXPECT_FALSE(ofGetInputState().isKeyPressed('m'));
	key(window, GLFW_KEY_M, 0, GLFW_RELEASE, 0);  // Shift let go first: still the M's release
	EXPECT_FALSE(ofGetInputState().isKeyPressed('M'));

	EXPECT_EQ(log.lines, (std::vector<std::string>{"key pressed 109", "key released 109", "key pressed 77",
	                                               "key released 77"}));
	EXPECT_FALSE(glfwWindowShouldClose(window));
}

// GLFW has no number for some keys (the euro sign or a Polish l on some
// layouts): they report the character they type, and their release, told apart
// by the scancode, lets it go. GLFW is not asked to name them, which it would
// answer with an error.
TEST_F(ofAppGLFWWindowGL, UnknownKeysReportTheCharacterTheyType) {
	const int scancode = 93;  // no key of the X server's keymap
	testing::internal::CaptureStderr();
	key(window, GLFW_KEY_UNKNOWN, scancode, GLFW_PRESS, 0);
	character(window, 0x20AC);
	EXPECT_TRUE(ofGetInputState().isKeyPressed(0x20AC));
	key(window, GLFW_KEY_UNKNOWN, scancode, GLFW_RELEASE, 0);
	EXPECT_FALSE(ofGetInputState().isKeyPressed(0x20AC));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(log.lines, (std::vector<std::string>{"key pressed 8364", "key released 8364"}));
}

struct KeyCase {
	int glfwKey;
	int mods;
	int code;
	bool closes;
};

// Keys that GLFW reports without a character: the toolkit's own codes, and
// the two that end the program.
TEST_F(ofAppGLFWWindowGL, KeysWithoutACharacter) {
	const KeyCase cases[] = {
	    {GLFW_KEY_ESCAPE, 0, OF_KEY_ESC, true},
	    {GLFW_KEY_Q, GLFW_MOD_CONTROL, 'q', true},
	    {GLFW_KEY_Q, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT, 'Q', true},
	    {GLFW_KEY_M, GLFW_MOD_CONTROL | GLFW_MOD_CAPS_LOCK, 'M', false},
	    {GLFW_KEY_ENTER, 0, OF_KEY_RETURN, false},
	    {GLFW_KEY_F1, 0, OF_KEY_F1, false},
	    {GLFW_KEY_LEFT_SHIFT, 0, OF_KEY_LEFT_SHIFT, false},
	    {GLFW_KEY_NUM_LOCK, 0, OF_KEY_OTHER + GLFW_KEY_NUM_LOCK, false},
	};
	for (const KeyCase& c : cases) {
		SCOPED_TRACE("GLFW key " + std::to_string(c.glfwKey) + ", mods " + std::to_string(c.mods));
		log.lines.clear();
		key(window, c.glfwKey, glfwGetKeyScancode(c.glfwKey), GLFW_PRESS, c.mods);
		// A printable key with Control held types nothing: the next poll settles it.
		ofGetWindowPtr()->pollEvents();
		EXPECT_TRUE(ofGetInputState().isKeyPressed(c.code));
		EXPECT_EQ(glfwWindowShouldClose(window) == GLFW_TRUE, c.closes);
		key(window, c.glfwKey, 0, GLFW_RELEASE, 0);
		EXPECT_FALSE(ofGetInputState().isKeyPressed(c.code));
		const std::string code = std::to_string(c.code);
		// The poll may also deliver the real pointer's position: only keys count here.
		EXPECT_EQ(log.keyLines(), (std::vector<std::string>{"key pressed " + code, "key released " + code}));
		glfwSetWindowShouldClose(window, GLFW_FALSE);
	}
}

TEST_F(ofAppGLFWWindowGL, ResizesAndDropsBecomeCoreEvents) {
	const int width = ofGetWidth();
	const int height = ofGetHeight();
	framebuffer(window, 640, 480);
	EXPECT_EQ(ofGetWidth(), 640);
	EXPECT_EQ(ofGetHeight(), 480);
	framebuffer(window, width, height);

	cursor(window, 12, 34);
	const char* paths[] = {"/tmp/a b.png", "/tmp/c%20d.txt"};
	drop(window, 2, paths);
	EXPECT_EQ(log.lines, (std::vector<std::string>{"resized 640x480", "resized " + std::to_string(width) + "x" +
	                                                                         std::to_string(height),
	                                               "moved 0 at 12,34", "dropped /tmp/a b.png /tmp/c%20d.txt at 12,34"}));
}
