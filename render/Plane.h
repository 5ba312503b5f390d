#pragma once

// A mesh entity on a stock square whose vertices are shifted so that a chosen point of the square is the
// mesh's origin (UI backgrounds use the bottom-left corner). Starts without a shader; owns what any
// MeshEntity owns.

#include "render/MeshEntity.h"

#include <glm/glm.hpp>

#include <string>

class Plane : public MeshEntity {
public:
	// A square of side size (model units) in z = 0; center, relative to the square's centre, becomes the
	// origin: ((-0.5, -0.5, 0), 1) spans 0..1 in x and y.
	Plane(glm::vec3 center, float size);

	// "Plane", the name subclasses and debug output tell planes by.
	virtual std::string getTypeName();
};
