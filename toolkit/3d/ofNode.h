#pragma once

#include "math/ofMatrix4x4.h"
#include "math/ofQuaternion.h"
#include "math/ofVec3f.h"

// A transform in a hierarchy: position, orientation and scale relative to an
// optional parent. A point of the node goes first through its own scale,
// rotation and position, then through the parent's global transform. Angles
// are in degrees. A node owns nothing: parent pointers are plain pointers and
// no node detaches itself when it or its parent is destroyed.
class ofNode {
public:
	ofNode() = default;
	// Not noexcept: a derived node may withdraw listeners, which can throw.
	virtual ~ofNode() noexcept(false) {}

	// With keepGlobalTransform false only the parent is recorded: the local
	// values stay and from then on count relative to it.
	void setParent(ofNode& parent, bool keepGlobalTransform = false);
	ofNode* getParent() const { return parent; }

	void setPosition(float x, float y, float z);
	void setPosition(const ofVec3f& p);
	void setGlobalPosition(float x, float y, float z);
	void setGlobalPosition(const ofVec3f& p);
	void setOrientation(const ofQuaternion& q);
	void setScale(const ofVec3f& s);

	const ofVec3f& getPosition() const { return position; }
	const ofQuaternion& getOrientationQuat() const { return orientation; }
	const ofVec3f& getScale() const { return scale; }

	// The node's own axes as they lie in its parent's frame.
	ofVec3f getXAxis() const;
	ofVec3f getYAxis() const;
	ofVec3f getZAxis() const;

	// Right-handed turns about the node's own current y, x and z axes, applied
	// after the current orientation, so successive calls accumulate.
	void pan(float degrees);
	void tilt(float degrees);
	void roll(float degrees);
	// A turn about `axis` given in the parent's frame.
	void rotate(float degrees, const ofVec3f& axis);

	const ofMatrix4x4& getLocalTransformMatrix() const { return localTransform; }
	// Worked out from the current local transforms up to the root at every call.
	ofMatrix4x4 getGlobalTransformMatrix() const;
	ofVec3f getGlobalPosition() const;

	// Draws customDraw() under the node's global transform.
	void draw();
	// A cube of edge 10 and axes of length 20.
	virtual void customDraw();

private:
	void setFromMatrix(const glm::mat4& local);
	void createMatrix();

	ofNode* parent = nullptr;
	ofVec3f position;
	ofQuaternion orientation;
	ofVec3f scale{1.0f, 1.0f, 1.0f};
	ofMatrix4x4 localTransform;
};
