#pragma once

// Easing curves; pure functions of time t over a duration d, from b to b + c.

class Easing {
public:
	// Elastic ease-out: overshoots b + c and oscillates about it. -1 selects each optional parameter's default
	// (period 0.3 d, amplitude c, shift a quarter period).
	static float easeOutElastic(float t, float b, float c, float d, float period = -1, float amplitude = -1,
	                            float shift = -1);
};
