#include "render/MeshFactory.h"

#include "render/QuadMesh.h"

namespace {

struct Face {
	float corners[4][3]; // positions in units of the half size
	float normal[3];
};

// Order of faces and corners is part of the mesh's contract (users index its vertices).
const Face CUBE_FACES[6] = {
	{{{-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}}, {0, 1, 0}},
	{{{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}, {0, -1, 0}},
	{{{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}, {0, 0, 1}},
	{{{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}, {0, 0, -1}},
	{{{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}}, {-1, 0, 0}},
	{{{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {1, 0, 0}},
};

const float CUBE_FACE_UVS[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

} // namespace

QuadMesh* MeshFactory::getCubeMesh(float halfSize) {
	QuadMesh* mesh = new QuadMesh();
	for(const Face& face : CUBE_FACES) {
		const unsigned int first = static_cast<unsigned int>(mesh->vertices.size());
		for(const auto& corner : face.corners) {
			mesh->pushVert(Vertex(corner[0] * halfSize, corner[1] * halfSize, corner[2] * halfSize));
		}
		for(unsigned int i = 0; i < 4; ++i) {
			mesh->setNormal(first + i, face.normal[0], face.normal[1], face.normal[2]);
		}
		for(unsigned int i = 0; i < 4; ++i) {
			mesh->setUV(first + i, CUBE_FACE_UVS[i][0], CUBE_FACE_UVS[i][1]);
		}
	}
	return mesh;
}

QuadMesh* MeshFactory::getPlaneMesh(float halfWidth, float halfHeight) {
	QuadMesh* mesh = new QuadMesh();
	mesh->pushVert(Vertex(-halfWidth, halfHeight, 0));
	mesh->pushVert(Vertex(halfWidth, halfHeight, 0));
	mesh->pushVert(Vertex(halfWidth, -halfHeight, 0));
	mesh->pushVert(Vertex(-halfWidth, -halfHeight, 0));
	// v = 0 along the top edge, so an image's first row is drawn at the top.
	const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for(unsigned int i = 0; i < 4; ++i) {
		mesh->setNormal(i, 0, 0, 1);
	}
	for(unsigned int i = 0; i < 4; ++i) {
		mesh->setUV(i, uvs[i][0], uvs[i][1]);
	}
	return mesh;
}

QuadMesh* MeshFactory::getSquareMesh(float halfSize) {
	return getPlaneMesh(halfSize, halfSize);
}
