#pragma once

#include "3d/ofNode.h"
#include "gl/ofGraphics.h"
#include "math/ofMatrix4x4.h"
#include "math/ofRectangle.h"

// A perspective camera: a node whose inverse global transform is the view.
// It looks along its own -z axis with +y up.
class ofCamera : public ofNode {
public:
	float getFov() const { return fov; }  // vertical field of view, degrees
	void setNearClip(float distance) { nearClip = distance; }
	void setFarClip(float distance) { farClip = distance; }
	float getNearClip() const { return nearClip; }
	float getFarClip() const { return farClip; }
	void setVFlip(bool flip) { vFlip = flip; }
	bool isVFlipped() const { return vFlip; }
	bool getIsActive() const { return isActive; }

	// Saves the view (unless already active) and sets viewport, projection and
	// model-view so that what follows is drawn in world units through the
	// camera. The first call with a viewport that has a height fixes the clip
	// planes that are still 0: near 0.01 d, far 10 d.
	virtual void begin(ofRectangle viewport = ofGetCurrentViewport());
	// Restores the view saved by begin, if active.
	virtual void end();

	ofMatrix4x4 getProjectionMatrix(const ofRectangle& viewport) const;
	ofMatrix4x4 getModelViewMatrix() const;
	// d: the distance at which one world unit covers one pixel of the viewport;
	// 0 for a viewport without height.
	float getImagePlaneDistance(const ofRectangle& viewport) const;

protected:
	void calcClipPlanes(const ofRectangle& viewport);

private:
	float fov = 60.0f;
	float nearClip = 0.0f;
	float farClip = 0.0f;
	bool vFlip = false;
	bool isActive = false;
};
