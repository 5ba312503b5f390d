#include "render/Camera.h"

#include "core/Transform.h"
#include "render/MatrixStack.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {
// Rotates q by an angle in degrees about an axis, the new rotation applied on the right; the axis is
// normalised only when it is noticeably off unit length.
glm::quat rotateDegrees(const glm::quat& q, float degrees, glm::vec3 axis) {
	float length = glm::length(axis);
	if(std::fabs(length - 1.0f) > 0.001f) {
		axis /= length;
	}
	return glm::rotate(q, glm::radians(degrees), axis);
}
} // namespace

glm::vec3 Camera::worldToScreen(glm::vec3 world, unsigned int width, unsigned int height) {
	glm::mat4 view = getViewMatrix();
	glm::mat4 projection = getProjectionMatrix();
	glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
	return glm::vec3((clip.x / clip.w + 1.0f) * width * 0.5f, (clip.y / clip.w + 1.0f) * height * 0.5f, clip.z);
}

void Camera::update(Step* step) {
	childTransform->update(step);
}

glm::quat Camera::calcOrientation() {
	glm::quat result(1, 0, 0, 0);
	result = rotateDegrees(result, yaw, upVectorLocal);
	result = rotateDegrees(result, pitch, rightVectorLocal);
	return result;
}

void MatrixStack::setCamera(Camera* camera) {
	glm::mat4 projection = camera->getProjectionMatrix();
	glm::mat4 view = camera->getViewMatrix();
	projectionMatrix = projection;
	viewMatrix = view;
	vpDirty = true;
	mvpDirty = true;
}
