#pragma once

// A linear layout that puts its children in a row, first child leftmost, each aligned on its own along y.
// Its contents width is the sum of the children's outer widths. Owns nothing beyond the element part.

#include "ui/LinearLayout.h"

class HorizontalLinearLayout : public LinearLayout {
public:
	explicit HorizontalLinearLayout(BulletWorld* world);

	void layoutChildren() override;
	// Pixels: the sum of the children's outer widths, margins and paddings included.
	float getContentsWidth() override;
};
