/*
 * Computes one elastic ease-out value from its arguments alone, reading and keeping no state, so
 * calls may come in any order.
 */
#include "core/Easing.h"

#include <cmath>

float Easing::easeOutElastic(float t, float b, float c, float d, float period, float amplitude, float shift) {
	if(t == 0) {
		return b;
	}
	float u = t / d;
	if(u == 1) {
		return b + c;
	}
	if(period == -1) {
		period = 0.3f * d;
	}
	if(amplitude == -1 || std::fabs(c) > amplitude) {
		amplitude = c;
	}
	if(shift == -1) {
		shift = period * 0.25f;
	}
	// The curve's own constant, slightly short of 2 pi in single precision.
	const float twoPi = 6.283184f;
	// The decay halves every tenth of the duration: at u = 0.5 it is 2^-5, or 1/32 of the
	// amplitude.
	float decay = static_cast<float>(std::pow(2.0, -10.0 * u));
	float wave = static_cast<float>(std::sin(static_cast<double>((u * d - shift) * twoPi / period)));
	return amplitude * decay * wave + c + b;
}
