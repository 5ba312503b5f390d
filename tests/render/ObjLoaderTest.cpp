// OBJ files written by each test, read into triangle meshes in a real GL context: one mesh per object in
// file order, normals and texture coordinates present or absent, quads triangulated and drawn, and the
// fatal cases (missing, malformed, indices outside the file's lists) run in a child process.

#include "render/ObjLoader.h"

#include "render/TriMesh.h"
#include "support/MeshDrawFixture.h"
#include "support/TempDir.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using Floats = std::vector<float>;

Floats positionOf(const Vertex& v) {
	return {v.x, v.y, v.z};
}

Floats restOf(const Vertex& v) {
	return {v.red, v.green, v.blue, v.alpha, v.nx, v.ny, v.nz, v.u, v.v};
}

std::vector<Floats> positions(const MeshInterface& mesh) {
	std::vector<Floats> out;
	for(const Vertex& v : mesh.vertices) {
		out.push_back(positionOf(v));
	}
	return out;
}

// gtest matches standard error with an extended regular expression: the expected text is taken literally.
std::string literally(const std::string& text) {
	std::string out;
	for(char c : text) {
		if(std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
			out += '\\';
		}
		out += c;
	}
	return out;
}

// Runs the loader on a file and keeps nothing: only the exit status and standard error of the child count.
void loadAndDrop(const std::string& path) {
	for(TriMesh* mesh : tessary::loadMeshesFromObj(path, true)) {
		delete mesh;
	}
}

class ObjLoaderTest : public MeshDrawFixture {
protected:
	void TearDown() override {
		for(TriMesh* mesh : meshes) {
			delete mesh;
		}
		meshes.clear();
		MeshDrawFixture::TearDown();
	}

	// Writes the file and loads it; the meshes are deleted at tear-down.
	const std::vector<TriMesh*>& load(const std::string& text, bool autoRelease = true) {
		TempDir::writeFile("mesh.obj", text);
		meshes = tessary::loadMeshesFromObj("mesh.obj", autoRelease);
		return meshes;
	}

	std::vector<TriMesh*> meshes;
};

} // namespace

// Each object becomes its own mesh, in file order, with only its own vertices (counted from 0 again) and
// its faces' indices into them. A material library that is missing does not matter: materials are unused.
TEST_F(ObjLoaderTest, twoObjectsGiveTwoMeshesInFileOrder) {
	for(bool autoRelease : {true, false}) {
		SCOPED_TRACE(autoRelease ? "auto-released" : "not auto-released");
		for(TriMesh* mesh : meshes) {
			delete mesh;
		}
		load("mtllib absent.mtl\n"
			 "o first\n"
			 "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
			 "usemtl nothing\n"
			 "f 1 2 3\n"
			 "o second\n"
			 "v 5 5 5\nv 6 5 5\nv 5 6 5\nv 6 6 5\n"
			 "f 4 5 6\n"
			 "f 5 7 6\n",
			autoRelease);
		ASSERT_EQ(2u, meshes.size());

		const std::vector<Floats> first = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
		EXPECT_EQ(first, positions(*meshes[0]));
		EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), meshes[0]->indices);

		const std::vector<Floats> second = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {6, 6, 5}};
		EXPECT_EQ(second, positions(*meshes[1]));
		EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 1, 3, 2}), meshes[1]->indices);

		for(TriMesh* mesh : meshes) {
			EXPECT_EQ(static_cast<unsigned int>(GL_TRIANGLES), mesh->polygonalDrawMode);
			EXPECT_EQ(autoRelease, mesh->autoRelease);
			EXPECT_EQ(0, mesh->referenceCount);
			EXPECT_TRUE(mesh->loaded);
			EXPECT_TRUE(mesh->dirty); // uploaded at the first draw
			EXPECT_TRUE(mesh->textures.empty());
		}
	}
}

// Whatever a face leaves out stays at the plain vertex's value; texture coordinates come in as (s, 1 - t).
TEST_F(ObjLoaderTest, absentNormalsAndTextureCoordinatesStayZero) {
	struct Case {
		const char* face;
		Floats rest; // colour, normal, uv of the first vertex
	};
	const Case cases[] = {
		{"f 1/1/1 2/1/1 3/1/1", {1, 1, 1, 1, 0.5f, -1, 2, 0.125f, 0.75f}},
		{"f 1//1 2//1 3//1", {1, 1, 1, 1, 0.5f, -1, 2, 0, 0}},
		{"f 1/1 2/1 3/1", {1, 1, 1, 1, 0, 0, 0, 0.125f, 0.75f}},
		{"f 1 2 3", {1, 1, 1, 1, 0, 0, 0, 0, 0}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.face);
		for(TriMesh* mesh : meshes) {
			delete mesh;
		}
		load("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.125 0.25\nvn 0.5 -1 2\n" + std::string(c.face) + "\n");
		ASSERT_EQ(1u, meshes.size());
		ASSERT_EQ(3u, meshes[0]->vertices.size());
		EXPECT_EQ(c.rest, restOf(meshes[0]->vertices[0]));
	}
}

