/*
 * Sets up a perspective camera through the GL renderer. begin saves the view only when the camera
 * is not already active, fills any clip plane still at 0, then loads viewport, flip, projection
 * and model-view; end pops the saved view once.
 */
#include "3d/ofCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

void ofCamera::begin(ofRectangle viewport) {
	ofGLRenderer& renderer = ofGetGLRenderer();
	// A second begin without end pushes nothing, so one end balances it.
	if (!isActive) renderer.pushView();
	isActive = true;
	calcClipPlanes(viewport);
	renderer.viewport(viewport);
	renderer.setVFlip(vFlip);
	renderer.loadProjectionMatrix(getProjectionMatrix(viewport));
	renderer.loadModelViewMatrix(getModelViewMatrix());
}

void ofCamera::end() {
	if (!isActive) return;
	ofGetGLRenderer().popView();
	isActive = false;
}

float ofCamera::getImagePlaneDistance(const ofRectangle& viewport) const {
	return viewport.height / (2.0f * std::tan(glm::radians(fov) * 0.5f));
}

void ofCamera::calcClipPlanes(const ofRectangle& viewport) {
	if (nearClip != 0.0f && farClip != 0.0f) return;
	float distance = getImagePlaneDistance(viewport);
	if (distance <= 0.0f) return;
	// With fov 60 and height 600, d = 600 / (2 tan 30°) ≈ 520, so near ≈ 5.2 and far ≈ 5196.
	if (nearClip == 0.0f) nearClip = 0.01f * distance;
	if (farClip == 0.0f) farClip = 10.0f * distance;
}

ofMatrix4x4 ofCamera::getProjectionMatrix(const ofRectangle& viewport) const {
	// Until a viewport with a height has fixed the clip planes there is
	// nothing to project onto; the identity keeps the matrix finite.
	if (viewport.width <= 0.0f || viewport.height <= 0.0f || nearClip <= 0.0f || farClip <= nearClip) {
		return ofMatrix4x4();
	}
	glm::mat4 projection = glm::perspective(glm::radians(fov), viewport.width / viewport.height, nearClip, farClip);
	if (vFlip) projection = glm::scale(projection, glm::vec3(1.0f, -1.0f, 1.0f));
	return projection;
}

ofMatrix4x4 ofCamera::getModelViewMatrix() const { return getGlobalTransformMatrix().getInverse(); }
