#pragma once

// Builds the stock shapes: cube, plane and square, as new white QuadMeshes with face normals and texture
// coordinates (v = 0 along a plane's top edge). Each result is uncounted and auto-released: the caller
// owns it until it hands it to a holder that counts it. No state.

class QuadMesh;

class MeshFactory {
public:
	// 24 vertices, four per face, centred on the origin, edges of 2 x halfSize (model units).
	static QuadMesh* getCubeMesh(float halfSize);
	// 4 vertices in the plane z = 0, centred on the origin, facing +z.
	static QuadMesh* getPlaneMesh(float halfWidth, float halfHeight);
	// The plane with both halves equal to halfSize.
	static QuadMesh* getSquareMesh(float halfSize);
};
