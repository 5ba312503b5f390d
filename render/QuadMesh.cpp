#include "render/QuadMesh.h"

#include <GL/glew.h>

// Constructs an empty, auto-released mesh whose draws use GL_QUADS.
QuadMesh::QuadMesh() : NodeResource(true), MeshInterface(GL_QUADS) {}
