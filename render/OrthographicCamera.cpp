/*
 * Builds an orthographic camera's view from its transform's world position along fixed axes, and
 * its projection from the stored box with both x bounds negated.
 */
#include "render/OrthographicCamera.h"

#include "core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

OrthographicCamera::OrthographicCamera(float leftBound, float rightBound, float bottomBound, float topBound,
                                       float nearPlane, float farPlane)
    : left(leftBound), top(topBound), bottom(bottomBound), right(rightBound) {
	nearClip = nearPlane;
	farClip = farPlane;
	// Forward is +z and right is +x; nothing here rotates them, and upVectorRotated is not set
	// here.
	forwardVectorRotated = glm::vec3(0, 0, 1);
	rightVectorRotated = glm::vec3(1, 0, 0);
}

glm::mat4 OrthographicCamera::getViewMatrix() {
	glm::vec3 eye = childTransform->getWorldPosition(0);
	return glm::lookAt(eye, eye + forwardVectorRotated, upVectorRotated);
}

glm::mat4 OrthographicCamera::getProjectionMatrix() {
	// With up along y, looking along +z turns world x 800 into view x -800; bounds left 0 and
	// right 800 give ortho(0, -800), which puts that point on the right edge.
	return glm::ortho(-left, -right, bottom, top, nearClip, farClip);
}

void OrthographicCamera::update(Step* step) {
	childTransform->update(step);
}
