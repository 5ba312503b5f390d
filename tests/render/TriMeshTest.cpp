// Triangle meshes, empty and converted from quad meshes: whole-vertex copies in the split pattern, the
// source left alone, and the converted mesh covering the same pixels in a real GL context.

#include "render/TriMesh.h"

#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/Shader.h"
#include "support/MeshDrawFixture.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<float> fields(const Vertex& v) {
	return {v.x, v.y, v.z, v.red, v.green, v.blue, v.alpha, v.nx, v.ny, v.nz, v.u, v.v};
}

// A vertex whose twelve fields all differ from those of every other vertex of the same seed family.
Vertex distinct(int k) {
	const float b = static_cast<float>(k) * 100;
	return Vertex(b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11);
}

class TriMeshTest : public MeshDrawFixture {};

} // namespace

TEST_F(TriMeshTest, emptyMeshTakesTheGivenAutoRelease) {
	for(bool autoRelease : {true, false}) {
		TriMesh mesh(autoRelease);
		EXPECT_EQ(autoRelease, mesh.autoRelease);
		EXPECT_EQ(static_cast<unsigned int>(GL_TRIANGLES), mesh.polygonalDrawMode);
		EXPECT_TRUE(mesh.vertices.empty());
		EXPECT_TRUE(mesh.loaded);
	}
}

// Quad A, B, C, D becomes triangles A, B, C and C, D, A, every field copied; indices count up again and the
// source keeps its vertices, indices and ownership.
TEST_F(TriMeshTest, splitsEveryQuadIntoTwoTrianglesOfWholeCopies) {
	QuadMesh* source = new QuadMesh();
	for(int k = 0; k < 8; ++k) {
		source->pushVert(distinct(k));
	}
	source->indices = {7, 6, 5, 4, 3, 2, 1, 0}; // not read by the conversion
	const std::vector<Vertex> sourceVertices = source->vertices;

	TriMesh* mesh = new TriMesh(source);
	const int expectedOrder[] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
	ASSERT_EQ(12u, mesh->vertices.size());
	for(size_t i = 0; i < 12; ++i) {
		SCOPED_TRACE("vertex " + std::to_string(i));
		EXPECT_EQ(fields(distinct(expectedOrder[i])), fields(mesh->vertices[i]));
	}
	EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), mesh->indices);
	EXPECT_FALSE(mesh->autoRelease);
	EXPECT_EQ(static_cast<unsigned int>(GL_TRIANGLES), mesh->polygonalDrawMode);

	ASSERT_EQ(sourceVertices.size(), source->vertices.size());
	for(size_t i = 0; i < sourceVertices.size(); ++i) {
		EXPECT_EQ(fields(sourceVertices[i]), fields(source->vertices[i]));
	}
	EXPECT_EQ((std::vector<uint32_t>{7, 6, 5, 4, 3, 2, 1, 0}), source->indices);
	EXPECT_EQ(0, source->referenceCount);
	delete mesh;
	delete source;
}

// The fallback mesh's road: the stock cube becomes 36 triangle corners.
TEST_F(TriMeshTest, convertedCubeHasThirtySixCorners) {
	QuadMesh* cube = MeshFactory::getCubeMesh(0.5f);
	TriMesh* mesh = new TriMesh(cube);
	ASSERT_EQ(36u, mesh->vertices.size());
	std::vector<uint32_t> counting(36);
	std::iota(counting.begin(), counting.end(), 0u);
	EXPECT_EQ(counting, mesh->indices);
	const int firstFace[] = {0, 1, 2, 2, 3, 0};
	for(size_t i = 0; i < 6; ++i) {
		EXPECT_EQ(fields(cube->vertices[static_cast<size_t>(firstFace[i])]), fields(mesh->vertices[i]));
	}
	delete mesh;
	delete cube;
}

TEST_F(TriMeshTest, emptySourceGivesAnEmptyMesh) {
	QuadMesh source;
	TriMesh mesh(&source);
	EXPECT_TRUE(mesh.vertices.empty());
	EXPECT_TRUE(mesh.indices.empty());
}

// A trailing group of fewer than four vertices cannot be split: the conversion throws, and the half-built
// mesh frees what it made.
TEST_F(TriMeshTest, incompleteQuadThrows) {
	QuadMesh source;
	for(int k = 0; k < 6; ++k) {
		source.pushVert(distinct(k));
	}
	EXPECT_THROW(TriMesh mesh(&source), std::out_of_range);
}

// The two triangles of each quad cover exactly the quad's pixels.
TEST_F(TriMeshTest, convertedSquareCoversTheSquaresPixels) {
	Shader* shader = makeShader("fragColor");
	QuadMesh* square = MeshFactory::getSquareMesh(0.5f);
	TriMesh* mesh = new TriMesh(square);
	Image expected = black();
	fillRect(expected, 2, 2, 6, 6, rgba(255, 255, 255));
	EXPECT_EQ(expected, draw(square, shader));
	EXPECT_EQ(expected, draw(mesh, shader));
	delete mesh;
	delete square;
}
