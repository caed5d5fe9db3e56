#pragma once

#include <glm/mat4x4.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "math/ofVec3f.h"

// A 4 x 4 transform, column-major as OpenGL takes it: a point p goes to M * p.
class ofMatrix4x4 : public glm::mat4 {
public:
	ofMatrix4x4() : glm::mat4(1.0f) {}
	ofMatrix4x4(const glm::mat4& m) : glm::mat4(m) {}

	ofVec3f getTranslation() const { return ofVec3f((*this)[3]); }
	ofMatrix4x4 getInverse() const { return glm::inverse(static_cast<const glm::mat4&>(*this)); }
	const float* getPtr() const { return glm::value_ptr(static_cast<const glm::mat4&>(*this)); }
};
