#include "ui/Layout.h"

#include "core/Transform.h"

Layout::Layout(BulletWorld* world) : NodeUI(world, false) {}

void Layout::update(Step* step) {
	if(layoutDirty) {
		layoutChildren();
	}
	NodeUI::update(step);
}

std::vector<std::pair<Transform*, NodeUI*>> Layout::childElements() {
	std::vector<std::pair<Transform*, NodeUI*>> result;
	for(NodeChild* node : contents->children) {
		Transform* wrapper = dynamic_cast<Transform*>(node);
		if(wrapper == nullptr || wrapper->children.empty()) {
			continue;
		}
		if(NodeUI* element = dynamic_cast<NodeUI*>(wrapper->children.front())) {
			result.emplace_back(wrapper, element);
		}
	}
	return result;
}
