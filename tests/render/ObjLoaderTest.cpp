// OBJ files written by each test, read into triangle meshes in a real GL context: one mesh per object in
// file order, normals and texture coordinates present or absent, faces of any corner count (concave,
// touching or crossing themselves, hundreds of corners) cut into triangles that tile them, quads drawn, and
// the fatal cases (missing, not a file, malformed, indices outside the file's lists) run in a child process.

#include "render/ObjLoader.h"

#include "render/TriMesh.h"
#include "support/MeshDrawFixture.h"
#include "support/TempDir.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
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

// A point of a face seen in the plane of two of its coordinates.
struct Flat {
	double a;
	double b;
};

Flat flatten(const Vertex& v, int a, int b) {
	const float xyz[] = {v.x, v.y, v.z};
	return {xyz[a], xyz[b]};
}

// Twice the signed area of the triangle (p, q, r) in the plane: positive counter-clockwise.
double twiceArea(const Flat& p, const Flat& q, const Flat& r) {
	return (q.a - p.a) * (r.b - p.b) - (q.b - p.b) * (r.a - p.a);
}

bool inTriangle(const Flat& p, const Flat& q, const Flat& r, const Flat& point) {
	const double pq = twiceArea(p, q, point);
	const double qr = twiceArea(q, r, point);
	const double rp = twiceArea(r, p, point);
	return (pq > 0 && qr > 0 && rp > 0) || (pq < 0 && qr < 0 && rp < 0);
}

// The outline of a face whose "v" lines list its corners in order around it.
std::vector<Flat> outlineOf(const std::string& obj, int a, int b) {
	std::vector<Flat> outline;
	std::istringstream lines(obj);
	std::string line;
	while(std::getline(lines, line)) {
		std::istringstream words(line);
		std::string tag;
		Vertex v;
		if(words >> tag && tag == "v" && words >> v.x >> v.y >> v.z) {
			outline.push_back(flatten(v, a, b));
		}
	}
	return outline;
}

// Even-odd rule: a point is inside when a ray from it crosses the outline an odd number of times.
bool inOutline(const std::vector<Flat>& outline, const Flat& point) {
	bool inside = false;
	for(size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
		const Flat& p = outline[i];
		const Flat& q = outline[j];
		if((p.b > point.b) != (q.b > point.b)
			&& point.a < p.a + (q.a - p.a) * (point.b - p.b) / (q.b - p.b)) {
			inside = !inside;
		}
	}
	return inside;
}

// Checks that the mesh's triangles tile the outline exactly: none turns against the face's way (the sign of
// `signedArea`), their areas add up to the face's, and every point of a fine grid over the face lies in
// exactly one triangle when inside the outline and in none outside it.
void expectTiles(const MeshInterface& mesh, const std::vector<Flat>& outline, int a, int b, double signedArea) {
	std::vector<std::array<Flat, 3>> triangles;
	double sum = 0;
	for(size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
		std::array<Flat, 3> t;
		for(size_t k = 0; k < 3; ++k) {
			t[k] = flatten(mesh.vertices.at(mesh.indices[i + k]), a, b);
		}
		const double area = twiceArea(t[0], t[1], t[2]) / 2;
		EXPECT_GE(area * signedArea, 0.0) << "triangle " << i / 3 << " is turned over";
		sum += area;
		triangles.push_back(t);
	}
	EXPECT_NEAR(signedArea, sum, 1e-9);

	Flat low = outline[0];
	Flat high = outline[0];
	for(const Flat& p : outline) {
		low = {std::min(low.a, p.a), std::min(low.b, p.b)};
		high = {std::max(high.a, p.a), std::max(high.b, p.b)};
	}
	// Off the grid of whole and half units the fixtures use, so no sample lies on an edge.
	const int steps = 41;
	int wrong = 0;
	for(int i = 0; i < steps; ++i) {
		for(int j = 0; j < steps; ++j) {
			const Flat point = {low.a + (high.a - low.a) * (i + 0.313) / steps,
				low.b + (high.b - low.b) * (j + 0.571) / steps};
			int covered = 0;
			for(const auto& t : triangles) {
				covered += inTriangle(t[0], t[1], t[2], point) ? 1 : 0;
			}
			if(covered != (inOutline(outline, point) ? 1 : 0)) {
				++wrong;
			}
		}
	}
	EXPECT_EQ(0, wrong) << "grid points covered other than once inside and never outside";
}

