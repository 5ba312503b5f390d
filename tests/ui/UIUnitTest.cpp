// The length rule every UI size setter applies: negative is automatic, up to 1.00001 a ratio, above it pixels;
// only the type and the one named field change.

#include "ui/UIUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

TEST(UIUnitTest, defaultsToZeroPixels) {
	UIUnit unit;
	EXPECT_EQ(unit.type, UIUnit::PIXEL);
	EXPECT_EQ(unit.getValue(), 0.0f);
	EXPECT_EQ(unit.ratio, 1.0f);
	EXPECT_EQ(unit.resolvedValue, 0.0f);
	EXPECT_EQ(static_cast<int>(UIUnit::PIXEL), 0);
	EXPECT_EQ(static_cast<int>(UIUnit::RATIO), 1);
	EXPECT_EQ(static_cast<int>(UIUnit::AUTO), 2);
}

// The ratio bound is the float nearest 1.00001.
TEST(UIUnitTest, ratioBoundIsTheFloatNearestOnePointZeroZeroZeroZeroOne) {
	const float bound = UIUnit::RATIO_LIMIT;
	uint32_t bits = 0;
	std::memcpy(&bits, &bound, sizeof bits);
	EXPECT_EQ(bits, 0x3F800054u);
}

TEST(UIUnitTest, setValueChoosesTheTypeByRange) {
	const float justAbove = std::nextafter(UIUnit::RATIO_LIMIT, 2.0f);
	struct Case {
		float v;
		UIUnit::Type type;
		float pixelValue; // expected fields after the call, starting from pixelValue 7, ratio 0.25
		float ratio;
	};
	const Case cases[] = {
		{-1.0f, UIUnit::AUTO, 7.0f, 0.25f},
		{-0.0001f, UIUnit::AUTO, 7.0f, 0.25f},
		{0.0f, UIUnit::RATIO, 7.0f, 0.0f},
		{0.5f, UIUnit::RATIO, 7.0f, 0.5f},
		{1.0f, UIUnit::RATIO, 7.0f, 1.0f},
		{1.00001f, UIUnit::RATIO, 7.0f, 1.00001f},
		{justAbove, UIUnit::PIXEL, justAbove, 0.25f},
		{1.5f, UIUnit::PIXEL, 1.5f, 0.25f},
		{300.0f, UIUnit::PIXEL, 300.0f, 0.25f},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.v);
		UIUnit unit;
		unit.pixelValue = 7.0f;
		unit.ratio = 0.25f;
		unit.resolvedValue = 42.0f;
		unit.setValue(c.v);
		EXPECT_EQ(unit.type, c.type);
		EXPECT_EQ(unit.pixelValue, c.pixelValue);
		EXPECT_EQ(unit.ratio, c.ratio);
		// Resolution is left to the owner.
		EXPECT_EQ(unit.resolvedValue, 42.0f);
		EXPECT_EQ(unit.getValue(), c.type == UIUnit::PIXEL ? c.pixelValue : 42.0f);
	}
}
