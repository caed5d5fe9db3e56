/*
 * Runs a program on an Xvfb server of its own and waits, in stages, until its window is usable:
 * the process is alive and a window is found, the window is viewable, then drawn into. One
 * Deadline spans all the stages, so the whole launch stays within `timeout`. fail stores the
 * reason together with what the program printed and always returns false.
 */
#include "ProgramSession.h"

#include "Deadline.h"

namespace testsupport {

ProgramSession::ProgramSession(const std::string& screen)
    : xvfb(std::make_unique<XvfbServer>(screen)), client(std::make_unique<XClient>(xvfb->display())) {}

Environment ProgramSession::programEnvironment(const std::string& display) {
	Environment env = Environment::current();
	env.set("DISPLAY", display).set("LIBGL_ALWAYS_SOFTWARE", "1").unset("WAYLAND_DISPLAY");
	return env;
}

bool ProgramSession::launch(const std::string& program, std::chrono::milliseconds timeout) {
	return launch(program, programEnvironment(xvfb->display()), timeout);
}

bool ProgramSession::launch(const std::string& program, const Environment& environment,
                            std::chrono::milliseconds timeout) {
	Deadline deadline(timeout);
	// Set before any waiting, so process() works even after a failed launch.
	child = std::make_unique<ChildProcess>(program, std::vector<std::string>{}, environment);
	Window found = 0;
	bool ended = false;
	waitUntil(
	    [&] {
		    // Assigning true both records the exit and stops the wait.
		    if (!child->running()) return ended = true;
		    return (found = client->findWindowOfProcess(child->pid())) != 0;
	    },
	    deadline.remaining(), milliseconds(10));
	// Checked before `found`, so a program that quit is not reported as a missing window.
	if (ended) return fail("the program ended before it opened a window");
	if (!found) return fail("no window of the program appeared");
	programWindow = found;
	if (!client->waitUntilViewable(found, deadline.remaining())) return fail("the window was never mapped");
	if (!client->waitUntilDrawn(found, deadline.remaining())) return fail("nothing was drawn into the window");
	return true;
}

bool ProgramSession::fail(const std::string& what) {
	why = what;
	if (child) {
		// A program that has ended has written all it will: collect the rest.
		if (!child->running()) why += "; it " + child->wait(milliseconds(0)).describe();
		why += "\nstdout: " + child->standardOutput() + "\nstderr: " + child->standardError();
	}
	return false;
}

} // namespace testsupport
