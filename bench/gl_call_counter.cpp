// Preloaded into a benchmark program (LD_PRELOAD), counts its calls of the
// OpenGL entry points that the toolkit and the baseline use, and those of them
// that set a state to what it already is. The entry points of OpenGL 1.1 are
// taken over by name; the later ones (glBindBuffer, ...) by handing out this
// library's versions from glXGetProcAddress, through which GLEW loads them.
// The benchmarks read the counts through nodesceneGLCallCounts (see
// frame_report.cpp) and print them per frame.
//
// The state is followed from OpenGL's initial state, per process: the
// programs draw in one context on one thread.

#include <array>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

#include <GL/gl.h>
#include <GL/glx.h>

namespace {

// Plain counters read by nodesceneGLCallCounts; every intercepted entry point adds one to calls,
// while redundant sets and draws add to their own.
uint64_t calls = 0;
uint64_t redundant = 0;
uint64_t draws = 0;

// Counts one call and, when value equals the tracked state, one redundant call; otherwise it
// records value. Returns whether the state changed.
template <class T>
bool change(T& current, const T& value) {
	++calls;
	if (current == value) {
		++redundant;
		return false;
	}
	current = value;
	return true;
}

// A state that is unknown until set: after a draw from a colour array, the
// current colour.
template <class T>
struct Known {
	T value{};
	bool known = true;
	// An unknown value equals nothing, itself included. The first colour set after it therefore
	// counts as a change and, being built with known true, makes the state known again.
	bool operator==(const Known& o) const { return known && o.known && value == o.value; }
};

// The bound buffer is part of the source: the same pointer with another array buffer bound reads
// from a different place, so it counts as a change.
struct ArraySource {
	GLint size;
	GLenum type;
	GLsizei stride;
	const void* pointer;
	GLuint buffer;
	bool operator==(const ArraySource& o) const {
		return size == o.size && type == o.type && stride == o.stride && pointer == o.pointer && buffer == o.buffer;
	}
};

// The starting values follow OpenGL's initial state, so the first call that sets a default, such
// as glLineWidth(1), already counts as redundant.
struct State {
	GLenum matrixMode = GL_MODELVIEW;
	std::array<GLfloat, 16> modelView{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	std::array<GLfloat, 16> projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	// The first glViewport with non-negative sizes counts as a change.
	std::array<GLint, 4> viewport{-1, -1, -1, -1};  // the window's size until set
	std::array<GLfloat, 4> clearColour{0, 0, 0, 0};
	Known<std::array<GLfloat, 4>> colour{{1, 1, 1, 1}};
	GLfloat lineWidth = 1;
	std::array<GLenum, 2> blendFunc{GL_ONE, GL_ZERO};
	bool blend = false;
	bool depthTest = false;
	bool vertexArray = false;
	bool colourArray = false;
	GLuint arrayBuffer = 0;
	GLuint elementBuffer = 0;
	ArraySource vertexSource{4, GL_FLOAT, 0, nullptr, 0};
	ArraySource colourSource{4, GL_FLOAT, 0, nullptr, 0};
} state;

template <class F>
F real(const char* name) {
	// RTLD_NEXT finds the next definition after this library in the lookup order, the one these
	// overrides hide.
	return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The real entry point, looked up on first use.
#define NEXT(name) \
	static const auto next_##name = real<decltype(&name)>(#name); \
	next_##name

// Only these capabilities and client arrays are tracked; others are counted as calls but never as
// redundant.
bool* capability(GLenum cap) {
	switch (cap) {
	case GL_BLEND: return &state.blend;
	case GL_DEPTH_TEST: return &state.depthTest;
	default: return nullptr;
	}
}

bool* clientArray(GLenum array) {
	switch (array) {
	case GL_VERTEX_ARRAY: return &state.vertexArray;
	case GL_COLOR_ARRAY: return &state.colourArray;
	default: return nullptr;
	}
}

void setCapability(GLenum cap, bool on) {
	if (bool* current = capability(cap)) {
		change(*current, on);
	} else {
		++calls;
	}
}

void setClientArray(GLenum array, bool on) {
	if (bool* current = clientArray(array)) {
		change(*current, on);
	} else {
		++calls;
	}
}

// Colours are kept as floats, so glColor4ub(255, 255, 255, 255) matches the initial {1, 1, 1, 1}
// and counts as redundant.
void setColour(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
	change(state.colour, Known<std::array<GLfloat, 4>>{{r, g, b, a}});
}

void afterDraw() {
	++draws;
	// A draw from a colour array leaves the current colour unknown, so the next colour set is
	// never counted as redundant.
	if (state.colourArray) state.colour.known = false;
}

using BindBuffer = void (*)(GLenum, GLuint);
using GenBuffers = void (*)(GLsizei, GLuint*);
using BufferData = void (*)(GLenum, std::ptrdiff_t, const void*, GLenum);
using ProcAddress = void (*)();
// Set by counted when GLEW asks for the entry point; each counted version is handed out only after
// its pointer is stored.
BindBuffer nextBindBuffer = nullptr;
GenBuffers nextGenBuffers = nullptr;
BufferData nextBufferData = nullptr;

void countedBindBuffer(GLenum target, GLuint buffer) {
	if (target == GL_ARRAY_BUFFER) {
		change(state.arrayBuffer, buffer);
	} else if (target == GL_ELEMENT_ARRAY_BUFFER) {
		change(state.elementBuffer, buffer);
	} else {
		++calls;
	}
	// The call is counted whatever the target, then passed on.
	nextBindBuffer(target, buffer);
}

void countedGenBuffers(GLsizei n, GLuint* buffers) {
	++calls;
	nextGenBuffers(n, buffers);
}

void countedBufferData(GLenum target, std::ptrdiff_t size, const void* data, GLenum usage) {
	++calls;
	nextBufferData(target, size, data, usage);
}

// Ours in place of the real entry point `name`, whose address the real
// glXGetProcAddress gave as `found`.
ProcAddress counted(const char* name, ProcAddress found) {
	// A name the driver does not know stays null, and names not listed pass through unwrapped. A
	// repeated lookup replaces the stored pointer with the driver's latest answer.
	if (!found) return found;
	if (std::strcmp(name, "glBindBuffer") == 0) {
		nextBindBuffer = reinterpret_cast<BindBuffer>(found);
		return reinterpret_cast<ProcAddress>(&countedBindBuffer);
	}
	if (std::strcmp(name, "glGenBuffers") == 0) {
		nextGenBuffers = reinterpret_cast<GenBuffers>(found);
		return reinterpret_cast<ProcAddress>(&countedGenBuffers);
	}
	if (std::strcmp(name, "glBufferData") == 0) {
		nextBufferData = reinterpret_cast<BufferData>(found);
		return reinterpret_cast<ProcAddress>(&countedBufferData);
	}
	return found;
}

} // namespace

extern "C" {

// Exported with default visibility and C linkage so that dlsym finds it under this exact name.
__attribute__((visibility("default"))) void nodesceneGLCallCounts(uint64_t* callCount, uint64_t* redundantCount,
                                                                   uint64_t* drawCount) {
	*callCount = calls;
	*redundantCount = redundant;
	*drawCount = draws;
}

// GLEW may ask through either name, so both are taken over. Each forwards to its real counterpart
// and wraps the answer.
__attribute__((visibility("default"))) ProcAddress glXGetProcAddressARB(const GLubyte* name) {
	static const auto next = real<decltype(&glXGetProcAddressARB)>("glXGetProcAddressARB");
	return counted(reinterpret_cast<const char*>(name), next(name));
}

__attribute__((visibility("default"))) ProcAddress glXGetProcAddress(const GLubyte* name) {
	static const auto next = real<decltype(&glXGetProcAddress)>("glXGetProcAddress");
	return counted(reinterpret_cast<const char*>(name), next(name));
}

__attribute__((visibility("default"))) void glMatrixMode(GLenum mode) {
	change(state.matrixMode, mode);
	NEXT(glMatrixMode)(mode);
}

__attribute__((visibility("default"))) void glLoadMatrixf(const GLfloat* m) {
	std::array<GLfloat, 16> value;
	// Copies the 16 floats that glLoadMatrixf reads, so the comparison sees exactly the matrix
	// passed.
	std::memcpy(value.data(), m, sizeof(value));
	// The matrix compared is chosen by the tracked mode: projection under GL_PROJECTION, modelView
	// under any other.
	change(state.matrixMode == GL_PROJECTION ? state.projection : state.modelView, value);
	NEXT(glLoadMatrixf)(m);
}

__attribute__((visibility("default"))) void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
	change(state.viewport, std::array<GLint, 4>{x, y, width, height});
	NEXT(glViewport)(x, y, width, height);
}

__attribute__((visibility("default"))) void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
	change(state.clearColour, std::array<GLfloat, 4>{r, g, b, a});
	NEXT(glClearColor)(r, g, b, a);
}

__attribute__((visibility("default"))) void glClear(GLbitfield mask) {
	++calls;
	NEXT(glClear)(mask);
}

__attribute__((visibility("default"))) void glEnable(GLenum cap) {
	setCapability(cap, true);
	NEXT(glEnable)(cap);
}

__attribute__((visibility("default"))) void glDisable(GLenum cap) {
	setCapability(cap, false);
	NEXT(glDisable)(cap);
}

__attribute__((visibility("default"))) void glBlendFunc(GLenum source, GLenum destination) {
	change(state.blendFunc, std::array<GLenum, 2>{source, destination});
	NEXT(glBlendFunc)(source, destination);
}

__attribute__((visibility("default"))) void glEnableClientState(GLenum array) {
	setClientArray(array, true);
	NEXT(glEnableClientState)(array);
}

__attribute__((visibility("default"))) void glDisableClientState(GLenum array) {
	setClientArray(array, false);
	NEXT(glDisableClientState)(array);
}

__attribute__((visibility("default"))) void glVertexPointer(GLint size, GLenum type, GLsizei stride,
                                                            const void* pointer) {
	// Captures the array buffer bound at this moment, as OpenGL does when the pointer is given.
	change(state.vertexSource, ArraySource{size, type, stride, pointer, state.arrayBuffer});
	NEXT(glVertexPointer)(size, type, stride, pointer);
}

__attribute__((visibility("default"))) void glColorPointer(GLint size, GLenum type, GLsizei stride,
                                                           const void* pointer) {
	change(state.colourSource, ArraySource{size, type, stride, pointer, state.arrayBuffer});
	NEXT(glColorPointer)(size, type, stride, pointer);
}

__attribute__((visibility("default"))) void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
	setColour(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
	NEXT(glColor4ub)(r, g, b, a);
}

__attribute__((visibility("default"))) void glColor3ubv(const GLubyte* v) {
	// glColor3ubv sets alpha to 1, so it is compared as an opaque colour.
	setColour(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, 1.0f);
	NEXT(glColor3ubv)(v);
}

__attribute__((visibility("default"))) void glLineWidth(GLfloat width) {
	change(state.lineWidth, width);
	NEXT(glLineWidth)(width);
}

__attribute__((visibility("default"))) void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
	++calls;
	NEXT(glDrawArrays)(mode, first, count);
	// Counted as a call, never as redundant, and as a draw once the real call returns.
	afterDraw();
}

__attribute__((visibility("default"))) void glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                                           const void* indices) {
	++calls;
	NEXT(glDrawElements)(mode, count, type, indices);
	afterDraw();
}

} // extern "C"
