// Meshes drawn in a real GL context into an 8 x 8 frame buffer and read back: vertex attributes, uploads of
// edits, reloads, the draws that must not happen and their warnings, counted textures, range errors, bounds.

#include "render/MeshInterface.h"

#include "render/MeshFactory.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "support/LogCapture.h"
#include "support/MeshDrawFixture.h"

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reports its own destruction, so a test can see when the last count was given back.
class WatchedTexture : public Texture {
public:
	WatchedTexture(bool autoRelease, bool* destroyed)
		: NodeResource(autoRelease), Texture("pixel.png", false, autoRelease, false), destroyed(destroyed) {}
	~WatchedTexture() override { *destroyed = true; }
	bool* destroyed;
};

GLuint boundName(GLenum binding) {
	GLint name = 0;
	glGetIntegerv(binding, &name);
	return static_cast<GLuint>(name);
}

const uint32_t RED = MeshDrawFixture::rgba(255, 0, 0);
const uint32_t GREEN = MeshDrawFixture::rgba(0, 255, 0);
const uint32_t BLUE = MeshDrawFixture::rgba(0, 0, 255);
const uint32_t WHITE = MeshDrawFixture::rgba(255, 255, 255);

class MeshInterfaceTest : public MeshDrawFixture {
protected:
	// Left half red, right half blue: x from -0.5 to 0 and from 0 to 0.5, y from -0.5 to 0.5.
	static QuadMesh* twoColourQuads() {
		QuadMesh* mesh = new QuadMesh();
		struct Half {
			float left, right, r, g, b;
		};
		for(const Half& h : {Half{-0.5f, 0.0f, 1, 0, 0}, Half{0.0f, 0.5f, 0, 0, 1}}) {
			mesh->pushVert(Vertex(h.left, 0.5f, 0, h.r, h.g, h.b, 1, 0, 0, 0, 0, 0));
			mesh->pushVert(Vertex(h.right, 0.5f, 0, h.r, h.g, h.b, 1, 0, 0, 0, 0, 0));
			mesh->pushVert(Vertex(h.right, -0.5f, 0, h.r, h.g, h.b, 1, 0, 0, 0, 0, 0));
			mesh->pushVert(Vertex(h.left, -0.5f, 0, h.r, h.g, h.b, 1, 0, 0, 0, 0, 0));
		}
		return mesh;
	}

	// Pixels 2 to 5 in both directions: the area of a square of half size 0.5 in an 8 x 8 target.
	static Image centreSquare(uint32_t colour) {
		Image image = black();
		fillRect(image, 2, 2, 6, 6, colour);
		return image;
	}

	static void writeOnePixelPng() {
		const unsigned char pixel[4] = {10, 20, 30, 255};
		ASSERT_NE(0, stbi_write_png("pixel.png", 1, 1, 4, pixel, 4));
	}
};

} // namespace

// Position and colour come from their own offsets of each vertex: each half shows its colour in its place.
// The draw leaves the caller's vertex array bound and reports what it bound in the options.
TEST_F(MeshInterfaceTest, drawsEachVertexColourAtItsPosition) {
	Shader* shader = makeShader("fragColor");
	QuadMesh* mesh = twoColourQuads();

	GLuint callerVao = 0;
	glGenVertexArrays(1, &callerVao);
	glBindVertexArray(callerVao);
	LogCapture log;
	RenderOptions options;
	options.shader = shader;
	const Image image = draw(mesh, options);

	Image expected = black();
	fillRect(expected, 2, 2, 4, 6, RED);
	fillRect(expected, 4, 2, 6, 6, BLUE);
	EXPECT_EQ(expected, image);
	EXPECT_TRUE(log.messages.empty());
	EXPECT_EQ(callerVao, boundName(GL_VERTEX_ARRAY_BINDING));
	EXPECT_EQ(mesh->vaoId, options.lastVao);
	EXPECT_EQ(static_cast<unsigned int>(shader->programId), options.lastProgram);

	glBindVertexArray(0);
	glDeleteVertexArrays(1, &callerVao);
	delete mesh;
}

