/*
 * Holds the model matrix stack and marks the cached products stale whenever one of their inputs
 * changes; getMVP recomputes only what is stale.
 */
#include "render/MatrixStack.h"

#include <cstdlib>
#include <iostream>

void MatrixStack::pushMatrix() {
	// Saving leaves the current matrix unchanged, so the caches stay valid.
	matrixStack.push_back(currentModelMatrix);
}

void MatrixStack::popMatrix() {
	if(matrixStack.empty()) {
		currentModelMatrix = glm::mat4(1.0f);
		std::cerr << "MatrixStack::popMatrix on an empty stack" << std::endl;
		std::abort();
	}
	currentModelMatrix = matrixStack.back();
	matrixStack.pop_back();
	mvpDirty = true;
}

void MatrixStack::resetCurrentMatrix() {
	currentModelMatrix = glm::mat4(1.0f);
	mvpDirty = true;
}

void MatrixStack::applyMatrix(const glm::mat4& model) {
	// Multiplies on the right, so the new matrix acts on vertices before the parents' accumulated
	// transforms do.
	currentModelMatrix = currentModelMatrix * model;
	mvpDirty = true;
}

void MatrixStack::setProjectionMatrix(const glm::mat4& m) {
	projectionMatrix = m;
	vpDirty = true;
	mvpDirty = true;
}

void MatrixStack::setViewMatrix(const glm::mat4& m) {
	viewMatrix = m;
	vpDirty = true;
	mvpDirty = true;
}

const glm::mat4& MatrixStack::getMVP() {
	if(mvpDirty) {
		if(vpDirty) {
			vp = projectionMatrix * viewMatrix;
			vpDirty = false;
		}
		mvp = vp * currentModelMatrix;
		mvpDirty = false;
	}
	return mvp;
}
