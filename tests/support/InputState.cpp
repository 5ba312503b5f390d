/*
 * Puts fixed starting values back into the Keyboard and Mouse singletons' fields, and separately
 * detaches the window's focus callback; the two calls are independent.
 */
#include "support/InputState.h"

#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Tessary.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

void resetInputState() {
	Keyboard* keyboard = Keyboard::getInstance();
	keyboard->pressedKeys.clear();
	keyboard->justPressedKeys.clear();
	keyboard->justReleasedKeys.clear();
	keyboard->shift = false;
	keyboard->control = false;
	keyboard->alt = false;
	keyboard->super = false;

	Mouse* mouse = Mouse::getInstance();
	mouse->active = true;
	mouse->pressedButtons.clear();
	mouse->justPressedButtons.clear();
	mouse->justReleasedButtons.clear();
	mouse->rawX = 0;
	mouse->rawY = 0;
	mouse->scrollDelta = 0;
	mouse->x = 0;
	mouse->y = 0;
}

void ignoreFocusChanges() {
	// Passing null removes whatever focus callback GLFW holds for the engine's window.
	glfwSetWindowFocusCallback(tessary::window, nullptr);
}
