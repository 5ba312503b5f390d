#pragma once

// A camera with a perspective projection from the window's aspect, which eases its orientation toward its
// pitch and yaw a fraction per step and looks along its rotated forward vector.

#include "render/Camera.h"

class PerspectiveCamera : public Camera {
public:
	float interpolation = 0.15f;            // share of the remaining turn taken per full-length step
	glm::quat lastOrientation{1, 0, 0, 0};  // orientation before the last easing step
	glm::vec3 lookAtSpot{0, 0, 0};          // the point looked at
	glm::vec3 lookAtOffset{0, 0, 0};        // added to the look-at point
	float lastAspect = 1.0f;                // width / height of the last window size with an area

	// Width / height of a window size, or the fallback when the size has no area (a minimised window
	// reports a height of 0), so the projection stays finite.
	static float aspectRatio(int width, int height, float fallback);

	glm::mat4 getViewMatrix() override;
	// The projection for the window's current size.
	glm::mat4 getProjectionMatrix() override;
	// The projection for a window of the given size in pixels; a size without area keeps lastAspect.
	glm::mat4 projectionForSize(int width, int height);
	void update(Step* step) override;
};
