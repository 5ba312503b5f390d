/*
 * Runs the placement pass before the element update whenever the layout is dirty.
 */
#include "ui/Layout.h"

#include "core/Transform.h"

Layout::Layout(BulletWorld* world) : NodeUI(world, false) {}

void Layout::update(Step* step) {
	if(layoutDirty) {
		layoutChildren();
	}
	// NodeUI's update then resizes and clears layoutDirty, so placement sees the previous size.
	NodeUI::update(step);
}

std::vector<std::pair<Transform*, NodeUI*>> Layout::childElements() {
	std::vector<std::pair<Transform*, NodeUI*>> result;
	forEachChildElement([&result](Transform* wrapper, NodeUI* element) { result.emplace_back(wrapper, element); });
	return result;
}
