/*
 * Places the children in a column by walking them last to first from the aligned start, setting
 * each one's x from its own horizontal alignment and raising y by its outer height before the
 * next, so the first child ends up highest.
 */
#include "ui/VerticalLinearLayout.h"

#include "core/Transform.h"

VerticalLinearLayout::VerticalLinearLayout(BulletWorld* world) : LinearLayout(world) {}

void VerticalLinearLayout::layoutChildren() {
	const glm::vec3 offset = getAlignmentOffset();
	const float horizontalFactor = alignmentFactor(horizontalAlignment);
	// Moves the start down by the vertical alignment's share of the total contents height.
	float y = offset.y - alignmentFactor(verticalAlignment) * getContentsHeight();
	// Built from the bottom up: the last child sits lowest.
	const auto children = childElements();
	for(auto it = children.rbegin(); it != children.rend(); ++it) {
		NodeUI* child = it->second;
		const float x = offset.x - horizontalFactor * child->getWidth(true, true);
		it->first->translate(x, y, 0, false);
		y += child->getHeight(true, true);
	}
}

float VerticalLinearLayout::getContentsHeight() {
	float sum = 0;
	for(const auto& entry : childElements()) {
		sum += entry.second->getHeight(true, true);
	}
	return sum;
}
