#pragma once

// An axis-aligned box: a Rectangle (minimum x, y and width, height) plus the minimum z and the depth.
// Meshes report their bounds with it; physics sizes colliders from it.

#include "core/Node.h"
#include "render/Rectangle.h"

namespace tessary {

class Box : public Rectangle, public Node {
public:
	float z = 0.0f;     // minimum corner on the z axis, model units
	float depth = 0.0f; // extent along z, model units

	Box() = default;
	Box(float x, float y, float z, float width, float height, float depth)
		: Rectangle(x, y, width, height), z(z), depth(depth) {}
};

} // namespace tessary
