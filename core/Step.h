#pragma once

// The time-step record handed to every update. One global instance, tessary::step, is recomputed by
// tessary::updateStep at the start of each executed loop step.

#include "core/Node.h"

#include <cstdint>

class Step : public Node {
public:
	double targetFrameDuration = 0; // seconds: the step length, 1 / the configured step rate
	double time = 0;                // seconds: the GLFW clock at the last step
	double deltaTimeCorrection = 0; // elapsed time / step length, at most 1
	double lastTimestamp = 0;       // seconds: the GLFW clock at the last step (same as time)
	double deltaTime = 0;           // seconds: the time this step stands for, at most one step length
	uint64_t cycles = 0;            // steps run so far
	bool reverse = false;           // the elapsed time was negative (the clock went back)
};

namespace tessary {

extern Step step;
extern double lastStepTime;        // seconds: the GLFW clock at the previous step
extern double deltaTimeCorrection; // copy of the last step's ratio, at most 1 (starts at 1)

// Recomputes tessary::step from the GLFW clock and the configured step rate. A rate that is not a finite
// number above zero would give no usable step length, so the default rate stands in for it.
void updateStep();

} // namespace tessary
