#pragma once

// Marker base of everything built from JSON content (scenario, assets, conversations).

#include "core/Node.h"

class NodeContent : public virtual Node {};
