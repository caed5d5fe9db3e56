// The node scene on GLFW, GLEW and fixed-function OpenGL alone: the same
// window, the same per-frame motion and trail, the same five cubes, fifteen
// axis segments and one line strip, with none of the toolkit in between.
// Prints the same line of figures as the whole-frame benchmark.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frame_report.h"

namespace {

constexpr std::size_t trailCapacity = 1000;  // points

// A cube of edge 10 centred on the origin, as 12 triangles.
std::vector<GLfloat> cubeTriangles() {
	static const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
	std::vector<GLfloat> vertices;
	for (const auto& face : faces) {
		for (int i : {0, 1, 2, 0, 2, 3}) {
			int corner = face[i];  // bit 0 is x, bit 1 y, bit 2 z
			vertices.push_back((corner & 1) ? 5.0f : -5.0f);
			vertices.push_back((corner & 2) ? 5.0f : -5.0f);
			vertices.push_back((corner & 4) ? 5.0f : -5.0f);
		}
	}
	return vertices;
}

int fail(const char* what) {
	std::fprintf(stderr, "nodescene_baseline: %s\n", what);
	return 1;
}

glm::quat turned(const glm::quat& q, float degrees, const glm::vec3& axis) {
	return glm::normalize(q * glm::angleAxis(glm::radians(degrees), axis));
}

// One frame's clear and drawing, a function of its own so that an instruction
// profile can tell it from the rest of the frame.
__attribute__((noinline)) void drawScene(const glm::mat4& view, const glm::mat4 (&global)[5], GLuint cubeBuffer,
                                         const std::vector<glm::vec3>& trail) {
	static const GLfloat axes[] = {0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 20};
	static const GLubyte axisColours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	for (const glm::mat4& m : global) {
		glLoadMatrixf(glm::value_ptr(view * m));
		glColor4ub(255, 255, 255, 255);
		glBindBuffer(GL_ARRAY_BUFFER, cubeBuffer);
		glVertexPointer(3, GL_FLOAT, 0, nullptr);
		glDrawArrays(GL_TRIANGLES, 0, 36);
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		glLineWidth(3.0f);
		glVertexPointer(3, GL_FLOAT, 0, axes);
		for (int axis = 0; axis < 3; ++axis) {
			glColor3ubv(axisColours[axis]);
			glDrawArrays(GL_LINES, 2 * axis, 2);
		}
		glLineWidth(1.0f);
	}
	glLoadMatrixf(glm::value_ptr(view));
	glColor4ub(255, 255, 255, 255);
	glVertexPointer(3, GL_FLOAT, sizeof(glm::vec3), trail.data());
	glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(trail.size()));
}

} // namespace

int main(int argc, char** argv) {
	// --blend: draw with alpha blending on, as the toolkit's defaults do. The
	// colours are opaque, so the picture is the same; the driver's work is not.
	bool blend = false;
	std::vector<char*> frameArguments;
	for (int i = 0; i < argc; ++i) {
		if (i > 0 && std::strcmp(argv[i], "--blend") == 0) {
			blend = true;
		} else {
			frameArguments.push_back(argv[i]);
		}
	}
	const FrameOptions options = parseFrameOptions(static_cast<int>(frameArguments.size()), frameArguments.data());
	FrameMeter meter(options);

	if (!glfwInit()) return fail("couldn't init GLFW");
	glfwWindowHint(GLFW_RED_BITS, 8);
	glfwWindowHint(GLFW_GREEN_BITS, 8);
	glfwWindowHint(GLFW_BLUE_BITS, 8);
	glfwWindowHint(GLFW_ALPHA_BITS, 8);
	glfwWindowHint(GLFW_DEPTH_BITS, 24);
	glfwWindowHint(GLFW_STENCIL_BITS, 0);
	glfwWindowHint(GLFW_SAMPLES, 4);
	glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
	glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
	GLFWwindow* window = glfwCreateWindow(options.width, options.height, "", nullptr, nullptr);
	if (!window) {
		glfwTerminate();
		return fail("couldn't create window");
	}
	glfwMakeContextCurrent(window);
	// A 2.1 context: GLEW finds every entry point without experimental loading.
	if (glewInit() != GLEW_OK) {
		glfwTerminate();
		return fail("couldn't init GLEW");
	}
	glfwSwapInterval(1);

	int width = 0, height = 0;
	glfwGetFramebufferSize(window, &width, &height);
	glViewport(0, 0, width, height);
	glEnable(GL_DEPTH_TEST);
	if (blend) {
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	}
	glEnableClientState(GL_VERTEX_ARRAY);
	glClearColor(0.0f, 0.0f, 40.0f / 255.0f, 1.0f);

	const std::vector<GLfloat> cube = cubeTriangles();
	GLuint cubeBuffer = 0;
	glGenBuffers(1, &cubeBuffer);
	glBindBuffer(GL_ARRAY_BUFFER, cubeBuffer);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(GLfloat)), cube.data(), GL_STATIC_DRAW);
	glBindBuffer(GL_ARRAY_BUFFER, 0);

	// A 60 degree camera at the distance where a world unit covers a pixel.
	const float distance = static_cast<float>(height) / (2.0f * std::tan(glm::radians(30.0f)));
	const glm::mat4 projection = glm::perspective(glm::radians(60.0f), static_cast<float>(width) / height,
	                                              0.01f * distance, 10.0f * distance);
	const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 0.0f, distance), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
	glMatrixMode(GL_PROJECTION);
	glLoadMatrixf(glm::value_ptr(projection));
	glMatrixMode(GL_MODELVIEW);

	glm::quat turn[4] = {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};
	std::vector<glm::vec3> trail;
	trail.reserve(trailCapacity + 1);
	const double startSeconds = glfwGetTime();

	for (uint64_t frame = 0; meter.atFrameStart(frame) && !glfwWindowShouldClose(window); ++frame) {
		// Pan 1 degree, tilt 1.7, roll 4, pan 5: node1 to node4 about their own axes.
		turn[0] = turned(turn[0], 1.0f, glm::vec3(0, 1, 0));
		turn[1] = turned(turn[1], 1.7f, glm::vec3(1, 0, 0));
		turn[2] = turned(turn[2], 4.0f, glm::vec3(0, 0, 1));
		turn[3] = turned(turn[3], 5.0f, glm::vec3(0, 1, 0));
		const float t = static_cast<float>(glfwGetTime() - startSeconds);
		float x = sinf(t) * 50.0f;
		x = x + 50.0f;

		glm::mat4 global[5];
		global[0] = glm::mat4_cast(turn[0]);
		global[1] = global[0] * glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0)) * glm::mat4_cast(turn[1]);
		global[2] = global[1] * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 100)) * glm::mat4_cast(turn[2]);
		global[3] = global[0] * glm::translate(glm::mat4(1.0f), glm::vec3(100, 0, 200)) * glm::mat4_cast(turn[3]);
		global[4] = global[3] * glm::translate(glm::mat4(1.0f), glm::vec3(100, 200, 0));
		for (const glm::mat4& m : global) {
			trail.push_back(glm::vec3(m[3]));
			if (trail.size() > trailCapacity) trail.erase(trail.begin());
		}

		drawScene(view, global, cubeBuffer, trail);

		glfwSwapBuffers(window);
		glfwPollEvents();
	}

	const bool measured = meter.print();
	glDeleteBuffers(1, &cubeBuffer);
	glfwDestroyWindow(window);
	glfwTerminate();
	return measured ? 0 : 1;
}
