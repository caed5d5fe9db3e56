/*
 * Records core input and window events as short text lines for tests to compare. The constructor
 * and destructor both go through forEachListener, so the same eight event and handler pairs are
 * added and removed, each at priority 0. Each handler formats its event arguments and appends to
 * `lines`, and keyLines filters those by their "key " prefix.
 */
#pragma once

#include <string>
#include <vector>

#include "events/ofEvents.h"

namespace testsupport {

// What the core input and window events delivered while it lived, as short
// strings ("pressed 2 at 10,20", "key released 109").
class CoreEventLog {
public:
	CoreEventLog() {
		forEachListener([this](auto& event, auto listener) { ofAddListener(event, this, listener, 0); });
	}
	~CoreEventLog() {
		forEachListener([this](auto& event, auto listener) { ofRemoveListener(event, this, listener, 0); });
	}
	CoreEventLog(const CoreEventLog&) = delete;
	CoreEventLog& operator=(const CoreEventLog&) = delete;

	// Public so tests can read or clear it directly.
	std::vector<std::string> lines;

	std::vector<std::string> keyLines() const {
		std::vector<std::string> keys;
		for (const std::string& line : lines) {
			// rfind at position 0 is a prefix test; mouse lines begin "pressed" and never match.
			if (line.rfind("key ", 0) == 0) keys.push_back(line);
		}
		return keys;
	}

private:
	template <class Visit>
	static void forEachListener(Visit visit) {
		ofCoreEvents& e = ofEvents();
		visit(e.keyPressed, &CoreEventLog::key);
		visit(e.keyReleased, &CoreEventLog::key);
		visit(e.mousePressed, &CoreEventLog::mouse);
		visit(e.mouseReleased, &CoreEventLog::mouse);
		visit(e.mouseMoved, &CoreEventLog::mouse);
		visit(e.mouseDragged, &CoreEventLog::mouse);
		visit(e.windowResized, &CoreEventLog::resized);
		visit(e.fileDragEvent, &CoreEventLog::dropped);
	}

	void key(ofKeyEventArgs& k) {
		lines.push_back(std::string(k.type == ofKeyEventArgs::Pressed ? "key pressed " : "key released ") +
		                std::to_string(k.key));
	}
	void mouse(ofMouseEventArgs& m) {
		// Indexed by m.type, so this order must follow that type's values.
		static const char* names[] = {"pressed", "moved", "released", "dragged"};
		// Coordinates are truncated: x 10.7 gives 10.
		lines.push_back(std::string(names[m.type]) + " " + std::to_string(m.button) + " at " +
		                std::to_string(static_cast<int>(m.x)) + "," + std::to_string(static_cast<int>(m.y)));
	}
	void resized(ofResizeEventArgs& r) {
		lines.push_back("resized " + std::to_string(r.width) + "x" + std::to_string(r.height));
	}
	void dropped(ofDragInfo& d) {
		std::string line = "dropped";
		// Each dropped path is appended after a space.
		for (const std::string& f : d.files) line += " " + f;
		line += " at " + std::to_string(static_cast<int>(d.position.x)) + "," +
		        std::to_string(static_cast<int>(d.position.y));
		lines.push_back(line);
	}
};

} // namespace testsupport
