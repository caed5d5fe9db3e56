#pragma once

#include <glm/vec3.hpp>

// A point or direction in world units. Exactly three floats, so an array of
// them is an array of x, y, z triples that OpenGL can read in place.
class ofVec3f : public glm::vec3 {
public:
	ofVec3f() : glm::vec3(0.0f) {}
	ofVec3f(float x, float y, float z) : glm::vec3(x, y, z) {}
	ofVec3f(const glm::vec3& v) : glm::vec3(v) {}
};

static_assert(sizeof(ofVec3f) == 3 * sizeof(float), "ofVec3f must be three packed floats");
