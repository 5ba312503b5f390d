/*
 * Builds triangle meshes, either empty or by expanding each quad of a quad mesh into six pushed
 * vertices.
 */
#include "render/TriMesh.h"

#include "render/QuadMesh.h"

#include <GL/glew.h>

TriMesh::TriMesh(bool isAutoRelease) : NodeResource(isAutoRelease), MeshInterface(GL_TRIANGLES) {}

TriMesh::TriMesh(QuadMesh* source) : NodeResource(false), MeshInterface(GL_TRIANGLES) {
	// Both triangles keep the quad's winding.
	const unsigned int corners[6] = {0, 1, 2, 2, 3, 0};
	const std::vector<Vertex>& quads = source->vertices;
	// Walks four vertices per quad; with 10 vertices, the third quad asks for index 10 and at()
	// throws.
	for(size_t first = 0; first < quads.size(); first += 4) {
		for(unsigned int corner : corners) {
			pushVert(quads.at(first + corner));
		}
	}
}