// Normals and texture coordinates reach the shader from their offsets too.
TEST_F(MeshInterfaceTest, drawsNormalsAndTextureCoordinatesFromTheirOffsets) {
	Shader* shader = makeShader("vec4(fragUV, fragNormal.z, fragNormal.x)");
	QuadMesh* mesh = MeshFactory::getSquareMesh(0.5f);
	for(unsigned int i = 0; i < 4; ++i) {
		mesh->setUV(i, 1, 0);
		mesh->setNormal(i, 1, 0, 1);
	}
	EXPECT_EQ(centreSquare(rgba(255, 0, 255, 255)), draw(mesh, shader));
	delete mesh;
}

// Edits reach the GL side only once the mesh is marked dirty; then the next draw uploads the whole lists.
TEST_F(MeshInterfaceTest, editsShowAtTheNextDrawOnceMarkedDirty) {
	Shader* shader = makeShader("fragColor");
	QuadMesh* mesh = MeshFactory::getSquareMesh(0.5f);
	EXPECT_TRUE(mesh->dirty);
	EXPECT_EQ(centreSquare(WHITE), draw(mesh, shader));
	EXPECT_FALSE(mesh->dirty);

	// Green, and one pixel (0.25 in clip space) to the right.
	for(Vertex& v : mesh->vertices) {
		v.red = 0;
		v.blue = 0;
		v.x += 0.25f;
	}
	EXPECT_EQ(centreSquare(WHITE), draw(mesh, shader));

	mesh->dirty = true;
	Image moved = black();
	fillRect(moved, 3, 2, 7, 6, GREEN);
	EXPECT_EQ(moved, draw(mesh, shader));
	EXPECT_FALSE(mesh->dirty);
	delete mesh;
}

// Unload frees the GL side and keeps the lists; a new load builds new objects and uploads the lists again.
TEST_F(MeshInterfaceTest, drawsAgainAfterUnloadAndLoad) {
	Shader* shader = makeShader("fragColor");
	QuadMesh* mesh = twoColourQuads();
	const Image before = draw(mesh, shader);
	ASSERT_NE(black(), before);
	const std::vector<uint32_t> indices = mesh->indices;
	const size_t vertexCount = mesh->vertices.size();
	const GLuint oldVao = mesh->vaoId;

	mesh->unload();
	EXPECT_FALSE(mesh->loaded);
	EXPECT_EQ(0u, mesh->vaoId);
	EXPECT_EQ(0u, mesh->vboId);
	EXPECT_EQ(0u, mesh->iboId);
	EXPECT_TRUE(mesh->dirty);
	EXPECT_FALSE(glIsVertexArray(oldVao));
	EXPECT_EQ(indices, mesh->indices);
	EXPECT_EQ(vertexCount, mesh->vertices.size());

	mesh->load();
	EXPECT_TRUE(mesh->loaded);
	EXPECT_TRUE(glIsVertexArray(mesh->vaoId));
	EXPECT_TRUE(glIsBuffer(mesh->vboId));
	EXPECT_TRUE(glIsBuffer(mesh->iboId));
	EXPECT_FALSE(mesh->dirty);
	EXPECT_EQ(before, draw(mesh, shader));
	delete mesh;
}

