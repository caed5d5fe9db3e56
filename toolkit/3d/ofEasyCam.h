#pragma once

#include <cstdint>

#include "3d/ofCamera.h"
#include "events/ofEvents.h"

class ofInputState;

// A camera that orbits a target with the mouse. Its update listens on the
// update event at priority 200, after the application's update, and steps the
// control from the toolkit's polled input state and clock. Angles are in
// degrees, positions in world units, pointer motion in framebuffer pixels of
// the stored viewport (the one of the last begin()).
class ofEasyCam : public ofCamera {
public:
	ofEasyCam();
	ofEasyCam(const ofEasyCam&) = delete;
	ofEasyCam& operator=(const ofEasyCam&) = delete;
	// Withdraws the update listener; not noexcept, as the withdrawal takes the
	// event's lock.
	~ofEasyCam() noexcept(false) override;

	// Stores the viewport, which the next update reads, then begins the camera.
	void begin(ofRectangle viewport = ofGetCurrentViewport()) override;
	// Stores the viewport that the next update reads, as begin() does, without
	// beginning the camera.
	void setViewport(const ofRectangle& newViewport) { viewport = newViewport; }

	// Target at the origin, orientation the identity, camera at (0, 0, reset
	// distance), motion stopped.
	void reset();

	const ofNode& getTarget() const { return target; }
	float getDistance() const;             // from the target to the camera
	float getResetDistance() const { return resetDistance; }
	const ofRectangle& getViewport() const { return viewport; }
	bool getMouseInputEnabled() const { return mouseInputEnabled; }
	void enableMouseInput();
	void disableMouseInput();
	bool isDragging() const { return dragMode != DragMode::none && !coasting; }
	bool isCoasting() const { return coasting; }

	// The per-frame step: the automatic distance, then the pointer control
	// from `input` as the last poll left it. elapsedMillis: the toolkit's
	// elapsed time, which dates the start of a drag.
	void update(const ofInputState& input, uint64_t elapsedMillis);
	// The update event's listener: the step above from the toolkit's polled
	// input state and ofGetElapsedTimeMillis().
	void update(ofEventArgs& args);

	static constexpr float minDifference = 0.000001f;  // coasting stops at or below this
	static constexpr uint64_t doubleclickTime = 200;    // milliseconds between drag starts that reset
	static constexpr float drag = 0.9f;                 // coasting factor per frame
	static constexpr float sensitivityRot = 1.0f;
	static constexpr float sensitivityTranslate = 0.5f;  // pan
	static constexpr float sensitivityDolly = 0.7f;
	static constexpr int translationKey = 'm';

private:
	enum class DragMode { none, orbit, roll, translate };

	void updateAutoDistance();
	void startDrag(const ofInputState& input, const glm::vec2& mouse, uint64_t elapsedMillis);
	void updateDragStep(const ofInputState& input, const glm::vec2& mouse);
	// Takes the current step unless it would make the position or the
	// orientation non-finite; such a step ends the drag or the coasting
	// instead. Returns whether the step was taken.
	bool applyStep();
	// Idle: no drag, no coasting, no step.
	void stop();
	// Idle after a step that was not taken, until all buttons are up.
	void refuseStep();

	ofNode target;
	ofRectangle viewport;
	bool mouseInputEnabled = false;
	bool autoDistance = true;
	bool distanceSet = false;
	float resetDistance = 0.0f;

	DragMode dragMode = DragMode::none;
	bool coasting = false;
	bool hasDragStart = false;
	bool waitingForRelease = false;
	uint64_t lastDragStartMillis = 0;
	glm::vec2 prevMouse{0.0f, 0.0f};

	// The current step: degrees about the camera's own x, y, z axes for a
	// rotation, world units along them for a translation.
	glm::vec3 step{0.0f, 0.0f, 0.0f};
};
