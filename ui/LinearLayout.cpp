/*
 * Turns alignments into factors of 0, 0.5 or 1 and scales the inner size, or the contents size
 * when automatic, to get the offset subclasses place children from.
 */
#include "ui/LinearLayout.h"

LinearLayout::LinearLayout(BulletWorld* world) : Layout(world) {
	// -1 selects AUTO, which sizes the layout from its children's contents.
	setWidth(-1);
	setHeight(-1);
	// Transparent black: only the children show.
	setBackgroundColour(0, 0, 0, 0);
}

float LinearLayout::alignmentFactor(HorizontalAlignment alignment) {
	switch(alignment) {
	case HorizontalAlignment::CENTER:
		return 0.5f;
	case HorizontalAlignment::RIGHT:
		return 1.0f;
	default:
		return 0.0f;
	}
}

float LinearLayout::alignmentFactor(VerticalAlignment alignment) {
	switch(alignment) {
	case VerticalAlignment::CENTER:
		return 0.5f;
	case VerticalAlignment::TOP:
		return 1.0f;
	default:
		return 0.0f;
	}
}

float LinearLayout::alignmentWidth() {
	return width.type == UIUnit::Type::AUTO ? getContentsWidth() : getInnerWidth();
}

float LinearLayout::alignmentHeight() {
	return height.type == UIUnit::Type::AUTO ? getContentsHeight() : getInnerHeight();
}

glm::vec3 LinearLayout::getAlignmentOffset() {
	glm::vec3 offset(0.0f);
	const float x = alignmentFactor(horizontalAlignment);
	// A zero factor skips measuring, so LEFT and BOTTOM never walk the children.
	if(x != 0.0f) {
		offset.x = x * alignmentWidth();
	}
	const float y = alignmentFactor(verticalAlignment);
	if(y != 0.0f) {
		offset.y = y * alignmentHeight();
	}
	return offset;
}
