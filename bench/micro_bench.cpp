// Micro-benchmarks of the per-frame work: the application's update, the
// camera's update, the update event's dispatch, the window's input
// translation, a node's global position and the trail's draw. Each reports
// the heap allocations of its timed loop per iteration: new_per_iter
// (operator new) and, where counted, malloc_per_iter (malloc, calloc and
// realloc from any code, the GL driver's included).

#include <memory>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <Poco/PriorityDelegate.h>
#include <Poco/PriorityEvent.h>
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "ofApp.h"
#include "window/ofGLFWInputTranslator.h"

namespace {

constexpr int surfaceWidth = 1024;   // framebuffer pixels, as the program's window
constexpr int surfaceHeight = 768;
constexpr int framesToFillTrail = 300;  // 200 fill the trail; the rest run it at its cap

// The window and its context are made on first use, by the benchmarks that
// draw or begin a camera; the others run without a display.
void ensureContext() {
	static bool ready = false;
	if (ready) return;
	ofSetupOpenGL(surfaceWidth, surfaceHeight, OF_WINDOW);
	ready = true;
}

ofRectangle surfaceViewport() {
	return ofRectangle(0, 0, static_cast<float>(surfaceWidth), static_cast<float>(surfaceHeight));
}

// Counts the allocations between its construction and report(), which should
// bracket the timed loop alone.
class AllocationMeter {
public:
	AllocationMeter() : news(benchNewCount()), mallocs(benchMallocCount()) {}

