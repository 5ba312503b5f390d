/*
 * Reads a length's pixels by its type, and picks the type from a new value's range.
 */
#include "ui/UIUnit.h"

float UIUnit::getValue() const {
	return type == PIXEL ? pixelValue : resolvedValue;
}

void UIUnit::setValue(float v) {
	if(v < 0.0f) {
		type = AUTO;
	} else if(v <= RATIO_LIMIT) {
		type = RATIO;
		ratio = v;
	} else {
		type = PIXEL;
		pixelValue = v;
	}
}
