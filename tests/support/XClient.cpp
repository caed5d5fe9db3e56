/*
 * Drives an X display for tests: it fakes input through XTEST, captures window pixels, finds a
 * process's window and waits on conditions with waitUntil. X errors do not end the process;
 * recordXError keeps the last code, and takeError syncs and swaps it to zero, so callers clear it
 * before a request and check it after. capture uses an MIT-SHM image when the server offers one
 * and setup succeeds, and falls back to XGetImage otherwise. The returned XImage belongs to the
 * client and is reused, so it holds good only until the next capture.
 */
#include "XClient.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "Deadline.h"

namespace testsupport {

namespace {

// Shared by every XClient, since the error handler is process-wide.
std::atomic<int> lastXError{0};

// Returning here lets Xlib carry on instead of exiting as its default handler does.
int recordXError(Display*, XErrorEvent* event) {
	lastXError = event->error_code;
	return 0;
}

struct XFreeDeleter {
	void operator()(void* p) const {
		if (p) XFree(p);
	}
};

// One window property as the server holds it; `data` is null when there is none.
struct Property {
	Atom type = 0;
	int format = 0;
	unsigned long count = 0;
	std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// `length` counts 32-bit units; if the call fails, data stays null and type stays 0.
Property readProperty(Display* dpy, Window window, Atom atom, long length, Atom requestedType) {
	Property property;
	unsigned long after = 0;
	unsigned char* raw = nullptr;
	if (XGetWindowProperty(dpy, window, atom, 0, length, False, requestedType, &property.type, &property.format,
	                       &property.count, &after, &raw) == Success) {
		property.data.reset(raw);
	}
	return property;
}

struct ImageDeleter {
	void operator()(XImage* image) const {
		if (image) XDestroyImage(image);
	}
};

// 0xff00 gives 8; a zero mask gives 0.
int lowestBit(unsigned long mask) {
	int shift = 0;
	while (mask && !(mask & 1)) {
		mask >>= 1;
		++shift;
	}
	return shift;
}

// One channel scaled to 8 bits, whatever the width of its mask.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
	if (!mask) return 0;
	int shift = lowestBit(mask);
	unsigned long max = mask >> shift;
	unsigned long value = (pixel & mask) >> shift;
	// A 5-bit mask 0xf800 has max 31, so 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
	return static_cast<std::uint8_t>(max == 255 ? value : value * 255 / max);
}

} // namespace

// Ties an XImage to a shared memory segment; fits() decides whether it can be reused for the
// window as it is now.
struct XClient::SharedImage {
	Display* dpy = nullptr;
	XImage* image = nullptr;
	XShmSegmentInfo segment{};
	bool attached = false;
	Visual* visual = nullptr;
	int depth = 0;

	~SharedImage() {
		if (attached) {
			XShmDetach(dpy, &segment);
			// The sync makes the server detach before shmdt below.
			XSync(dpy, False);
		}
		if (image) {
			// The pixels belong to the segment, not to Xlib.
			image->data = nullptr;
			XDestroyImage(image);
		}
		// -1 is what shmat returns on failure.
		if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
	}

	bool fits(const XWindowAttributes& a) const {
		return image && visual == a.visual && depth == a.depth && image->width == a.width &&
		       image->height == a.height;
	}
};

XClient::XClient(const std::string& display) {
	// Installed before opening, so errors from any request below are only recorded.
	XSetErrorHandler(recordXError);
	dpy = XOpenDisplay(display.c_str());
	if (!dpy) throw std::runtime_error("cannot open X display " + display);
	int event = 0, error = 0, major = 0, minor = 0;
	if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
		XCloseDisplay(dpy);
		throw std::runtime_error("the X server on " + display + " has no XTEST extension");
	}
	// When false, capture goes straight to XGetImage.
	sharedMemory = XShmQueryExtension(dpy);
}

XClient::~XClient() {
	// The shared image's destructor uses `dpy`, so it goes before the close.
	shared.reset();
	if (plain) XDestroyImage(plain);
	if (dpy) XCloseDisplay(dpy);
}

