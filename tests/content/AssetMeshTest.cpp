// Mesh assets: the cube without a file, one mesh per shape of an OBJ file in file order, the engine's
// logo, load forwarded, and a missing file or an empty or null "src" ending the process as any unreadable
// OBJ file does.

#include "content/AssetMesh.h"

#include "render/TriMesh.h"
#include "support/ContentEngine.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool engine = ContentEngine::install();

const char* const CUBE_WARNING = "Loaded mesh without a src: Cube substitution in effect.";

std::unique_ptr<AssetMesh> make(const std::string& json) {
	return std::unique_ptr<AssetMesh>(AssetMesh::create(parseJson(json), nullptr));
}

// Three one-triangle shapes whose first x tells them apart.
const char* const THREE_SHAPES =
	"o first\nv 1 0 0\nv 1 1 0\nv 1 0 1\nf 1 2 3\n"
	"o second\nv 2 0 0\nv 2 1 0\nv 2 0 1\nf 4 5 6\n"
	"o third\nv 3 0 0\nv 3 1 0\nv 3 0 1\nf 7 8 9\n";

} // namespace

TEST(AssetMesh, withoutAFileTheAssetHoldsTheUnitCubeAsTwelveTriangles) {
	for(const char* json : {R"({"type": "mesh"})", R"({"type": "mesh", "src": "NO_MESH"})"}) {
		SCOPED_TRACE(json);
		LogCapture log;
		auto asset = make(json);
		EXPECT_EQ(log.warnings(), std::vector<std::string>{CUBE_WARNING});
		ASSERT_EQ(asset->meshes.size(), 1u);
		TriMesh* cube = asset->meshes[0];
		EXPECT_EQ(cube->indices.size(), 36u);
		EXPECT_EQ(cube->polygonalDrawMode, static_cast<unsigned int>(GL_TRIANGLES));
		EXPECT_FALSE(cube->autoRelease);
		// Edges of length 1 centred on the origin: every corner at +-0.5.
		for(const Vertex& v : cube->vertices) {
			EXPECT_EQ(std::fabs(v.x), 0.5f);
			EXPECT_EQ(std::fabs(v.y), 0.5f);
			EXPECT_EQ(std::fabs(v.z), 0.5f);
		}
	}
}

TEST(AssetMesh, anObjFileGivesOneMeshPerShapeInFileOrder) {
	TempDir::writeFile("assets/meshes/props/three.obj", THREE_SHAPES);
	LogCapture log;
	auto asset = make(R"({"type": "mesh", "src": "props/three.obj"})");
	EXPECT_TRUE(log.warnings().empty());
	ASSERT_EQ(asset->meshes.size(), 3u);
	for(size_t i = 0; i < 3; ++i) {
		SCOPED_TRACE(i);
		ASSERT_EQ(asset->meshes[i]->vertices.size(), 3u);
		EXPECT_EQ(asset->meshes[i]->vertices[0].x, static_cast<float>(i + 1));
		EXPECT_FALSE(asset->meshes[i]->autoRelease);
	}
}

TEST(AssetMesh, theEnginesLogoIsOneClosedMesh) {
	auto asset = make(R"({"type": "mesh", "src": "../engine basics/Vantor2_logo.obj"})");
	ASSERT_EQ(asset->meshes.size(), 1u);
	EXPECT_EQ(asset->meshes[0]->indices.size() % 3, 0u);
	EXPECT_GT(asset->meshes[0]->indices.size(), 0u);
}

TEST(AssetMesh, loadAndUnloadReachEveryMesh) {
	TempDir::writeFile("assets/meshes/three.obj", THREE_SHAPES);
	auto asset = make(R"({"src": "three.obj"})");
	// Meshes load themselves when made; the asset's own flag starts false.
	EXPECT_FALSE(asset->loaded);
	asset->unload(); // not loaded: nothing happens
	EXPECT_TRUE(asset->meshes[2]->loaded);
	asset->load();
	asset->unload();
	for(TriMesh* mesh : asset->meshes) {
		EXPECT_FALSE(mesh->loaded);
		EXPECT_EQ(mesh->vaoId, 0u);
	}
	asset->load();
	EXPECT_TRUE(asset->loaded);
	for(TriMesh* mesh : asset->meshes) {
		EXPECT_TRUE(mesh->loaded);
		EXPECT_TRUE(glIsVertexArray(mesh->vaoId));
	}
}

class AssetMeshDeathTest : public ::testing::Test {
protected:
	void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AssetMeshDeathTest, anUnreadableObjFileEndsTheProcess) {
	struct Case {
		const char* json;
		const char* message;
	};
	const Case cases[] = {
		{R"({"src": "missing.obj"})", "Cannot open file \\[assets/meshes/missing.obj\\]"},
		// An empty or null "src" names the mesh folder itself, which is no OBJ file either.
		{R"({"src": ""})", "Cannot open file \\[assets/meshes/\\]"},
		{R"({"src": null})", "Cannot open file \\[assets/meshes/\\]"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		EXPECT_EXIT(make(c.json), ::testing::ExitedWithCode(1), c.message);
	}
}
