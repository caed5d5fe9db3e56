#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RgbImage.h"

namespace testsupport {

// One connection to an X server, for looking at a program's window and
// driving it with real input (XTest) as a user and a window manager would.
// X errors are recorded, not fatal: a window that goes away mid-call makes
// the call fail softly (an empty image, a size of 0).
class XClient {
public:
	struct Size {
		int width = 0;
		int height = 0;
	};

	// Throws std::runtime_error when the display cannot be opened.
	explicit XClient(const std::string& display);
	~XClient();

	XClient(const XClient&) = delete;
	XClient& operator=(const XClient&) = delete;

	Display* raw() const { return dpy; }
	Window root() const;

	// The children of the root window, and theirs one level down, so that a
	// window under a reparenting window manager is found too.
	std::vector<Window> topLevelWindows();
	std::optional<long> processIdOf(Window window);
	bool isViewable(Window window);

	// The top-level window whose _NET_WM_PID is `pid`; failing that, the only
	// viewable top-level window of the server; 0 when neither exists.
	Window findWindowOfProcess(pid_t pid);
	Window waitForWindowOfProcess(pid_t pid, std::chrono::milliseconds timeout);
	bool waitUntilViewable(Window window, std::chrono::milliseconds timeout);
	// Waits until the centre pixel is no longer `undrawn`, the colour of a
	// window that nothing has drawn into yet (black on Xvfb).
	bool waitUntilDrawn(Window window, std::chrono::milliseconds timeout, Rgb undrawn = Rgb{0, 0, 0});

	Size size(Window window);
	// A text property such as "WM_NAME" or "_NET_WM_NAME"; nullopt when unset.
	std::optional<std::string> textProperty(Window window, const std::string& property);
	// _NET_WM_NAME when set, else WM_NAME, else "".
	std::string title(Window window);

	// The window's pixels as they are on the screen now; empty on failure.
	RgbImage grab(Window window);
	// Grabs until `accept` holds for a picture, at most `timeout`; returns the
	// last picture grabbed either way and tells through `accepted`.
	RgbImage waitForPicture(Window window, const std::function<bool(const RgbImage&)>& accept,
	                        std::chrono::milliseconds timeout, bool* accepted = nullptr);
	// Waits until the picture has changed `count` times. For a program whose
	// scene moves every frame that many frames have then been shown, so input
	// sent before the call has been seen by at least count - 1 frame updates.
	bool waitForFrames(Window window, int count, std::chrono::milliseconds timeout);

	// Gives the window the keyboard focus, as a window manager would.
	void focus(Window window);
	// Real input through XTest, synchronised: when a call returns, the server
	// has delivered the event. Coordinates are window-relative pixels.
	void movePointer(Window window, int x, int y);
	void pressButton(unsigned button);
	void releaseButton(unsigned button);
	// Throws std::runtime_error when the keyboard has no key for the keysym.
	void pressKey(KeySym key);
	void releaseKey(KeySym key);
	// Presses the modifiers in order, then presses and releases `key`, then
	// releases the modifiers in reverse: typeKey(XK_q, {XK_Control_L}).
	void typeKey(KeySym key, std::initializer_list<KeySym> modifiers = {});

	// Sends WM_DELETE_WINDOW, the close request of a window manager's close
	// button.
	void requestClose(Window window);

	void flush();
	void sync();
	// The code of the last X error since the previous call, 0 if none.
	int takeError();

private:
	struct SharedImage;

	unsigned keycodeOf(KeySym key);
	// The window's pixels as the server holds them, in an image this object
	// owns until the next call; nullptr when the window cannot be read.
	XImage* capture(Window window);

	Display* dpy = nullptr;
	// Grabs go through a shared memory segment when the server allows it: a
	// whole window then takes a copy, not a trip through the socket.
	bool sharedMemory = false;
	std::unique_ptr<SharedImage> shared;
	XImage* plain = nullptr;
};

} // namespace testsupport