XImage* XClient::capture(Window window) {
	XWindowAttributes a;
	// An unreadable or empty window gives nullptr.
	if (!XGetWindowAttributes(dpy, window, &a) || a.width <= 0 || a.height <= 0) return nullptr;
	// Rebuilt whenever the window's visual, depth or size changed.
	if (sharedMemory && !(shared && shared->fits(a))) {
		shared.reset();
		auto s = std::make_unique<SharedImage>();
		s->dpy = dpy;
		s->visual = a.visual;
		s->depth = a.depth;
		s->image = XShmCreateImage(dpy, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &s->segment,
		                           static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
		if (s->image) {
			s->segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(s->image->bytes_per_line) * a.height,
			                          IPC_CREAT | 0600);
		}
		if (s->image && s->segment.shmid >= 0) {
			s->segment.shmaddr = s->image->data = static_cast<char*>(shmat(s->segment.shmid, nullptr, 0));
			s->segment.readOnly = False;
			// Clears older errors so the check after XShmAttach sees only its own.
			takeError();
			s->attached = s->segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy, &s->segment);
			// Marked for removal now, the segment goes when both sides detach.
			shmctl(s->segment.shmid, IPC_RMID, nullptr);
			if (s->attached && takeError() != 0) s->attached = false;
		}
		if (s->attached) {
			shared = std::move(s);
		} else {
			// Any setup failure turns shared memory off for the rest of this client's life.
			sharedMemory = false;
		}
	}
	if (shared) {
		takeError();
		if (XShmGetImage(dpy, window, shared->image, 0, 0, AllPlanes) && takeError() == 0) return shared->image;
		return nullptr;
	}
	// Replacing `plain` invalidates the pointer returned last time.
	if (plain) XDestroyImage(plain);
	plain = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
	                  ZPixmap);
	return plain;
}

Window XClient::root() const { return DefaultRootWindow(dpy); }

// Goes two levels deep: the root's children and each of their children.
std::vector<Window> XClient::topLevelWindows() {
	std::vector<Window> result;
	auto children = [this](Window parent) {
		Window rootReturn = 0, parentReturn = 0;
		Window* list = nullptr;
		unsigned count = 0;
		std::vector<Window> found;
		if (XQueryTree(dpy, parent, &rootReturn, &parentReturn, &list, &count) && list) {
			found.assign(list, list + count);
		}
		if (list) XFree(list);
		return found;
	};
	for (Window top : children(root())) {
		result.push_back(top);
		for (Window inner : children(top)) result.push_back(inner);
	}
	return result;
}

std::optional<long> XClient::processIdOf(Window window) {
	Property pid = readProperty(dpy, window, XInternAtom(dpy, "_NET_WM_PID", False), 1, XA_CARDINAL);
	// Accepts only a single 32-bit CARDINAL item.
	if (pid.type != XA_CARDINAL || pid.format != 32 || pid.count != 1 || !pid.data) return std::nullopt;
	// Xlib hands 32-bit items back as longs.
	return *reinterpret_cast<long*>(pid.data.get());
}

bool XClient::isViewable(Window window) {
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(dpy, window, &attributes)) return false;
	return attributes.map_state == IsViewable;
}

// Matching by pid comes first; otherwise a window counts only if it is the one viewable direct
// child of the root, so two such windows give 0.
Window XClient::findWindowOfProcess(pid_t pid) {
	std::vector<Window> windows = topLevelWindows();
	for (Window w : windows) {
		std::optional<long> owner = processIdOf(w);
		if (owner && *owner == pid) return w;
	}
	Window only = 0;
	int viewable = 0;
	for (Window w : windows) {
		Window rootReturn = 0, parent = 0;
		Window* list = nullptr;
		unsigned count = 0;
		// Run only for the parent, which tells the root's children from the inner windows.
		if (!XQueryTree(dpy, w, &rootReturn, &parent, &list, &count)) continue;
		if (list) XFree(list);
		if (parent == root() && isViewable(w)) {
			only = w;
			++viewable;
		}
	}
	return viewable == 1 ? only : 0;
}

Window XClient::waitForWindowOfProcess(pid_t pid, std::chrono::milliseconds timeout) {
	Window found = 0;
	waitUntil([&] { return (found = findWindowOfProcess(pid)) != 0; }, timeout, milliseconds(10));
	return found;
}

bool XClient::waitUntilViewable(Window window, std::chrono::milliseconds timeout) {
	return waitUntil([&] { return isViewable(window); }, timeout, milliseconds(5));
}

// Samples the one pixel at the centre and succeeds once it differs from `undrawn`.
bool XClient::waitUntilDrawn(Window window, std::chrono::milliseconds timeout, Rgb undrawn) {
	return waitUntil(
	    [&] {
		    Size s = size(window);
		    if (s.width == 0 || s.height == 0) return false;
		    std::unique_ptr<XImage, ImageDeleter> image(
		        XGetImage(dpy, window, s.width / 2, s.height / 2, 1, 1, AllPlanes, ZPixmap));
		    if (!image) return false;
		    unsigned long p = XGetPixel(image.get(), 0, 0);
		    Rgb centre{channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask)};
		    return centre != undrawn;
	    },
	    timeout, milliseconds(5));
}

XClient::Size XClient::size(Window window) {
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(dpy, window, &attributes)) return Size{};
	return Size{attributes.width, attributes.height};
}

std::optional<std::string> XClient::textProperty(Window window, const std::string& property) {
	Property text = readProperty(dpy, window, XInternAtom(dpy, property.c_str(), False), 4096, AnyPropertyType);
	if (!text.data || text.type == None || text.format != 8) return std::nullopt;
	return std::string(reinterpret_cast<const char*>(text.data.get()), text.count);
}

