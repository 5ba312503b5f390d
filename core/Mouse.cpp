#include "core/Mouse.h"

#include "core/Tessary.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {
// Upper bound first, then lower: a value that is not a number fails the first test and the second, and
// ends up at 0.
double clampToWindow(double value, double upper) {
	if(value > upper) {
		value = upper;
	}
	if(!(value >= 0)) {
		value = 0;
	}
	return value;
}
} // namespace

Mouse* Mouse::getInstance() {
	static Mouse* instance = new Mouse();
	return instance;
}

void Mouse::mouseDownListener(int button) {
	justPressedButtons[button] = button;
	pressedButtons[button] = button;
}

// As with keys, a click that goes down and up between two steps stays just pressed for the next update.
void Mouse::mouseUpListener(int button) {
	justReleasedButtons[button] = button;
	pressedButtons.erase(button);
}

bool Mouse::leftJustPressed() const {
	return justPressedButtons.count(GLFW_MOUSE_BUTTON_LEFT) != 0;
}

bool Mouse::leftJustReleased() const {
	return justReleasedButtons.count(GLFW_MOUSE_BUTTON_LEFT) != 0;
}

void Mouse::mousePositionListener(double newX, double newY) {
	if(!active) {
		return;
	}
	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	x = clampToWindow(x + (newX - rawX), width);
	y = clampToWindow(y + (newY - rawY), height);
	rawX = newX;
	rawY = newY;
}

void Mouse::update() {
	justPressedButtons.clear();
	justReleasedButtons.clear();
	scrollDelta = 0;
}
