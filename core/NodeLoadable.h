#pragma once

// Mixin for nodes that hold device-side resources (GL or audio objects, loaded children). Overrides acquire
// or free what they hold first, then set or clear the flag; CPU-side data survives an unload.

#include "core/Node.h"

class NodeLoadable : public virtual Node {
public:
	bool loaded = false; // the device-side resources are currently held

	virtual void load();
	virtual void unload();
};