std::string XClient::title(Window window) {
	if (std::optional<std::string> name = textProperty(window, "_NET_WM_NAME")) return *name;
	return textProperty(window, "WM_NAME").value_or("");
}

RgbImage XClient::grab(Window window) {
	XImage* image = capture(window);
	if (!image) return RgbImage();
	RgbImage picture(image->width, image->height);
	// The fast path reads bytes directly; other layouts go through XGetPixel and channel().
	const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
	                    image->green_mask == 0xff00 && image->blue_mask == 0xff;
	for (int y = 0; y < image->height; ++y) {
		if (direct) {
			// Blue, green, red, unused: the layout of every 24-bit TrueColor
			// visual on a little-endian server.
			const auto* row = reinterpret_cast<const std::uint8_t*>(image->data + y * image->bytes_per_line);
			for (int x = 0; x < image->width; ++x) {
				// Bytes 2, 1 and 0 are red, green and blue.
				picture.set(x, y, Rgb{row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
			}
			continue;
		}
		for (int x = 0; x < image->width; ++x) {
			unsigned long p = XGetPixel(image, x, y);
			picture.set(x, y,
			            Rgb{channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask)});
		}
	}
	return picture;
}

RgbImage XClient::waitForPicture(Window window, const std::function<bool(const RgbImage&)>& accept,
                                 std::chrono::milliseconds timeout, bool* accepted) {
	RgbImage last;
	// Polls every millisecond; `last` keeps the final grab even when rejected, so the caller can
	// save it.
	bool ok = waitUntil(
	    [&] {
		    last = grab(window);
		    return !last.empty() && accept(last);
	    },
	    timeout, milliseconds(1));
	if (accepted) *accepted = ok;
	return last;
}

bool XClient::waitForFrames(Window window, int count, std::chrono::milliseconds timeout) {
	// Copies the bytes because capture reuses the same image.
	auto bytesOf = [](const XImage* image) {
		return std::vector<char>(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * image->height);
	};
	const XImage* image = capture(window);
	if (!image) return false;
	std::vector<char> previous = bytesOf(image);
	int seen = 0;
	waitUntil(
	    [&] {
		    const XImage* next = capture(window);
		    if (!next) return false;
		    const std::size_t size = static_cast<std::size_t>(next->bytes_per_line) * next->height;
		    // Each change counts one frame, a size change included; identical captures do not
		    // count.
		    if (size != previous.size() || std::memcmp(next->data, previous.data(), size) != 0) {
			    previous = bytesOf(next);
			    ++seen;
		    }
		    return seen >= count;
	    },
	    timeout, milliseconds(1));
	return seen >= count;
}

void XClient::focus(Window window) {
	// The sync makes the server process the request before this returns, as in each input method
	// below.
	XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
	sync();
}

void XClient::movePointer(Window window, int x, int y) {
	int rootX = 0, rootY = 0;
	Window child = 0;
	// XTest motion is in root coordinates, so window coordinates are translated first.
	XTranslateCoordinates(dpy, window, root(), x, y, &rootX, &rootY, &child);
	XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rootX, rootY, CurrentTime);
	sync();
}

void XClient::pressButton(unsigned button) {
	XTestFakeButtonEvent(dpy, button, True, CurrentTime);
	sync();
}

void XClient::releaseButton(unsigned button) {
	XTestFakeButtonEvent(dpy, button, False, CurrentTime);
	sync();
}

unsigned XClient::keycodeOf(KeySym key) {
	KeyCode code = XKeysymToKeycode(dpy, key);
	// Keycode 0 means no key produces this keysym.
	if (code == 0) {
		const char* name = XKeysymToString(key);
		throw std::runtime_error(std::string("no key on this keyboard types ") + (name ? name : "that keysym"));
	}
	return code;
}

void XClient::pressKey(KeySym key) {
	XTestFakeKeyEvent(dpy, keycodeOf(key), True, CurrentTime);
	sync();
}

void XClient::releaseKey(KeySym key) {
	XTestFakeKeyEvent(dpy, keycodeOf(key), False, CurrentTime);
	sync();
}

// typeKey(XK_q, {XK_Control_L, XK_Shift_L}) presses Control, Shift and q, then releases q, Shift
// and Control.
void XClient::typeKey(KeySym key, std::initializer_list<KeySym> modifiers) {
	for (KeySym m : modifiers) pressKey(m);
	pressKey(key);
	releaseKey(key);
	for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) releaseKey(*m);
}

void XClient::requestClose(Window window) {
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	// With an empty event mask the message goes to the client that created the window, like a
	// window manager's close request.
	XSendEvent(dpy, window, False, NoEventMask, &event);
	sync();
}

void XClient::flush() { XFlush(dpy); }

void XClient::sync() { XSync(dpy, False); }

int XClient::takeError() {
	XSync(dpy, False);
	// Returns the last recorded error code, or 0, and resets it.
	return lastXError.exchange(0);
}

} // namespace testsupport
