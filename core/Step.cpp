/*
 * Derives each step's timing from the GLFW clock. The time one step stands for is capped at one
 * step length.
 */
#include "core/Step.h"

#include "core/Config.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cmath>

namespace tessary {

Step step;
double lastStepTime = 0;
double deltaTimeCorrection = 1.0;

void updateStep() {
	double rate = Config::fps;
	if(!(rate > 0) || !std::isfinite(rate)) {
		rate = Config::DEFAULT_FPS;
	}
	double length = 1.0 / rate;
	double now = glfwGetTime();
	double elapsed = now - lastStepTime;
	double ratio = elapsed / length;
	deltaTimeCorrection = ratio;
	// Example: at 60 steps a second the length is 1/60 s. An elapsed 0.05 s gives a ratio of 3,
	// which is cut to 1, and the elapsed time is cut to 1/60 s.
	if(ratio > 1) {
		ratio = 1;
		elapsed = length;
		deltaTimeCorrection = 1;
	}
	step.reverse = elapsed < 0;
	lastStepTime = now;
	step.cycles += 1;
	step.targetFrameDuration = length;
	step.time = now;
	step.deltaTime = elapsed;
	step.deltaTimeCorrection = ratio;
	step.lastTimestamp = now;
}

} // namespace tessary
