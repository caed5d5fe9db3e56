#pragma once

#include <glm/gtc/quaternion.hpp>

#include "math/ofVec3f.h"

// A rotation. Products follow GLM: (a * b) turns by b first, then by a.
class ofQuaternion : public glm::quat {
public:
	ofQuaternion() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f) {}
	ofQuaternion(const glm::quat& q) : glm::quat(q) {}

	// A right-handed turn by angle degrees about axis (need not be unit length).
	void makeRotate(float angle, const ofVec3f& axis);
	// The turn by angle1 about axis1, then by angle2 about axis2, then by
	// angle3 about axis3, the axes fixed in the frame the result works in.
	void makeRotate(float angle1, const ofVec3f& axis1, float angle2, const ofVec3f& axis2,
	                float angle3, const ofVec3f& axis3);
};

inline glm::quat ofRotationDegrees(float angle, const glm::vec3& axis) {
	float length = glm::length(axis);
	if (length == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	return glm::angleAxis(glm::radians(angle), axis / length);
}

inline void ofQuaternion::makeRotate(float angle, const ofVec3f& axis) {
	*this = ofRotationDegrees(angle, axis);
}

inline void ofQuaternion::makeRotate(float angle1, const ofVec3f& axis1, float angle2, const ofVec3f& axis2,
                                     float angle3, const ofVec3f& axis3) {
	*this = ofRotationDegrees(angle3, axis3) * ofRotationDegrees(angle2, axis2) * ofRotationDegrees(angle1, axis1);
}
