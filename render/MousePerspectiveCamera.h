#pragma once

// A perspective camera turned by the mouse: cursor movement since the last update changes pitch and yaw,
// which the perspective easing then follows. Every scene starts with one as its active camera.

#include "render/PerspectiveCamera.h"

class Mouse;

class MousePerspectiveCamera : public PerspectiveCamera {
public:
	Mouse* mouse;            // the process-wide mouse; not owned
	float mouseSpeed = 0.05f; // degrees per unit of cursor movement
	bool enabled = true;     // turn with the mouse; the cursor is tracked either way
	double lastMouseX;       // cursor position at the previous update
	double lastMouseY;

	MousePerspectiveCamera();
	void update(Step* step) override;
};
