#pragma once

// A linear layout that stacks its children from top to bottom: the first child highest, the last lowest,
// each aligned on its own along x. Its contents height is the sum of the children's outer heights. Owns
// nothing beyond the element part.

#include "ui/LinearLayout.h"

class VerticalLinearLayout : public LinearLayout {
public:
	explicit VerticalLinearLayout(BulletWorld* world);

	void layoutChildren() override;
	// Pixels: the sum of the children's outer heights, margins and paddings included.
	float getContentsHeight() override;
};
