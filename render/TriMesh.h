#pragma once

// A mesh drawn as triangles. Also made from a quad mesh by splitting every quad into two triangles (the
// mesh asset's fallback cube, OBJ shapes). Owns what any MeshInterface owns.

#include "render/MeshInterface.h"

class QuadMesh;

class TriMesh : public MeshInterface {
public:
	// An empty triangle mesh.
	explicit TriMesh(bool autoRelease);
	// A triangle copy of the source's quads, not auto-released. Quad A, B, C, D becomes A, B, C, C, D, A.
	// The source is only read; its owner keeps it. A vertex count that is not a multiple of four throws
	// std::out_of_range at the first missing vertex.
	explicit TriMesh(QuadMesh* source);
};
