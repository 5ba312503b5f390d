#pragma once

// A scene light. Nothing creates lights yet; scenes only clear each light's per-frame flag after a frame.

#include "core/Node.h"

class Light : public Node {
public:
	bool lightDirty = false; // changed during this frame; cleared by the scene after rendering
};
