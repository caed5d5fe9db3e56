#include "window/ofAppNoWindow.h"

bool ofAppNoWindow::setup(int w, int h, ofWindowMode) {
	width = w;
	height = h;
	open = true;
	return true;
}

void ofAppNoWindow::pollEvents() {
	// Counted first: a callback that asks for the poll count sees this poll.
	const uint64_t before = polls++;
	if (onPoll) onPoll(before);
}
