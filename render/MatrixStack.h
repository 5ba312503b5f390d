#pragma once

// View, projection and the model matrix accumulated down the transform tree for one frame, with a lazily
// computed model-view-projection product (projection x view is cached separately, so a frame under one
// camera multiplies it once). Lives on the caller's stack for one traversal.

#include <glm/glm.hpp>

#include <vector>

class Camera;

class MatrixStack {
public:
	glm::mat4 viewMatrix{1.0f};
	glm::mat4 projectionMatrix{1.0f};
	glm::mat4 mvp{1.0f};          // cache of projection x view x model
	bool mvpDirty = false;
	glm::mat4 vp{1.0f};           // cache of projection x view
	bool vpDirty = false;
	glm::mat4 currentModelMatrix{1.0f};
	std::vector<glm::mat4> matrixStack; // saved model matrices, last saved at the back

	void pushMatrix();
	// Restores the last saved model matrix; popping an empty stack is a misuse and aborts.
	void popMatrix();
	void resetCurrentMatrix();
	// currentModelMatrix = currentModelMatrix x model.
	void applyMatrix(const glm::mat4& model);
	void setProjectionMatrix(const glm::mat4& m);
	void setViewMatrix(const glm::mat4& m);
	// Loads the camera's view and projection.
	void setCamera(Camera* camera);
	const glm::mat4& getMVP();
};
