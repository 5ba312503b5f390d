// The stock cube, plane and square compared as data tables, and a plane drawn in a real GL context to show
// which of its edges carries v = 0.

#include "render/MeshFactory.h"

#include "render/QuadMesh.h"
#include "render/Shader.h"
#include "support/MeshDrawFixture.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Row {
	float x, y, z;    // position
	float nx, ny, nz; // normal
	float u, v;       // texture coordinates
};

// The cube with half size 1; other sizes scale the positions only.
const std::vector<Row> UNIT_CUBE = {
	{-1, 1, 1, 0, 1, 0, 0, 0},
	{-1, 1, -1, 0, 1, 0, 0, 1},
	{1, 1, -1, 0, 1, 0, 1, 1},
	{1, 1, 1, 0, 1, 0, 1, 0},
	{-1, -1, 1, 0, -1, 0, 0, 0},
	{1, -1, 1, 0, -1, 0, 0, 1},
	{1, -1, -1, 0, -1, 0, 1, 1},
	{-1, -1, -1, 0, -1, 0, 1, 0},
	{-1, 1, 1, 0, 0, 1, 0, 0},
	{1, 1, 1, 0, 0, 1, 0, 1},
	{1, -1, 1, 0, 0, 1, 1, 1},
	{-1, -1, 1, 0, 0, 1, 1, 0},
	{1, 1, -1, 0, 0, -1, 0, 0},
	{-1, 1, -1, 0, 0, -1, 0, 1},
	{-1, -1, -1, 0, 0, -1, 1, 1},
	{1, -1, -1, 0, 0, -1, 1, 0},
	{-1, 1, -1, -1, 0, 0, 0, 0},
	{-1, 1, 1, -1, 0, 0, 0, 1},
	{-1, -1, 1, -1, 0, 0, 1, 1},
	{-1, -1, -1, -1, 0, 0, 1, 0},
	{1, 1, 1, 1, 0, 0, 0, 0},
	{1, 1, -1, 1, 0, 0, 0, 1},
	{1, -1, -1, 1, 0, 0, 1, 1},
	{1, -1, 1, 1, 0, 0, 1, 0},
};

std::vector<Row> scaled(std::vector<Row> rows, float sx, float sy, float sz) {
	for(Row& r : rows) {
		r.x *= sx;
		r.y *= sy;
		r.z *= sz;
	}
	return rows;
}

std::vector<uint32_t> counting(uint32_t n) {
	std::vector<uint32_t> indices(n);
	std::iota(indices.begin(), indices.end(), 0u);
	return indices;
}

// Every vertex equals its row and is opaque white; indices count up from 0; a fresh, uncounted,
// auto-released quad mesh, loaded and waiting for its first upload.
void expectStockMesh(QuadMesh* mesh, const std::vector<Row>& rows) {
	ASSERT_EQ(rows.size(), mesh->vertices.size());
	for(size_t i = 0; i < rows.size(); ++i) {
		SCOPED_TRACE("vertex " + std::to_string(i));
		const Row& r = rows[i];
		const Vertex& v = mesh->vertices[i];
		EXPECT_EQ((std::vector<float>{r.x, r.y, r.z, 1, 1, 1, 1, r.nx, r.ny, r.nz, r.u, r.v}),
			(std::vector<float>{v.x, v.y, v.z, v.red, v.green, v.blue, v.alpha, v.nx, v.ny, v.nz, v.u, v.v}));
	}
	EXPECT_EQ(counting(static_cast<uint32_t>(rows.size())), mesh->indices);
	EXPECT_EQ(static_cast<unsigned int>(GL_QUADS), mesh->polygonalDrawMode);
	EXPECT_TRUE(mesh->autoRelease);
	EXPECT_EQ(0, mesh->referenceCount);
	EXPECT_TRUE(mesh->loaded);
	EXPECT_TRUE(mesh->dirty);
	EXPECT_TRUE(mesh->textures.empty());
}

class MeshFactoryTest : public MeshDrawFixture {};

} // namespace

TEST_F(MeshFactoryTest, cubeHasTheStockFacesInOrder) {
	for(float half : {0.5f, 3.0f}) {
		SCOPED_TRACE("half size " + std::to_string(half));
		QuadMesh* cube = MeshFactory::getCubeMesh(half);
		expectStockMesh(cube, scaled(UNIT_CUBE, half, half, half));
		delete cube;
	}
}

TEST_F(MeshFactoryTest, planeAndSquareHaveTheStockCorners) {
	const std::vector<Row> plane = {
		{-2, 1, 0, 0, 0, 1, 0, 0},
		{2, 1, 0, 0, 0, 1, 1, 0},
		{2, -1, 0, 0, 0, 1, 1, 1},
		{-2, -1, 0, 0, 0, 1, 0, 1},
	};
	QuadMesh* mesh = MeshFactory::getPlaneMesh(2, 1);
	expectStockMesh(mesh, plane);
	delete mesh;

	mesh = MeshFactory::getSquareMesh(1.5f);
	expectStockMesh(mesh, scaled(plane, 0.75f, 1.5f, 1));
	delete mesh;
}

// Drawn over the whole target, the plane shows u growing to the right and v growing downwards: v = 0 is its
// top edge, where the first row of an image goes.
TEST_F(MeshFactoryTest, planeHasVZeroAlongItsTopEdge) {
	Shader* shader = makeShader("vec4(fragUV, 0.0, 1.0)");
	QuadMesh* plane = MeshFactory::getPlaneMesh(1, 1);
	const Image image = draw(plane, shader);
	for(int y = 0; y < SIZE; ++y) {
		for(int x = 0; x < SIZE; ++x) {
			SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y) + " from the bottom left");
			// Pixel centres: u = (x + 0.5) / 8 from the left, v = (y + 0.5) / 8 from the top.
			const double u = (x + 0.5) / SIZE;
			const double v = (SIZE - y - 0.5) / SIZE;
			const uint32_t p = image[static_cast<size_t>(y * SIZE + x)];
			EXPECT_NEAR(u * 255, static_cast<double>(p >> 24), 1.0);
			EXPECT_NEAR(v * 255, static_cast<double>((p >> 16) & 0xff), 1.0);
		}
	}
	delete plane;
}
