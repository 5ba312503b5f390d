// Program entry. For now it only brings the engine up, keeps the window open until it is asked to close,
// and shuts down; the game itself comes later.

#include "core/Tessary.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdint>

// Asks NVIDIA Optimus drivers to run the program on the discrete GPU.
extern "C" {
__attribute__((visibility("default"))) int32_t NvOptimusEnablement = 1;
}

int main() {
	tessary::initialize("Driftwing");
	while(!glfwWindowShouldClose(tessary::window)) {
		glfwWaitEventsTimeout(1.0 / 60.0);
	}
	tessary::destruct();
	return 0;
}
