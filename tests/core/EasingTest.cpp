// The elastic ease-out curve: exact end points, the defaults of its optional parameters, the amplitude rule,
// and values against the curve's formula evaluated here in double precision.

#include "core/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// amplitude * 2^(-10u) * sin((u d - shift) * 6.283184 / period) + c + b with u = t / d, in double precision.
double elasticReference(double t, double b, double c, double d, double period, double amplitude, double shift) {
	double u = t / d;
	return amplitude * std::pow(2.0, -10.0 * u) * std::sin((u * d - shift) * 6.283184 / period) + c + b;
}

struct EndPoints {
	float b, c, d;
	float period, amplitude, shift; // -1 selects the default
};

TEST(EasingTest, startsAtBAndEndsAtBPlusCExactly) {
	const EndPoints cases[] = {
	    {0, 1, 1, -1, -1, -1},          {10, -4, 2, -1, -1, -1},       {-3.25f, 7.5f, 0.6f, -1, -1, -1},
	    {1000, 0.001f, 3.3f, -1, -1, -1}, {2, 5, 1.7f, 0.4f, 9, 0.2f}, {0.1f, -0.3f, 0.7f, 0.25f, 0.1f, 0},
	};
	for(const EndPoints& e : cases) {
		SCOPED_TRACE(::testing::Message() << "b=" << e.b << " c=" << e.c << " d=" << e.d);
		EXPECT_EQ(Easing::easeOutElastic(0, e.b, e.c, e.d, e.period, e.amplitude, e.shift), e.b);
		EXPECT_EQ(Easing::easeOutElastic(e.d, e.b, e.c, e.d, e.period, e.amplitude, e.shift), e.b + e.c);
	}
}

struct CurvePoint {
	const char* name;
	float t, b, c, d;
	float period, amplitude, shift;                            // as passed (-1: default)
	double usedPeriod, usedAmplitude, usedShift;               // what the curve must use instead
};

class EasingCurveTest : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EasingCurveTest, followsTheFormula) {
	const CurvePoint& p = GetParam();
	double expected = elasticReference(p.t, p.b, p.c, p.d, p.usedPeriod, p.usedAmplitude, p.usedShift);
	float actual = Easing::easeOutElastic(p.t, p.b, p.c, p.d, p.period, p.amplitude, p.shift);
	EXPECT_NEAR(actual, expected, 1e-5 * (1 + std::fabs(p.b) + std::fabs(p.c) + std::fabs(p.usedAmplitude)));
}

INSTANTIATE_TEST_SUITE_P(
    Easing, EasingCurveTest,
    ::testing::Values(
        // Defaults: period 0.3 d, amplitude c, shift a quarter period.
        CurvePoint{"defaults", 0.25f, 0, 1, 1, -1, -1, -1, 0.3, 1, 0.075},
        CurvePoint{"defaultsScaledDuration", 0.5f, 10, -4, 2, -1, -1, -1, 0.6, -4, 0.15},
        CurvePoint{"lateDefaults", 1.6f, 3, 2, 2, -1, -1, -1, 0.6, 2, 0.15},
        // Explicit period and shift, and an amplitude at least |c|, are used as given.
        CurvePoint{"explicitParameters", 0.3f, 1, 2, 1, 0.5f, 3, 0.1f, 0.5, 3, 0.1},
        CurvePoint{"amplitudeAboveNegativeC", 0.3f, 0, -3, 1, -1, 5, -1, 0.3, 5, 0.075},
        CurvePoint{"amplitudeEqualToC", 0.3f, 1, 2, 1, -1, 2, -1, 0.3, 2, 0.075},
        // An amplitude smaller than |c| is replaced by c itself, sign included.
        CurvePoint{"smallAmplitudeBecomesC", 0.3f, 1, 2, 1, -1, 0.5f, -1, 0.3, 2, 0.075},
        CurvePoint{"smallAmplitudeBecomesNegativeC", 0.3f, 0, -3, 1, -1, 1, -1, 0.3, -3, 0.075},
        CurvePoint{"zeroShift", 0.2f, 0, 1, 1, 0.4f, -1, 0, 0.4, 1, 0}),
    [](const ::testing::TestParamInfo<CurvePoint>& info) { return std::string(info.param.name); });

TEST(EasingTest, defaultCurveStartsClimbingFromB) {
	// With the quarter-period shift the sine term starts at -c, cancelling c: just after the start the value
	// is still close to b, not near b + c.
	const float b = 5;
	const float c = 100;
	const float d = 2;
	float early = Easing::easeOutElastic(1e-4f * d, b, c, d);
	EXPECT_NEAR(early, b, 0.1);
}

TEST(EasingTest, overshootsTheEndValue) {
	// The elastic curve passes beyond b + c before settling: some sample of the second half lies above it.
	const float b = 0;
	const float c = 1;
	const float d = 1;
	float highest = 0;
	for(int i = 1; i < 100; ++i) {
		highest = std::max(highest, Easing::easeOutElastic(i / 100.0f, b, c, d));
	}
	EXPECT_GT(highest, b + c + 0.1f);
}

} // namespace
