#pragma once

// Base of the cameras: an entity in the scene's tree that supplies the view and projection a frame is
// drawn with (MatrixStack::setCamera). Its place is its child transform's world position; its direction
// is the rotated forward, up and right vectors (angles in degrees).

#include "core/Entity.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Camera : public Entity {
public:
	glm::vec3 forwardVectorLocal{1, 0, 0};   // forward before rotation
	glm::vec3 forwardVectorRotated{1, 0, 0}; // forward after the camera's rotation
	glm::vec3 upVectorLocal{0, 1, 0};        // up before rotation; the yaw axis
	glm::vec3 upVectorRotated{0, 1, 0};      // up after rotation; the view's up vector
	glm::vec3 rightVectorLocal{0, 0, 1};     // right before rotation; the pitch axis
	glm::vec3 rightVectorRotated{0, 0, 1};   // right after rotation
	float fieldOfView = 60;                  // vertical, degrees
	float pitch = 0;                         // degrees about the local right vector
	float yaw = 0;                           // degrees about the local up vector
	float nearClip = 1;                      // near plane distance
	float farClip = 100;                     // far plane distance

	virtual glm::mat4 getViewMatrix() = 0;
	virtual glm::mat4 getProjectionMatrix() = 0;
	// World point to window pixels from the bottom-left; z is the clip-space depth, not divided.
	virtual glm::vec3 worldToScreen(glm::vec3 world, unsigned int width, unsigned int height);

	void update(Step* step) override;
	// The orientation the pitch and yaw ask for: yaw about the local up, then pitch about the local right.
	glm::quat calcOrientation();
};
