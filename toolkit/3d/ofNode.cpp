/*
 * Keeps each node's local matrix in step with its position, orientation and scale. The setters for
 * these three store the value and rebuild the matrix through createMatrix, and setFromMatrix goes
 * the other way, splitting a matrix back into the three. Global values are never stored: they are
 * composed from the parent chain on each call, so a change to a parent shows in its children at
 * once. Orientations are normalised whenever they are stored.
 */
#include "3d/ofNode.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include "gl/ofGraphics.h"

// With keepGlobalTransform the new local matrix is the new parent's inverse global times the old
// global, so the node stays where it was in the world. The old global is read before the parent
// changes, because afterwards it would be composed through the new parent.
void ofNode::setParent(ofNode& newParent, bool keepGlobalTransform) {
	if (keepGlobalTransform) {
		glm::mat4 global = getGlobalTransformMatrix();
		parent = &newParent;
		setFromMatrix(glm::inverse(static_cast<const glm::mat4&>(newParent.getGlobalTransformMatrix())) * global);
	} else {
		parent = &newParent;
	}
}

void ofNode::setPosition(float x, float y, float z) { setPosition(ofVec3f(x, y, z)); }

void ofNode::setPosition(const ofVec3f& p) {
	position = p;
	createMatrix();
}

void ofNode::setGlobalPosition(float x, float y, float z) { setGlobalPosition(ofVec3f(x, y, z)); }

void ofNode::setGlobalPosition(const ofVec3f& p) {
	if (!parent) {
		setPosition(p);
		return;
	}
	// For example, a parent at global (10, 0, 0) with no rotation and unit scale maps the global
	// point (12, 0, 0) to the local position (2, 0, 0).
	glm::mat4 toParent = glm::inverse(static_cast<const glm::mat4&>(parent->getGlobalTransformMatrix()));
	setPosition(ofVec3f(toParent * glm::vec4(p, 1.0f)));
}

void ofNode::setOrientation(const ofQuaternion& q) {
	orientation = glm::normalize(q);
	createMatrix();
}

void ofNode::setScale(const ofVec3f& s) {
	scale = s;
	createMatrix();
}

// Only the orientation turns the unit vectors; neither scale nor the parent enters, so the axes
// keep unit length.
ofVec3f ofNode::getXAxis() const { return orientation * glm::vec3(1.0f, 0.0f, 0.0f); }
ofVec3f ofNode::getYAxis() const { return orientation * glm::vec3(0.0f, 1.0f, 0.0f); }
ofVec3f ofNode::getZAxis() const { return orientation * glm::vec3(0.0f, 0.0f, 1.0f); }

// Renormalised at every turn, so that a node turned every frame for days
// stays a pure rotation however much rounding the products collect.
void ofNode::pan(float degrees) { setOrientation(orientation * ofRotationDegrees(degrees, glm::vec3(0, 1, 0))); }
void ofNode::tilt(float degrees) { setOrientation(orientation * ofRotationDegrees(degrees, glm::vec3(1, 0, 0))); }
void ofNode::roll(float degrees) { setOrientation(orientation * ofRotationDegrees(degrees, glm::vec3(0, 0, 1))); }

void ofNode::rotate(float degrees, const ofVec3f& axis) {
	// Multiplying on the left turns in the parent's frame, whereas pan, tilt and roll multiply on
	// the right and turn about the node's own axes.
	setOrientation(ofRotationDegrees(degrees, axis) * orientation);
}

ofMatrix4x4 ofNode::getGlobalTransformMatrix() const {
	if (!parent) return localTransform;
	return static_cast<const glm::mat4&>(parent->getGlobalTransformMatrix()) *
	       static_cast<const glm::mat4&>(localTransform);
}

ofVec3f ofNode::getGlobalPosition() const {
	if (!parent) return position;
	return ofVec3f(parent->getGlobalTransformMatrix() * glm::vec4(position, 1.0f));
}

void ofNode::draw() {
	ofScopedMatrix saved;
	ofMultMatrix(getGlobalTransformMatrix());
	customDraw();
}

void ofNode::customDraw() {
	ofDrawBox(10);
	ofDrawAxis(20);
}

void ofNode::setFromMatrix(const glm::mat4& local) {
	glm::vec3 s(1.0f), t(0.0f), skew(0.0f);
	glm::vec4 perspective(0.0f);
	glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
	// Skew and perspective are decomposed but then dropped, so a sheared or projective matrix
	// keeps only its translation, rotation and scale.
	glm::decompose(local, s, q, t, skew, perspective);
	position = t;
	orientation = glm::normalize(q);
	scale = s;
	createMatrix();
}

void ofNode::createMatrix() {
	// The order is translate, then rotate, then scale, so a point is scaled first. For example,
	// with scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
	glm::mat4 m = glm::translate(glm::mat4(1.0f), static_cast<const glm::vec3&>(position));
	m *= glm::mat4_cast(static_cast<const glm::quat&>(orientation));
	m = glm::scale(m, static_cast<const glm::vec3&>(scale));
	localTransform = m;
}
