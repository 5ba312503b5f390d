#pragma once

// Mixin for nodes stepped once per executed fixed step.

#include "core/Node.h"

class Step;

class NodeUpdatable : public virtual Node {
public:
	virtual void update(Step* step) = 0;
};