	void report(benchmark::State& state) const {
		// Both read before the first counter is stored: storing one allocates.
		const double newCalls = static_cast<double>(benchNewCount() - news);
		const double mallocCalls = static_cast<double>(benchMallocCount() - mallocs);
		const auto perIteration = benchmark::Counter::kAvgIterations;
		state.counters["new_per_iter"] = benchmark::Counter(newCalls, perIteration);
		if (benchMallocCounted()) state.counters["malloc_per_iter"] = benchmark::Counter(mallocCalls, perIteration);
	}

private:
	uint64_t news;
	uint64_t mallocs;
};

// ofApp::setup also clears to its background colour, which needs the renderer
// and a context; the update benchmarks run without one, so they link the
// nodes here as setup does, in the same order.
void linkAsSetupDoes(ofApp& app) {
	app.node2.setParent(app.node1, false);
	app.node3.setParent(app.node2, false);
	app.node3.setPosition(0, 0, 100);
	app.node4.setParent(app.node1, false);
	app.node4.setPosition(100, 0, 200);
	app.node5.setParent(app.node4, false);
	app.node5.setPosition(100, 200, 0);
	app.nodes[0] = &app.node1;
	app.nodes[1] = &app.node2;
	app.nodes[2] = &app.node3;
	app.nodes[3] = &app.node4;
	app.nodes[4] = &app.node5;
}

// Value-initialised, as main makes it, with a full trail.
std::unique_ptr<ofApp> makeRunningApp() {
	std::unique_ptr<ofApp> app(new ofApp());
	linkAsSetupDoes(*app);
	for (int i = 0; i < framesToFillTrail; ++i) app->update();
	return app;
}

// A camera whose update has a viewport, as from the second frame of the
// program on: begin stores it and the first update places the camera.
void placeCamera(ofEasyCam& camera) {
	ensureContext();
	camera.begin(surfaceViewport());
	camera.end();
	ofEventArgs args;
	camera.update(args);
}

void BM_AppUpdate(benchmark::State& state) {
	std::unique_ptr<ofApp> app = makeRunningApp();
	AllocationMeter allocations;
	for (auto _ : state) app->update();
	allocations.report(state);
	state.counters["trail_points"] = static_cast<double>(app->trail.size());
}
BENCHMARK(BM_AppUpdate);

void BM_GlobalPositionDepth3(benchmark::State& state) {
	// node3 of the application: two ancestors, all three turned.
	std::unique_ptr<ofApp> app = makeRunningApp();
	const ofNode& node = app->node3;
	AllocationMeter allocations;
	for (auto _ : state) {
		ofVec3f p = node.getGlobalPosition();
		benchmark::DoNotOptimize(p);
	}
	allocations.report(state);
}
BENCHMARK(BM_GlobalPositionDepth3);

void BM_CameraUpdateIdle(benchmark::State& state) {
	ofEasyCam camera;
	placeCamera(camera);
	ofGetInputState().clear();
	ofEventArgs args;
	AllocationMeter allocations;
	for (auto _ : state) camera.update(args);
	allocations.report(state);
}
BENCHMARK(BM_CameraUpdateIdle);

void BM_CameraUpdateDrag(benchmark::State& state) {
	ofEasyCam camera;
	placeCamera(camera);
	ofInputState& input = ofGetInputState();
	input.clear();
	// An orbit: pressed at the centre, then 8 pixels to and fro every frame.
	const int centreX = surfaceWidth / 2, centreY = surfaceHeight / 2;
	input.setMousePosition(centreX, centreY);
	input.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
	ofEventArgs args;
	camera.update(args);
	bool right = false;
	AllocationMeter allocations;
	for (auto _ : state) {
		right = !right;
		input.setMousePosition(right ? centreX + 8 : centreX, centreY);
		camera.update(args);
	}
	allocations.report(state);
	if (!camera.isDragging()) state.SkipWithError("the camera was not dragging");
	input.clear();
}
BENCHMARK(BM_CameraUpdateDrag);

void BM_CameraUpdateCoast(benchmark::State& state) {
	ofEasyCam camera;
	placeCamera(camera);
	ofInputState& input = ofGetInputState();
	input.clear();
	ofEventArgs args;
	const int centreX = surfaceWidth / 2, centreY = surfaceHeight / 2;
	// A one-frame orbit of 100 pixels, then the release: the camera coasts for
	// about 160 updates before it stops.
	auto throwCamera = [&] {
		input.setMousePosition(centreX, centreY);
		input.setMousePressed(OF_MOUSE_BUTTON_LEFT, true);
		camera.update(args);
		input.setMousePosition(centreX + 100, centreY);
		camera.update(args);
		input.setMousePressed(OF_MOUSE_BUTTON_LEFT, false);
	};
	throwCamera();
	uint64_t throws = 1;
	AllocationMeter allocations;
	for (auto _ : state) {
		if (!camera.isDragging() && !camera.isCoasting()) {
			state.PauseTiming();
			throwCamera();
			++throws;
			state.ResumeTiming();
		}
		camera.update(args);
	}
	allocations.report(state);
	state.counters["updates_per_throw"] = static_cast<double>(state.iterations()) / static_cast<double>(throws);
	input.clear();
}
BENCHMARK(BM_CameraUpdateCoast);

// The update event as the running program fires it: the application's
// listener registered as ofRunApp registers it, the camera's by its
// constructor. The time includes both updates; the allocations beyond theirs
// (0 each, see above) are the dispatch's own.
void BM_NotifyUpdate(benchmark::State& state) {
	std::unique_ptr<ofApp> app = makeRunningApp();
	placeCamera(app->camera);
	ofBaseApp* base = app.get();
	using Listener = void (ofBaseApp::*)(ofEventArgs&);
	ofAddListener(ofEvents().update, base, Listener(&ofBaseApp::update), OF_EVENT_ORDER_APP);
	AllocationMeter allocations;
	for (auto _ : state) ofNotifyUpdate();
	allocations.report(state);
	ofRemoveListener(ofEvents().update, base, Listener(&ofBaseApp::update), OF_EVENT_ORDER_APP);
}
BENCHMARK(BM_NotifyUpdate);

struct NoopListener {
	void onEvent(ofEventArgs&) { benchmark::ClobberMemory(); }
};

// The dispatch alone: an ofEvent with two listeners that do nothing, at the
// application's priority and the camera's.
void BM_EventDispatchOnly(benchmark::State& state) {
	ofEvent<ofEventArgs> event;
	NoopListener app, camera;
	ofAddListener(event, &app, &NoopListener::onEvent, OF_EVENT_ORDER_APP);
	ofAddListener(event, &camera, &NoopListener::onEvent, OF_EVENT_ORDER_AFTER_APP);
	ofEventArgs args;
	AllocationMeter allocations;
	for (auto _ : state) ofNotifyEvent(event, args);
	allocations.report(state);
	ofRemoveListener(event, &app, &NoopListener::onEvent, OF_EVENT_ORDER_APP);
	ofRemoveListener(event, &camera, &NoopListener::onEvent, OF_EVENT_ORDER_AFTER_APP);
}
BENCHMARK(BM_EventDispatchOnly);

// The same with Poco's own priority event, which copies its listener list
// on every notify.
void BM_PocoPriorityEventDispatch(benchmark::State& state) {
	Poco::PriorityEvent<ofEventArgs> event;
	NoopListener app, camera;
	event += Poco::priorityDelegate(&app, &NoopListener::onEvent, OF_EVENT_ORDER_APP);
	event += Poco::priorityDelegate(&camera, &NoopListener::onEvent, OF_EVENT_ORDER_AFTER_APP);
	ofEventArgs args;
	AllocationMeter allocations;
	for (auto _ : state) event.notify(nullptr, args);
	allocations.report(state);
	event.clear();
}
BENCHMARK(BM_PocoPriorityEventDispatch);

// The window's input between two frames, as GLFW's callbacks hand it over: a
// left drag of two motions and a key typed, pressed and released. The core
// events have no listeners here: the time is the translation and the empty
// dispatches.
void BM_InputTranslation(benchmark::State& state) {
	ofInputState input;
	ofGLFWInputTranslator translator(input);
	bool close = false;
	AllocationMeter allocations;
	for (auto _ : state) {
		translator.onCursorPos(400.5, 300.25, 1);
		translator.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
		translator.onCursorPos(408.5, 304.25, 1);
		translator.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
		close = translator.onKey(GLFW_KEY_M, 58, GLFW_PRESS, 0, "m") || close;
		close = translator.onChar('m') || close;
		close = translator.onKey(GLFW_KEY_M, 58, GLFW_RELEASE, 0, nullptr) || close;
		close = translator.onPollEnd() || close;
		benchmark::DoNotOptimize(close);
	}
	allocations.report(state);
}
BENCHMARK(BM_InputTranslation);

// Runs draw under the application's camera at its home position, as the
// program's frames do, each draw finished by the driver: the time is the
// hand-over and the rasterisation of the strip into the window's
// multisampled surface. The depth test stays off, unlike in the program:
// drawn again over itself, the strip would fail it after the first draw. The
// driver may rasterise on threads of its own, so the time is wall-clock time.
template <class Draw>
void runTrailDraw(benchmark::State& state, Draw draw) {
	std::unique_ptr<ofApp> app = makeRunningApp();
	placeCamera(app->camera);
	ofGetGLRenderer().startRender(surfaceWidth, surfaceHeight);
	app->camera.begin(surfaceViewport());
	draw(app->trail);
	glFinish();
	AllocationMeter allocations;
	for (auto _ : state) {
		draw(app->trail);
		glFinish();
	}
	allocations.report(state);
	app->camera.end();
	state.counters["points"] = static_cast<double>(app->trail.size());
}

void BM_PolylineDraw(benchmark::State& state) {
	runTrailDraw(state, [](const ofPolyline& trail) { trail.draw(); });
}
BENCHMARK(BM_PolylineDraw)->UseRealTime();

// The same points handed to OpenGL directly, for comparison. It goes behind
// the renderer's record of the GL state: the array binding it sets is the one
// the renderer's own strip draw leaves, and the vertex pointer is given again
// by the next draw of a cube, which every later benchmark draws first.
void BM_RawLineStripDraw(benchmark::State& state) {
	runTrailDraw(state, [](const ofPolyline& trail) {
		const std::vector<ofVec3f>& points = trail.getVertices();
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), points.data());
		glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(points.size()));
	});
}
BENCHMARK(BM_RawLineStripDraw)->UseRealTime();

// ofApp::draw after the toolkit's start of frame (viewport, clear, screen
// set-up), finished by the driver as a buffer swap would: one frame's drawing.
void BM_AppDraw(benchmark::State& state) {
	std::unique_ptr<ofApp> app = makeRunningApp();
	placeCamera(app->camera);
	ofGLRenderer& renderer = ofGetGLRenderer();
	auto frame = [&] {
		renderer.startRender(surfaceWidth, surfaceHeight);
		app->draw();
		glFinish();
	};
	frame();
	AllocationMeter allocations;
	for (auto _ : state) frame();
	allocations.report(state);
}
BENCHMARK(BM_AppDraw)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
