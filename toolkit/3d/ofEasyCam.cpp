#include "3d/ofEasyCam.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "events/ofInputState.h"
#include "utils/ofUtils.h"

namespace {

// Added to the camera's distance so that the pan and dolly scale never drops to zero.
constexpr float distanceEpsilon = 1.0f / 8388608.0f;  // 2^-23

bool strictlyInside(const ofRectangle& r, const glm::vec2& p) {
	return p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height;
}

bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isFinite(const glm::quat& q) {
	return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

ofEasyCam::ofEasyCam() { enableMouseInput(); }

ofEasyCam::~ofEasyCam() noexcept(false) { disableMouseInput(); }

void ofEasyCam::enableMouseInput() {
	if (mouseInputEnabled) return;
	mouseInputEnabled = true;
	ofAddListener(ofEvents().update, this, &ofEasyCam::update, OF_EVENT_ORDER_AFTER_APP);
}

void ofEasyCam::disableMouseInput() {
	if (!mouseInputEnabled) return;
	mouseInputEnabled = false;
	ofRemoveListener(ofEvents().update, this, &ofEasyCam::update, OF_EVENT_ORDER_AFTER_APP);
}

void ofEasyCam::begin(ofRectangle newViewport) {
	setViewport(newViewport);
	ofCamera::begin(newViewport);
}

void ofEasyCam::reset() {
	target.setPosition(0.0f, 0.0f, 0.0f);
	setOrientation(ofQuaternion());
	setPosition(0.0f, 0.0f, resetDistance);
	step = glm::vec3(0.0f);
	coasting = false;
}

// The camera and its target have no parent: their positions are world positions.
// Worked in double: the squares of a far camera's coordinates overflow a float
// long before the coordinates do.
float ofEasyCam::getDistance() const {
	return static_cast<float>(glm::length(glm::dvec3(getPosition()) - glm::dvec3(target.getPosition())));
}

// Only the start of a drag reads the time, and a drag starts only with a
// button down: an idle frame does not read the clock.
void ofEasyCam::update(ofEventArgs&) {
	const ofInputState& input = ofGetInputState();
	update(input, input.isAnyMousePressed() ? ofGetElapsedTimeMillis() : 0);
}

void ofEasyCam::update(const ofInputState& input, uint64_t elapsedMillis) {
	updateAutoDistance();

	const glm::vec2 mouse(static_cast<float>(input.getMouseX()), static_cast<float>(input.getMouseY()));
	const bool anyButton = input.isMousePressed(OF_MOUSE_BUTTON_LEFT) ||
	                       input.isMousePressed(OF_MOUSE_BUTTON_MIDDLE) ||
	                       input.isMousePressed(OF_MOUSE_BUTTON_RIGHT);

	// A drag ended by a refused step starts again only after a release: held
	// on, it would start anew each frame, and two starts within doubleclickTime
	// would reset the view.
	if (!anyButton) waitingForRelease = false;
	const bool dragging = dragMode != DragMode::none && !coasting;
	if (!dragging && !waitingForRelease && anyButton && strictlyInside(viewport, mouse)) {
		startDrag(input, mouse, elapsedMillis);
	}

	if (dragMode == DragMode::none) return;
	if (!coasting && anyButton) {
		updateDragStep(input, mouse);
		applyStep();
		return;
	}
	// Released: the last step, shrinking each frame, until it is too small to see.
	coasting = true;
	step *= drag;
	if (!applyStep()) return;
	if (std::abs(step.x) <= minDifference && std::abs(step.y) <= minDifference && std::abs(step.z) <= minDifference) {
		stop();
	}
}

void ofEasyCam::stop() {
	dragMode = DragMode::none;
	coasting = false;
	step = glm::vec3(0.0f);
}

void ofEasyCam::refuseStep() {
	stop();
	waitingForRelease = true;
}

void ofEasyCam::updateAutoDistance() {
	if (!autoDistance || distanceSet) return;
	float d = getImagePlaneDistance(viewport);
	if (d <= 0.0f) return;
	setPosition(target.getPosition() + getZAxis() * d);
	resetDistance = d;
	distanceSet = true;
}

void ofEasyCam::startDrag(const ofInputState& input, const glm::vec2& mouse, uint64_t elapsedMillis) {
	if (hasDragStart && elapsedMillis - lastDragStartMillis < doubleclickTime) reset();
	hasDragStart = true;
	lastDragStartMillis = elapsedMillis;
	coasting = false;
	step = glm::vec3(0.0f);
	prevMouse = mouse;

	if (input.isMousePressed(OF_MOUSE_BUTTON_MIDDLE) || input.isKeyPressed(translationKey) ||
	    input.isMousePressed(OF_MOUSE_BUTTON_RIGHT)) {
		dragMode = DragMode::translate;
	} else {
		const float radius = std::min(viewport.width, viewport.height) * 0.5f;
		const glm::vec2 centre(viewport.getCenter().x, viewport.getCenter().y);
		dragMode = glm::distance(mouse, centre) < radius ? DragMode::orbit : DragMode::roll;
	}
}

void ofEasyCam::updateDragStep(const ofInputState& input, const glm::vec2& mouse) {
	const glm::vec2 previous = prevMouse;
	const glm::vec2 delta = mouse - previous;
	prevMouse = mouse;
	// A window shrunk to nothing during a drag: no scale to turn pixels into a step.
	if (viewport.width <= 0.0f || viewport.height <= 0.0f) {
		step = glm::vec3(0.0f);
		return;
	}
	const glm::vec2 centre(viewport.getCenter().x, viewport.getCenter().y);
	const float dist = getDistance() + distanceEpsilon;
	switch (dragMode) {
	case DragMode::orbit: {
		const float degreesPerPixel = sensitivityRot * 180.0f / std::min(viewport.width, viewport.height);
		step = glm::vec3(-delta.y * degreesPerPixel, -delta.x * degreesPerPixel, 0.0f);
		break;
	}
	case DragMode::roll: {
		// Positive from the pointer's +x towards its +y (downwards).
		const glm::vec2 from = previous - centre;
		const glm::vec2 to = mouse - centre;
		const float angle = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
		step = glm::vec3(0.0f, 0.0f, glm::degrees(angle));
		break;
	}
	case DragMode::translate:
		// The distance is divided first: for a far camera, the distance times
		// the motion would overflow even where the step itself does not.
		if (input.isMousePressed(OF_MOUSE_BUTTON_RIGHT)) {
			// Down moves the camera back, away from what it looks at.
			step = glm::vec3(0.0f, 0.0f, delta.y * sensitivityDolly * (dist / viewport.height));
		} else {
			step = glm::vec3(-delta.x * sensitivityTranslate * (dist / viewport.width),
			                 delta.y * sensitivityTranslate * (dist / viewport.height), 0.0f);
		}
		break;
	case DragMode::none: break;
	}
}

bool ofEasyCam::applyStep() {
	if (dragMode == DragMode::translate) {
		const glm::vec3 position = getPosition() + getXAxis() * step.x + getYAxis() * step.y + getZAxis() * step.z;
		if (!isFinite(position)) {
			refuseStep();
			return false;
		}
		setPosition(position);
		return true;
	}
	// An orbit or a roll turns the camera's position about the target and its
	// orientation by the same rotation.
	ofQuaternion rotation;
	rotation.makeRotate(step.x, getXAxis(), step.y, getYAxis(), step.z, getZAxis());
	const glm::vec3 targetPosition = target.getPosition();
	const glm::vec3 position = targetPosition + rotation * (getPosition() - targetPosition);
	const glm::quat orientation = rotation * getOrientationQuat();
	if (!isFinite(position) || !isFinite(orientation)) {
		refuseStep();
		return false;
	}
	setPosition(position);
	setOrientation(orientation);
	return true;
}