class ObjLoaderTest : public MeshDrawFixture {
protected:
	void TearDown() override {
		dropMeshes();
		MeshDrawFixture::TearDown();
	}

	void dropMeshes() {
		for(TriMesh* mesh : meshes) {
			delete mesh;
		}
		meshes.clear();
	}

	// Writes the file and loads it in place of what an earlier call loaded; the meshes are deleted at
	// tear-down.
	const std::vector<TriMesh*>& load(const std::string& text, bool autoRelease = true) {
		dropMeshes();
		TempDir::writeFile("mesh.obj", text);
		meshes = tessary::loadMeshesFromObj("mesh.obj", autoRelease);
		return meshes;
	}

	// Loads a file of one shape and gives its mesh; null, and a failure, when there is not exactly one.
	TriMesh* loadOne(const std::string& text) {
		load(text);
		EXPECT_EQ(1u, meshes.size());
		return meshes.size() == 1 ? meshes[0] : nullptr;
	}

	std::vector<TriMesh*> meshes;
};

} // namespace

// Each object becomes its own mesh, in file order, with only its own vertices (counted from 0 again) and
// its faces' indices into them. A material library that is missing does not matter: materials are unused.
TEST_F(ObjLoaderTest, twoObjectsGiveTwoMeshesInFileOrder) {
	for(bool autoRelease : {true, false}) {
		SCOPED_TRACE(autoRelease ? "auto-released" : "not auto-released");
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

// Every face of n corners comes back as n - 2 triangles that tile it, convex or not, in any axis plane and
// either winding. Each fixture lists its corners in order around the face.
TEST_F(ObjLoaderTest, facesOfAnyCornerCountAreTiledExactly) {
	struct Case {
		const char* name;
		const char* obj;
		int a, b;          // the face's plane: the two coordinates it spans
		double signedArea; // in that plane, in the face's winding
	};
	const Case cases[] = {
		{"square quad", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n", 0, 1, 4},
		// Its shorter diagonal runs outside it.
		{"concave quad", "v 0 0 0\nv 1 1 0\nv 2 0 0\nv 1 10 0\nf 1 2 3 4\n", 0, 1, 9},
		{"convex pentagon", "v 0 0 0\nv 2 0 0\nv 3 2 0\nv 1 3 0\nv -1 2 0\nf 1 2 3 4 5\n", 0, 1, 8},
		{"concave pentagon", "v -5 0 1\nv -1 0 1\nv -1 0 4\nv -3 0 2\nv -5 0 4\nf 1 2 3 4 5\n", 0, 2, 8},
		{"convex hexagon", "v 0 1 0\nv 0 3 0\nv 0 4 2\nv 0 3 4\nv 0 1 4\nv 0 0 2\nf 1 2 3 4 5 6\n", 1, 2, 12},
		{"L-shaped hexagon", "v -3 2 0\nv -1 2 0\nv -1 3 0\nv -2 3 0\nv -2 4 0\nv -3 4 0\nf 1 2 3 4 5 6\n", 0, 1,
			3},
		{"L-shaped hexagon wound the other way",
			"v 2 5 -6\nv 4 5 -6\nv 4 5 -5\nv 3 5 -5\nv 3 5 -4\nv 2 5 -4\nf 6 5 4 3 2 1\n", 0, 2, -3},
		{"hexagon with a straight corner",
			"v 0 0 0\nv 1 0 0\nv 2 0 0\nv 2 2 0\nv 1 1 0\nv 0 2 0\nf 1 2 3 4 5 6\n", 0, 1, 3},
		{"U-shaped octagon",
			"v -3 2 0\nv 0 2 0\nv 0 5 0\nv -1 5 0\nv -1 3 0\nv -2 3 0\nv -2 5 0\nv -3 5 0\nf 1 2 3 4 5 6 7 8\n",
			0, 1, 7},
		{"two triangles meeting at a corner",
			"v 0 0 0\nv 1 1 0\nv 2 0 0\nv 2 2 0\nv 1 1 0\nv 0 2 0\nf 1 2 3 4 5 6\n", 0, 1, 2},
		// A hole joined to the outside by a cut that the face runs along both ways.
		{"square with a square hole",
			"v 0 0 0\nv 4 0 0\nv 4 4 0\nv 0 4 0\nv 0 0 0\nv 1 1 0\nv 1 3 0\nv 3 3 0\nv 3 1 0\nv 1 1 0\n"
			"f 1 2 3 4 5 6 7 8 9 10\n",
			0, 1, 12},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TriMesh* mesh = loadOne(c.obj);
		ASSERT_NE(nullptr, mesh);
		const std::vector<Flat> outline = outlineOf(c.obj, c.a, c.b);
		EXPECT_EQ(outline.size(), mesh->vertices.size());
		EXPECT_EQ(3 * (outline.size() - 2), mesh->indices.size());
		expectTiles(*mesh, outline, c.a, c.b, c.signedArea);
	}
}

// Quads keep the split they always had, along the shorter diagonal (the second one on a tie) with the same
// corner order, unless that diagonal runs outside the quad.
TEST_F(ObjLoaderTest, quadsSplitAlongTheirShorterDiagonalInside) {
	struct Case {
		const char* name;
		const char* obj;
		std::vector<uint32_t> indices; // vertices are numbered in order of first use
	};
	const Case cases[] = {
		{"first diagonal shorter", "v 0 0 0\nv 4 0 0\nv 1 1 0\nv 0 4 0\nf 1 2 3 4\n", {0, 1, 2, 0, 2, 3}},
		{"second diagonal shorter", "v 0 0 0\nv 1 0 0\nv 4 4 0\nv 0 1 0\nf 1 2 3 4\n", {0, 1, 2, 1, 3, 2}},
		{"tie", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", {0, 1, 2, 1, 3, 2}},
		{"shorter diagonal outside", "v 0 0 0\nv 1 1 0\nv 2 0 0\nv 1 10 0\nf 1 2 3 4\n", {0, 1, 2, 1, 3, 2}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TriMesh* mesh = loadOne(c.obj);
		ASSERT_NE(nullptr, mesh);
		EXPECT_EQ(c.indices, mesh->indices);
	}
}

// Each triangle corner carries the texture coordinate and normal its face gave that corner.
TEST_F(ObjLoaderTest, cornerAttributesFollowTheirCornersIntoTriangles) {
	load("v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\n"
		 "vt 0 0\nvt 1 0\nvt 1 0.5\nvt 0.5 0.5\nvt 0.5 1\nvt 0 1\n"
		 "vn 0 0 1\nvn 0 0 2\nvn 0 0 3\nvn 0 0 4\nvn 0 0 5\nvn 0 0 6\n"
		 "f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5 6/6/6\n");
	ASSERT_EQ(1u, meshes.size());
	ASSERT_EQ(12u, meshes[0]->indices.size());
	const Floats cornerOfNormal[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
	for(const Vertex& v : meshes[0]->vertices) {
		SCOPED_TRACE(testing::Message() << v.x << ", " << v.y);
		EXPECT_EQ(v.x / 2, v.u);
		EXPECT_EQ(1 - v.y / 2, v.v);
		ASSERT_GE(v.nz, 1.0f);
		EXPECT_EQ((Floats{v.x, v.y}), cornerOfNormal[static_cast<int>(v.nz) - 1]);
	}
}

// The reader counts a face's corners in one byte; faces of 256 corners and more still come back whole,
// convex or concave, and so does a concave face after one in the same file (the L-shaped hexagon, whose
// corners must not be taken for the big face's either).
TEST_F(ObjLoaderTest, facesOfHundredsOfCornersAreTiled) {
	struct Case {
		const char* name;
		int corners;
		bool notched; // a wedge cut out to the centre: the face is concave there
	};
	const Case cases[] = {{"circle of 256 corners", 256, false}, {"circle of 300 corners", 300, false},
		{"notched circle of 256 corners", 256, true}, {"notched circle of 300 corners", 300, true}};
	const std::string hexagon = "v -3 2 0\nv -1 2 0\nv -1 3 0\nv -2 3 0\nv -2 4 0\nv -3 4 0\n";
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::ostringstream obj;
		obj.precision(9);
		std::string face = "f";
		for(int k = 0; k < c.corners; ++k) {
			if(c.notched && k == 0) {
				obj << "v 0 0 0\n";
			} else {
				// A notched circle runs from 30 to 330 degrees; a whole one all the way round.
				const double angle = c.notched ? M_PI / 6 + (5 * M_PI / 3) * (k - 1) / (c.corners - 2)
					: 2 * M_PI * k / c.corners;
				obj << "v " << std::cos(angle) << " " << std::sin(angle) << " 0\n";
			}
			face += " " + std::to_string(k + 1);
		}
		obj << hexagon << face << "\nf";
		for(int k = 1; k <= 6; ++k) {
			obj << " " << c.corners + k;
		}
		obj << "\n";
		load(obj.str());
		ASSERT_EQ(1u, meshes.size());
		const size_t bigIndices = 3u * static_cast<size_t>(c.corners - 2);
		ASSERT_EQ(bigIndices + 3 * 4, meshes[0]->indices.size());
		const std::vector<Flat> outline = outlineOf(obj.str(), 0, 1);
		const std::vector<Flat> bigOutline(outline.begin(), outline.begin() + c.corners);
		// The area of the polygon the file's rounded corners make, by the shoelace formula.
		double twiceBigArea = 0;
		for(size_t k = 0; k < bigOutline.size(); ++k) {
			const Flat& p = bigOutline[k];
			const Flat& q = bigOutline[(k + 1) % bigOutline.size()];
			twiceBigArea += p.a * q.b - q.a * p.b;
		}
		MeshInterface bigFace(GL_TRIANGLES);
		bigFace.vertices = meshes[0]->vertices;
		bigFace.indices.assign(meshes[0]->indices.begin(), meshes[0]->indices.begin() + bigIndices);
		expectTiles(bigFace, bigOutline, 0, 1, twiceBigArea / 2);
		MeshInterface after(GL_TRIANGLES);
		after.vertices = meshes[0]->vertices;
		after.indices.assign(meshes[0]->indices.begin() + bigIndices, meshes[0]->indices.end());
		expectTiles(after, std::vector<Flat>(outline.begin() + c.corners, outline.end()), 0, 1, 3);
	}
}

// Faces with nothing to cover, or that cross themselves, still give n - 2 triangles over their own
// corners, and loading them ends.
TEST_F(ObjLoaderTest, degenerateFacesStillGiveTheirTriangles) {
	struct Case {
		const char* name;
		const char* obj;
		size_t triangles;
	};
	const Case cases[] = {
		{"corners on one line", "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nf 1 2 3 4 5\n", 3},
		{"every corner the same point", "v 1 1 1\nf 1 1 1 1 1 1\n", 4},
		// Its two halves wind opposite ways: no area overall.
		{"bow tie", "v 0 0 0\nv 2 2 0\nv 2 1 0\nv 2 0 0\nv 0 2 0\nf 1 2 3 4 5\n", 3},
		{"five-pointed star drawn in one stroke",
			"v 0 10 0\nv 6 -8 0\nv -9 3 0\nv 9 3 0\nv -6 -8 0\nf 1 2 3 4 5\n", 3},
		{"crossing itself with no ear left", "v -4 -4 0\nv -4 -1 0\nv -1 -5 0\nv 0 2 0\nv 4 5 0\nf 1 2 3 4 5\n", 3},
		{"coordinates too large for a float",
			"v 1e39 0 0\nv 0 1e39 0\nv -1e39 0 0\nv 0 -1e39 0\nv 1 1 0\nf 1 2 3 4 5\n", 3},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TriMesh* mesh = loadOne(c.obj);
		ASSERT_NE(nullptr, mesh);
		EXPECT_EQ(3 * c.triangles, mesh->indices.size());
		for(uint32_t index : mesh->indices) {
			EXPECT_LT(index, mesh->vertices.size());
		}
	}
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