// A corner is one vertex per distinct position/normal/texture-coordinate combination: the same position
// with two normals is two vertices, and a combination used again is shared.
TEST_F(ObjLoaderTest, samePositionWithOtherNormalIsAnotherVertex) {
	load("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 0 0 -1\nvt 0 1\nvt 1 1\n"
		 "f 1/1/1 2/1/1 3/1/1\n"
		 "f 1/1/2 3/1/2 2/1/2\n"
		 "f 1/2/1 2/1/1 3/1/1\n");
	ASSERT_EQ(1u, meshes.size());
	const std::vector<Floats> expected = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
		{0, 0, 0}};
	EXPECT_EQ(expected, positions(*meshes[0]));
	EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 1, 2}), meshes[0]->indices);
	EXPECT_EQ(1.0f, meshes[0]->vertices[0].nz);
	EXPECT_EQ(-1.0f, meshes[0]->vertices[3].nz);
	EXPECT_EQ(0.0f, meshes[0]->vertices[0].u);
	EXPECT_EQ(1.0f, meshes[0]->vertices[6].u);
	EXPECT_EQ(0.0f, meshes[0]->vertices[6].v); // t = 1
}

// A four-corner face becomes two triangles over its four corners, and drawn it covers the whole square.
TEST_F(ObjLoaderTest, quadFaceIsTriangulatedAndDrawnWhole) {
	load("v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
	ASSERT_EQ(1u, meshes.size());
	TriMesh* mesh = meshes[0];
	ASSERT_EQ(4u, mesh->vertices.size());
	ASSERT_EQ(6u, mesh->indices.size());
	std::set<uint32_t> corners(mesh->indices.begin(), mesh->indices.end());
	EXPECT_EQ((std::set<uint32_t>{0, 1, 2, 3}), corners);
	for(size_t triangle = 0; triangle < 2; ++triangle) {
		std::set<uint32_t> own(mesh->indices.begin() + 3 * triangle, mesh->indices.begin() + 3 * triangle + 3);
		EXPECT_EQ(3u, own.size()) << "triangle " << triangle << " is degenerate";
	}

	Shader* shader = makeShader("vec4(1.0)");
	EXPECT_EQ(Image(SIZE * SIZE, rgba(255, 255, 255)), draw(mesh, shader));
}

// A file without faces or objects is not an error: it simply has no meshes.
TEST_F(ObjLoaderTest, fileWithoutGeometryGivesNoMeshes) {
	EXPECT_TRUE(load("# nothing here\n").empty());
}

// The fatal cases run in a child process re-executed for the test, so nothing of this process is shared.
class ObjLoaderDeathTest : public ::testing::Test {
protected:
	void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
	TempDir temp;
};

// A path the reader cannot open or parse ends the process with status 1 and the reader's own text. Anything
// but a regular file counts as one it cannot open: a folder would otherwise read as an empty file.
TEST_F(ObjLoaderDeathTest, unreadableFileExitsWithTheReadersMessage) {
	struct Case {
		const char* path;
		const char* contents; // nullptr: nothing is written there
		std::string message;
	};
	const Case cases[] = {
		{"mesh.obj", nullptr, "Cannot open file [mesh.obj]\n"},
		{"mesh.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
			"Failed parse `f' line(e.g. zero value for face index. line 4.)\n"},
		{"meshes", nullptr, "Cannot open file [meshes]\n"},
		{"meshes/", nullptr, "Cannot open file [meshes/]\n"},
		{"/dev/null", nullptr, "Cannot open file [/dev/null]\n"},
	};
	TempDir::writeFile("meshes/inside.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
	for(const Case& c : cases) {
		SCOPED_TRACE(c.path + std::string(" ") + c.message);
		std::remove("mesh.obj");
		if(c.contents != nullptr) {
			TempDir::writeFile(c.path, c.contents);
		}
		EXPECT_EXIT(loadAndDrop(c.path), ::testing::ExitedWithCode(1), "^" + literally(c.message) + "\n$");
	}
}

// Faces pointing before or past the file's positions, normals or texture coordinates would be read out of
// bounds (or, for quads, silently dropped): each is a parse failure with one message, before any mesh.
TEST_F(ObjLoaderDeathTest, indicesOutsideTheListsExitBeforeAnyMesh) {
	const char* const header = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
	const char* const faces[] = {
		"f 1 2 4",             // position past the end
		"f 1 2 -4",            // relative position before the first
		"f -9 -8 -7",          // relative, far before the first
		"f 1/1 2/1 3/2",       // texture coordinate past the end
		"f 1//1 2//1 3//2",    // normal past the end
		"f 1/1/1 2/1/1 3/1/-3", // relative normal before the first
		"f 1 2 3 5",           // quad with a position past the end
	};
	for(const char* face : faces) {
		SCOPED_TRACE(face);
		TempDir::writeFile("bad.obj", std::string(header) + "o fine\nf 1 2 3\no broken\n" + face + "\n");
		EXPECT_EXIT(loadAndDrop("bad.obj"), ::testing::ExitedWithCode(1),
			"^" + literally("OBJ file [bad.obj] has a face index outside its lists") + "\n$");
	}
}
