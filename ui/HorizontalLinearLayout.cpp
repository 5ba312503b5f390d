/*
 * Places children left to right, each wrapper starting where the previous child's outer width
 * ended, with the whole row shifted by the alignment.
 */
#include "ui/HorizontalLinearLayout.h"

#include "core/Transform.h"

HorizontalLinearLayout::HorizontalLinearLayout(BulletWorld* world) : LinearLayout(world) {}

void HorizontalLinearLayout::layoutChildren() {
	const glm::vec3 offset = getAlignmentOffset();
	const float verticalFactor = alignmentFactor(verticalAlignment);
	// With the layout centred at an inner width of 100 and a row 60 wide, x starts at 50 - 30 =
	// 20.
	float x = offset.x - alignmentFactor(horizontalAlignment) * getContentsWidth();
	for(const auto& [wrapper, child] : childElements()) {
		const float y = offset.y - verticalFactor * child->getHeight(true, true);
		wrapper->translate(x, y, 0, false);
		x += child->getWidth(true, true);
	}
}

float HorizontalLinearLayout::getContentsWidth() {
	float sum = 0;
	for(const auto& entry : childElements()) {
		sum += entry.second->getWidth(true, true);
	}
	return sum;
}