// Every draw that cannot or must not happen leaves the target untouched and says why, exactly once.
TEST_F(MeshInterfaceTest, drawsNothingWhenItCannotDraw) {
	struct Case {
		const char* name;
		std::function<void(MeshInterface*, RenderOptions&)> arrange;
		std::vector<std::string> warnings;
	};
	const std::vector<Case> cases = {
		{"no shader", [](MeshInterface*, RenderOptions& o) { o.shader = nullptr; }, {"Mesh has no shader"}},
		{"shader without a program", [](MeshInterface*, RenderOptions& o) { o.shader->unload(); },
			{"Mesh shader has no program"}},
		{"vertex array gone", [](MeshInterface* m, RenderOptions&) { glDeleteVertexArrays(1, &m->vaoId); },
			{"Mesh VAO is invalid"}},
		{"vertex buffer gone", [](MeshInterface* m, RenderOptions&) { glDeleteBuffers(1, &m->vboId); },
			{"Mesh VBO is invalid"}},
		{"index buffer gone", [](MeshInterface* m, RenderOptions&) { glDeleteBuffers(1, &m->iboId); },
			{"Mesh IBO is invalid"}},
		{"invisible", [](MeshInterface* m, RenderOptions&) { m->setVisible(false); }, {}},
		{"no vertices", [](MeshInterface* m, RenderOptions&) { m->vertices.clear(); m->indices.clear(); m->dirty = true; },
			{}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		RenderOptions options;
		options.shader = makeShader("vec4(1.0)");
		QuadMesh* mesh = MeshFactory::getSquareMesh(0.5f);
		// Ready to draw first: binding a deleted buffer name (as an upload or the attribute setup does) would
		// bring it back to life in this context.
		mesh->clean();
		mesh->configureDefaultVertexAttributes(options.shader);
		c.arrange(mesh, options);
		LogCapture log;
		EXPECT_EQ(black(), draw(mesh, options, false));
		EXPECT_EQ(c.warnings, log.warnings());
		EXPECT_EQ(c.warnings.size(), log.messages.size());
		// The destructor leaves stale objects alone; free what is left so nothing outlives the test.
		const GLuint vbo = mesh->vboId;
		const GLuint ibo = mesh->iboId;
		delete mesh;
		glDeleteBuffers(1, &vbo);
		glDeleteBuffers(1, &ibo);
	}
}

// An invisible mesh is not even loaded by a draw.
TEST_F(MeshInterfaceTest, invisibleMeshIsNotLoadedByADraw) {
	QuadMesh* mesh = MeshFactory::getSquareMesh(0.5f);
	mesh->unload();
	mesh->setVisible(false);
	draw(mesh, makeShader("vec4(1.0)"));
	EXPECT_FALSE(mesh->loaded);
	EXPECT_EQ(0u, mesh->vaoId);
	delete mesh;
}

// A mesh holds one count per texture it carries and gives each back when destroyed, loaded or not, and
// when it is itself released by its last holder. The last release deletes an auto-released texture.
TEST_F(MeshInterfaceTest, holdsOneCountPerTextureAndGivesItBackWhenDestroyed) {
	bool sharedDestroyed = false;
	bool keptDestroyed = false;
	WatchedTexture* shared = new WatchedTexture(true, &sharedDestroyed);
	WatchedTexture kept(false, &keptDestroyed);

	QuadMesh* first = MeshFactory::getSquareMesh(1);
	QuadMesh* second = MeshFactory::getSquareMesh(1);
	first->pushTexture(shared);
	first->pushTexture(&kept);
	second->pushTexture(shared);
	EXPECT_EQ(2, shared->referenceCount);
	EXPECT_EQ(1, kept.referenceCount);
	EXPECT_EQ((std::vector<Texture*>{shared, &kept}), first->textures);

	first->unload();
	delete first;
	EXPECT_FALSE(sharedDestroyed);
	EXPECT_EQ(1, shared->referenceCount);
	EXPECT_EQ(0, kept.referenceCount);

	// Released the way a transform releases its resources.
	second->incrementReferenceCount();
	EXPECT_TRUE(second->decrementAndDelete());
	EXPECT_TRUE(sharedDestroyed);
	EXPECT_FALSE(keptDestroyed);
}

// A mesh whose vertex array vanished behind its back leaves its GL objects alone (their ids may name other
// objects by now) but still gives its texture counts back.
TEST_F(MeshInterfaceTest, destroyingWithStaleObjectsWarnsAndStillGivesTexturesBack) {
	bool destroyed = false;
	WatchedTexture texture(false, &destroyed);
	QuadMesh* mesh = MeshFactory::getSquareMesh(1);
	mesh->pushTexture(&texture);
	glDeleteVertexArrays(1, &mesh->vaoId);
	const GLuint vbo = mesh->vboId;
	const GLuint ibo = mesh->iboId;

	LogCapture log;
	delete mesh;
	EXPECT_EQ(std::vector<std::string>{"Mesh VAO is invalid"}, log.warnings());
	EXPECT_TRUE(glIsBuffer(vbo));
	EXPECT_TRUE(glIsBuffer(ibo));
	EXPECT_EQ(0, texture.referenceCount);
	glDeleteBuffers(1, &vbo);
	glDeleteBuffers(1, &ibo);
}

// Removing a texture gives its count back and closes the gap; an index past the end changes nothing.
TEST_F(MeshInterfaceTest, removeTextureAtReleasesAndShiftsOrThrows) {
	bool destroyed[3] = {false, false, false};
	WatchedTexture a(false, &destroyed[0]);
	WatchedTexture b(false, &destroyed[1]);
	WatchedTexture* c = new WatchedTexture(true, &destroyed[2]);
	QuadMesh* mesh = new QuadMesh();
	mesh->pushTexture(&a);
	mesh->pushTexture(&b);
	mesh->pushTexture(c);

	mesh->removeTextureAt(0);
	EXPECT_EQ((std::vector<Texture*>{&b, c}), mesh->textures);
	EXPECT_EQ(0, a.referenceCount);
	EXPECT_EQ(1, b.referenceCount);

	EXPECT_THROW(mesh->removeTextureAt(2), std::out_of_range);
	EXPECT_EQ((std::vector<Texture*>{&b, c}), mesh->textures);
	EXPECT_EQ(1, b.referenceCount);
	EXPECT_EQ(1, c->referenceCount);

	mesh->removeTextureAt(1);
	EXPECT_TRUE(destroyed[2]);
	EXPECT_EQ(std::vector<Texture*>{&b}, mesh->textures);
	delete mesh;
}

// Loading and unloading a mesh loads and unloads its textures with it.
TEST_F(MeshInterfaceTest, loadAndUnloadCarryTheTextures) {
	writeOnePixelPng();
	Texture texture("pixel.png", false, false, false);
	QuadMesh* mesh = new QuadMesh();
	mesh->pushTexture(&texture);
	EXPECT_FALSE(texture.loaded);

	mesh->unload();
	mesh->load();
	EXPECT_TRUE(texture.loaded);
	EXPECT_TRUE(glIsTexture(texture.textureId));

	mesh->unload();
	EXPECT_FALSE(texture.loaded);
	EXPECT_EQ(0u, texture.textureId);
	delete mesh;
}

// Normal and UV writes past the last vertex throw before touching anything, the dirty flag included.
TEST_F(MeshInterfaceTest, normalAndUVWritesPastTheEndThrowAndChangeNothing) {
	const std::vector<std::pair<const char*, std::function<void(MeshInterface*, unsigned int)>>> writes = {
		{"setNormal", [](MeshInterface* m, unsigned int i) { m->setNormal(i, 1, 2, 3); }},
		{"setUV", [](MeshInterface* m, unsigned int i) { m->setUV(i, 1, 2); }},
	};
	for(const auto& write : writes) {
		SCOPED_TRACE(write.first);
		QuadMesh* mesh = MeshFactory::getSquareMesh(1);
		mesh->clean();
		ASSERT_FALSE(mesh->dirty);
		const std::vector<Vertex> before = mesh->vertices;
		EXPECT_THROW(write.second(mesh, 4), std::out_of_range);
		EXPECT_FALSE(mesh->dirty);
		EXPECT_EQ(0, std::memcmp(before.data(), mesh->vertices.data(), before.size() * sizeof(Vertex)));

		write.second(mesh, 3);
		EXPECT_TRUE(mesh->dirty);
		delete mesh;
	}
}

// The box spans every vertex; an empty mesh keeps the start values.
TEST_F(MeshInterfaceTest, boundingBoxSpansEveryVertex) {
	struct Case {
		const char* name;
		std::vector<Vertex> vertices;
		float x, y, z, width, height, depth;
	};
	const std::vector<Case> cases = {
		{"empty", {}, 99999, 99999, 99999, -199998, -199998, -199998},
		{"one vertex", {Vertex(1, -2, 3)}, 1, -2, 3, 0, 0, 0},
		{"several", {Vertex(1, 5, -1), Vertex(-3, 2, 4), Vertex(0, -6, 0.5f)}, -3, -6, -1, 4, 11, 5},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TriMesh mesh(false);
		for(const Vertex& v : c.vertices) {
			mesh.pushVert(v);
		}
		const tessary::Box box = mesh.calcBoundingBox();
		EXPECT_FLOAT_EQ(c.x, box.x);
		EXPECT_FLOAT_EQ(c.y, box.y);
		EXPECT_FLOAT_EQ(c.z, box.z);
		EXPECT_FLOAT_EQ(c.width, box.width);
		EXPECT_FLOAT_EQ(c.height, box.height);
		EXPECT_FLOAT_EQ(c.depth, box.depth);
	}
}

// Each attribute the shader has is pointed at the mesh's vertex buffer with its offset and stride 48, inside
// the mesh's vertex array; the caller's bindings survive. An absent attribute (-1) touches no GL state.
TEST_F(MeshInterfaceTest, configuresEachLocatedAttributeAndRestoresBindings) {
	Shader* shader = makeShader("fragColor + vec4(fragNormal, 0.0) + vec4(fragUV, 0.0, 0.0)");
	QuadMesh* mesh = new QuadMesh();
	GLuint callerVao = 0;
	GLuint callerBuffer = 0;
	glGenVertexArrays(1, &callerVao);
	glGenBuffers(1, &callerBuffer);
	glBindVertexArray(callerVao);
	glBindBuffer(GL_ARRAY_BUFFER, callerBuffer);

	mesh->configureDefaultVertexAttributes(shader);
	EXPECT_EQ(callerVao, boundName(GL_VERTEX_ARRAY_BINDING));
	EXPECT_EQ(callerBuffer, boundName(GL_ARRAY_BUFFER_BINDING));

	struct Expected {
		const char* name;
		int location;
		GLint components;
		uintptr_t offset;
	};
	const Expected expected[] = {
		{"aVertexPosition", shader->aVertexPositionLocation, 3, 0},
		{"aVertexColor", shader->aVertexColorLocation, 4, 12},
		{"aVertexNormals", shader->aVertexNormalsLocation, 3, 28},
		{"aVertexUVs", shader->aVertexUVsLocation, 2, 40},
	};
	glBindVertexArray(mesh->vaoId);
	for(const Expected& e : expected) {
		SCOPED_TRACE(e.name);
		ASSERT_NE(-1, e.location);
		const GLuint location = static_cast<GLuint>(e.location);
		GLint value = -1;
		glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
		EXPECT_EQ(GL_TRUE, value);
		glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
		EXPECT_EQ(e.components, value);
		glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
		EXPECT_EQ(48, value);
		glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &value);
		EXPECT_EQ(GL_FLOAT, value);
		glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &value);
		EXPECT_EQ(GL_FALSE, value);
		glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
		EXPECT_EQ(static_cast<GLint>(mesh->vboId), value);
		void* pointer = nullptr;
		glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
		EXPECT_EQ(e.offset, reinterpret_cast<uintptr_t>(pointer));
	}
	glBindVertexArray(callerVao);

	while(glGetError() != GL_NO_ERROR) {
	}
	tessary::configureVertexAttribute(-1, 3, 0, mesh->vaoId, mesh->vboId, 48);
	EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
	EXPECT_EQ(callerVao, boundName(GL_VERTEX_ARRAY_BINDING));
	EXPECT_EQ(callerBuffer, boundName(GL_ARRAY_BUFFER_BINDING));

	glBindVertexArray(0);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	glDeleteVertexArrays(1, &callerVao);
	glDeleteBuffers(1, &callerBuffer);
	delete mesh;
}

// Indices may address any vertex, not only the first n (an OBJ shape's indices reach into the whole file's
// positions): a mesh drawing just its second quad shows it.
TEST_F(MeshInterfaceTest, drawsIndicesBeyondTheIndexCount) {
	Shader* shader = makeShader("fragColor");
	QuadMesh* mesh = twoColourQuads();
	mesh->indices = {4, 5, 6, 7};
	mesh->dirty = true;
	Image expected = black();
	fillRect(expected, 4, 2, 6, 6, BLUE);
	EXPECT_EQ(expected, draw(mesh, shader));
	delete mesh;
}
