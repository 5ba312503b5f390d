/*
 * Turns the camera by how far the cursor moved since the previous update, then runs the
 * perspective camera's own update.
 */
#include "render/MousePerspectiveCamera.h"

#include "core/Mouse.h"

#include <cmath>

MousePerspectiveCamera::MousePerspectiveCamera()
    : mouse(Mouse::getInstance()), lastMouseX(mouse->x), lastMouseY(mouse->y) {}

void MousePerspectiveCamera::update(Step* step) {
	double x = mouse->rawX;
	double y = mouse->rawY;
	// Moves of 0.01 or less count as none. Moving 20 units right gives dx = -20, so yaw changes by
	// -1 at speed 0.05.
	double dx = std::fabs(lastMouseX - x) > 0.01 ? lastMouseX - x : 0;
	double dy = std::fabs(lastMouseY - y) > 0.01 ? lastMouseY - y : 0;
	if(enabled) {
		if(dy != 0) {
			pitch -= static_cast<float>(dy) * mouseSpeed;
		}
		if(dx != 0) {
			yaw += static_cast<float>(dx) * mouseSpeed;
		}
	}
	lastMouseX = x;
	lastMouseY = y;
	PerspectiveCamera::update(step);
}
