/*
 * Builds a plane entity from the stock plane mesh, moving the given point to the origin.
 */
#include "render/Plane.h"

#include "render/MeshFactory.h"
#include "render/QuadMesh.h"

Plane::Plane(glm::vec3 center, float size) : MeshEntity(MeshFactory::getPlaneMesh(size * 0.5f, size * 0.5f), nullptr) {
	for(Vertex& vertex : mesh->vertices) {
		vertex.x -= center.x;
		vertex.y -= center.y;
		vertex.z -= center.z;
	}
	// Marks the shifted vertices for upload.
	mesh->dirty = true;
}

std::string Plane::getTypeName() {
	return "Plane";
}
