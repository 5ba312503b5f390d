/*
 * Computes a perspective camera's matrices from the window size and its transform. Each step it
 * eases the transform's orientation toward calcOrientation, then rebuilds its axes and look-at
 * point from the eased orientation.
 */
#include "render/PerspectiveCamera.h"

#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Transform.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

glm::mat4 PerspectiveCamera::getViewMatrix() {
	// lookAtSpot is refreshed only in update, so the eye is the current position but the target is
	// the last update's spot plus lookAtOffset.
	return glm::lookAt(childTransform->getWorldPosition(0), lookAtSpot + lookAtOffset, upVectorRotated);
}

glm::mat4 PerspectiveCamera::getProjectionMatrix() {
	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	return projectionForSize(width, height);
}

glm::mat4 PerspectiveCamera::projectionForSize(int width, int height) {
	// Storing the result lets a size without area reuse the last good aspect: 1280 by 720, then
	// 1280 by 0, keeps 1.777.
	lastAspect = aspectRatio(width, height, lastAspect);
	return glm::perspective(glm::radians(fieldOfView), lastAspect, nearClip, farClip);
}

float PerspectiveCamera::aspectRatio(int width, int height, float fallback) {
	if(width <= 0 || height <= 0) {
		return fallback;
	}
	return static_cast<float>(width) / static_cast<float>(height);
}

void PerspectiveCamera::update(Step* step) {
	lastOrientation = childTransform->orientation;
	glm::quat target = calcOrientation();
	// At a deltaTimeCorrection of 1 the orientation covers 0.15 of the remaining turn per step.
	float t = static_cast<float>(tessary::deltaTimeCorrection) * interpolation;
	glm::quat eased = glm::slerp(lastOrientation, target, t);
	childTransform->setOrientation(eased);

	// The axes follow the eased orientation, not the target, so they match what the transform now
	// holds.
	forwardVectorRotated = eased * forwardVectorLocal;
	rightVectorRotated = eased * rightVectorLocal;
	upVectorRotated = eased * upVectorLocal;
	lookAtSpot = childTransform->getWorldPosition(0) + forwardVectorRotated;
	childTransform->update(step);
}
