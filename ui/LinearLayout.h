#pragma once

// A layout that lines its children up along one axis (the subclass decides which) and aligns them on both
// axes. Starts with automatic width and height and a fully transparent background. Owns nothing beyond
// the element part.

#include "ui/Layout.h"

#include <glm/glm.hpp>

#include <cstdint>

// Where children sit along x; any other value places them as LEFT.
enum class HorizontalAlignment : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
// Where children sit along y (y grows upward, so TOP is the largest y); any other value places them as BOTTOM.
enum class VerticalAlignment : int32_t { BOTTOM = 0, CENTER = 1, TOP = 2 };

class LinearLayout : public Layout {
public:
	HorizontalAlignment horizontalAlignment = HorizontalAlignment::LEFT;
	VerticalAlignment verticalAlignment = VerticalAlignment::BOTTOM;

	explicit LinearLayout(BulletWorld* world);

	// Pixels: (factor of the horizontal alignment x inner width, factor of the vertical alignment x inner
	// height, 0), with the factors 0, 0.5 and 1. An automatic size counts as its current contents size.
	glm::vec3 getAlignmentOffset();

	// 0, 0.5 or 1 for the three alignments, 0 for anything else.
	static float alignmentFactor(HorizontalAlignment alignment);
	static float alignmentFactor(VerticalAlignment alignment);

protected:
	// Pixels: the inner size the children are aligned in. An automatic size is what the next resize will
	// make it, the contents size, not the value an earlier resize left behind.
	float alignmentWidth();
	float alignmentHeight();
};
