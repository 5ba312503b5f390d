#pragma once

// An element that places its child elements itself: each update in which the layout is dirty runs the
// placement pass before the element's own update. Owns nothing beyond the element part.

#include "ui/NodeUI.h"

#include <utility>
#include <vector>

class BulletWorld;
class Transform;

class Layout : public NodeUI {
public:
	// No mouse picking.
	explicit Layout(BulletWorld* world);

	// Moves the wrapper of every child element to the child's place in the contents.
	virtual void layoutChildren() = 0;

	// Placement first (with the size left by the last resize), then the element update.
	void update(Step* step) override;

protected:
	// The child elements in contents order, each with the wrapping transform that places it.
	std::vector<std::pair<Transform*, NodeUI*>> childElements();
};
