#pragma once

// A mesh drawn as GL_QUADS (a compatibility-profile primitive): the stock cubes, planes and squares.
// Owns what any MeshInterface owns.

#include "render/MeshInterface.h"

class QuadMesh : public MeshInterface {
public:
	// An empty quad mesh, auto-released at its last release.
	QuadMesh();
};
