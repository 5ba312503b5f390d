#pragma once

// A camera with an orthographic box and fixed axes, looking along +z; used for UI layers, element frames
// and splash scenes. The negated left and right bounds undo the mirroring of x that looking along +z gives.

#include "render/Camera.h"

class OrthographicCamera : public Camera {
public:
	float left;
	float top;
	float bottom;
	float right;

	OrthographicCamera(float left, float right, float bottom, float top, float nearClip, float farClip);

	glm::mat4 getViewMatrix() override;
	glm::mat4 getProjectionMatrix() override;
	void update(Step* step) override;
};
