#pragma once

// A plain axis-aligned rectangle: minimum corner and extents. No virtual operations, copied freely.

namespace tessary {

struct Rectangle {
	float x = 0.0f;      // minimum corner, in the units of whoever fills it
	float y = 0.0f;
	float width = 0.0f;  // extents, same units
	float height = 0.0f;

	Rectangle() = default;
	Rectangle(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
};

} // namespace tessary
