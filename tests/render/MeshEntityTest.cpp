// Mesh entities and planes in a real GL context: the counts held on shader and mesh, the rules of
// setShader, which shader the mesh draws with (read back as pixels) and what the render options hold
// afterwards, reloading after an unload, and the plane's shifted vertex table.

#include "render/MeshEntity.h"

#include "core/Transform.h"
#include "render/ComponentShaderBase.h"
#include "render/Plane.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "render/ShaderComponentTint.h"
#include "support/DrawSupport.h"
#include "support/MeshDrawFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A component shader that reports its deletion into a flag the test owns.
class ReportingShader : public ComponentShaderBase {
public:
	ReportingShader(bool autoRelease, bool* deleted) : ComponentShaderBase(autoRelease), deleted(deleted) {}
	~ReportingShader() override { *deleted = true; }
	bool* deleted; // not owned
};

class MeshEntityTest : public MeshDrawFixture {
protected:
	void TearDown() override {
		for(ComponentShaderBase* shader : componentShaders) {
			delete shader;
		}
		componentShaders.clear();
		MeshDrawFixture::TearDown();
	}

	// [MVP, Texture, Tint(r, g, b)], compiled but not loaded; deleted at tear-down. Two of these differ only
	// in uniform values, so a mesh configured for one has the right attributes for the other.
	ComponentShaderBase* makeTintShader(float r, float g, float b) {
		auto* shader = new ComponentShaderBase(false);
		shader->addComponent(new ShaderComponentMVP(shader));
		shader->addComponent(new ShaderComponentTexture(shader, -1));
		shader->addComponent(new ShaderComponentTint(shader, r, g, b));
		shader->compileShader();
		componentShaders.push_back(shader);
		return shader;
	}

	// A black quad over the whole clip square, not configured for any shader. Auto-released, uncounted.
	static QuadMesh* makeBlackQuad() {
		auto* mesh = new QuadMesh();
		const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
		for(const auto& c : corners) {
			mesh->pushVert(Vertex(c[0], c[1], 0, 0, 0, 0, 1, 0, 0, 1, 0, 0));
		}
		return mesh;
	}

	static Image filled(uint32_t colour) { return Image(SIZE * SIZE, colour); }

	std::vector<ComponentShaderBase*> componentShaders;
};

} // namespace

// The constructor counts a shader twice and the mesh once; the destructor gives back one shader count and
// the tree gives back the mesh's, so a mesh with another holder survives.
TEST_F(MeshEntityTest, CountsOnShaderAndMesh) {
	ComponentShaderBase* shader = makeTintShader(0, 0, 0);
	QuadMesh* mesh = makeBlackQuad();
	mesh->incrementReferenceCount(); // the test's own hold keeps the mesh alive to be inspected
	const int shaderBefore = shader->referenceCount;

	auto* entity = new MeshEntity(mesh, shader);
	EXPECT_EQ(shader->referenceCount, shaderBefore + 2);
	EXPECT_EQ(mesh->referenceCount, 2);
	EXPECT_EQ(entity->shader, shader);
	EXPECT_EQ(entity->mesh, mesh);
	EXPECT_TRUE(shader->loaded);
	ASSERT_NE(entity->meshTransform, nullptr);
	EXPECT_TRUE(entity->childTransform->hasChild(entity->meshTransform));
	EXPECT_TRUE(entity->meshTransform->hasChild(mesh));

	delete entity;
	EXPECT_EQ(shader->referenceCount, shaderBefore + 1);
	EXPECT_EQ(mesh->referenceCount, 1);

	// Without a shader only the mesh is counted.
	entity = new MeshEntity(mesh, nullptr);
	EXPECT_EQ(entity->shader, nullptr);
	EXPECT_EQ(mesh->referenceCount, 2);
	delete entity;
	EXPECT_EQ(mesh->referenceCount, 1);
	EXPECT_EQ(shader->referenceCount, shaderBefore + 1);

	EXPECT_TRUE(mesh->decrementAndDelete());
}

// A shader that is not compiled (a file shader, or a component shader after an unload) is refused with the
// exact text, and nothing changes.
TEST_F(MeshEntityTest, SetShaderRefusesAnUncompiledShader) {
	ComponentShaderBase* current = makeTintShader(0, 0, 0);
	ComponentShaderBase* unloaded = makeTintShader(0, 0, 0);
	unloaded->load();
	unloaded->unload();
	Shader* fileShader = makeShader("vec4(1)");
	MeshEntity entity(makeBlackQuad(), current);
	const int currentCount = current->referenceCount;

	for(Shader* refused : {fileShader, static_cast<Shader*>(unloaded)}) {
		ASSERT_FALSE(refused->isCompiled);
		try {
			entity.setShader(refused, true);
			ADD_FAILURE() << "no exception";
		} catch(const std::runtime_error& error) {
			EXPECT_EQ(std::string(error.what()), "shader not compiled; cannot setShader");
		}
		EXPECT_EQ(entity.shader, current);
		EXPECT_EQ(current->referenceCount, currentCount);
		EXPECT_EQ(refused->referenceCount, 0);
	}
}

// The same shader again changes no count; a different one releases the old one (deleting an auto-released
// shader at its last count) and counts the new one; null drops the shader by a plain decrement, so an
// auto-released shader at its last count survives.
TEST_F(MeshEntityTest, SetShaderCounts) {
	bool firstDeleted = false;
	bool secondDeleted = false;
	auto* first = new ReportingShader(true, &firstDeleted);
	auto* second = new ReportingShader(true, &secondDeleted);
	for(ReportingShader* shader : {first, second}) {
		shader->addComponent(new ShaderComponentMVP(shader));
		shader->compileShader();
	}
	MeshEntity entity(makeBlackQuad(), nullptr);

	entity.setShader(first, false);
	EXPECT_EQ(first->referenceCount, 1);
	entity.setShader(first, false);
	EXPECT_EQ(first->referenceCount, 1);
	EXPECT_EQ(entity.shader, first);

	entity.setShader(second, false);
	EXPECT_TRUE(firstDeleted);
	EXPECT_EQ(entity.shader, second);
	EXPECT_EQ(second->referenceCount, 1);

	entity.setShader(nullptr, false);
	EXPECT_EQ(entity.shader, nullptr);
	ASSERT_FALSE(secondDeleted);
	EXPECT_EQ(second->referenceCount, 0);
	delete second;
}

// Whatever shader the entity carries, an override in the options is what the mesh draws with; afterwards
// the options hold their earlier shader again.
TEST_F(MeshEntityTest, OverrideShaderWinsAndOptionsShaderIsRestored) {
	ComponentShaderBase* red = makeTintShader(1, 0, 0);
	ComponentShaderBase* blue = makeTintShader(0, 0, 1);
	blue->load();
	MeshEntity entity(makeBlackQuad(), red);
	ASSERT_EQ(red->aVertexPositionLocation, blue->aVertexPositionLocation);
	Shader earlier(false);

	struct Case {
		Shader* overrideShader;
		uint32_t expected;
	};
	const Case cases[] = {
		{nullptr, rgba(255, 0, 0)},
		{blue, rgba(0, 0, 255)},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.overrideShader == nullptr ? "own shader" : "override");
		RenderOptions options;
		options.shader = &earlier;
		options.overrideShader = c.overrideShader;
		EXPECT_EQ(render(&entity, options), filled(c.expected));
		EXPECT_EQ(options.shader, &earlier);
		EXPECT_EQ(options.overrideShader, c.overrideShader);
	}
}

// An invisible entity neither draws nor touches the options.
TEST_F(MeshEntityTest, InvisibleEntityChangesNothing) {
	ComponentShaderBase* red = makeTintShader(1, 0, 0);
	MeshEntity entity(makeBlackQuad(), red);
	entity.setVisible(false);
	Shader earlier(false);
	RenderOptions options;
	options.shader = &earlier;
	options.lastVao = 77;
	options.lastProgram = 88;

	EXPECT_EQ(render(&entity, options), black());
	EXPECT_EQ(options.shader, &earlier);
	EXPECT_EQ(options.lastVao, 77u);
	EXPECT_EQ(options.lastProgram, 88u);
}

// A textured plane with its origin at its bottom-left corner, given its shader the way UI backgrounds get
// theirs, lands where its entity's transform puts it.
TEST_F(MeshEntityTest, TexturedPlaneDrawsWhereItsTransformPutsIt) {
	auto* shader = new ComponentShaderBase(false);
	componentShaders.push_back(shader);
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1));
	shader->compileShader();
	const uint32_t green = rgba(0, 255, 0);

	struct Case {
		float dx, dy;    // translation of the entity's child transform, clip units
		int x0, y0;      // bottom-left pixel of the expected 4 x 4 square
	};
	const Case cases[] = {
		{0, 0, 4, 4},   // the plane spans 0..1: the top-right quarter
		{-1, -1, 0, 0}, // moved to the bottom-left quarter
		{-1, 0, 0, 4},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
		Plane plane(glm::vec3(-0.5f, -0.5f, 0), 1);
		plane.mesh->pushTexture(DrawSupport::makeTexture("green.png", {0, 255, 0, 255}));
		plane.mesh->magFilter = GL_NEAREST;
		plane.mesh->minFilter = GL_NEAREST;
		plane.setShader(shader, true);
		EXPECT_TRUE(plane.loaded);
		plane.childTransform->translate(c.dx, c.dy, 0, false);

		RenderOptions options;
		Image expected = black();
		fillRect(expected, c.x0, c.y0, c.x0 + 4, c.y0 + 4, green);
		EXPECT_EQ(render(&plane, options), expected);
	}
}

// Unloading frees the shader's program and the mesh's GL objects; loading the entity again rebuilds both
// and points the new vertex array at the shader, so it draws as before.
TEST_F(MeshEntityTest, LoadsAgainAfterAnUnload) {
	ComponentShaderBase* red = makeTintShader(1, 0, 0);
	MeshEntity entity(makeBlackQuad(), red);
	entity.load();
	RenderOptions options;
	ASSERT_EQ(render(&entity, options), filled(rgba(255, 0, 0)));

	entity.unload();
	EXPECT_FALSE(entity.loaded);
	EXPECT_EQ(red->programId, -1);
	EXPECT_EQ(entity.mesh->vaoId, 0u);

	entity.load();
	EXPECT_TRUE(entity.loaded);
	EXPECT_NE(red->programId, -1);
	EXPECT_EQ(render(&entity, options), filled(rgba(255, 0, 0)));
}

// The plane's vertices are the stock square's, shifted so that the given point is the origin; texture
// coordinates and indices stay those of the stock square, and the shift is marked for upload.
TEST_F(MeshEntityTest, PlaneVerticesAreShiftedToTheGivenOrigin) {
	struct Case {
		glm::vec3 center;
		float size;
		float expected[4][3];
	};
	const Case cases[] = {
		{glm::vec3(-0.5f, -0.5f, 0), 1, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}},
		{glm::vec3(0, 0, 0), 2, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}},
		{glm::vec3(1, -2, 3), 4, {{-3, 4, -3}, {1, 4, -3}, {1, 0, -3}, {-3, 0, -3}}},
	};
	const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.size);
		Plane plane(c.center, c.size);
		EXPECT_EQ(plane.getTypeName(), "Plane");
		EXPECT_EQ(plane.shader, nullptr);
		EXPECT_TRUE(plane.mesh->dirty);
		EXPECT_EQ(plane.mesh->indices, (std::vector<uint32_t>{0, 1, 2, 3}));
		ASSERT_EQ(plane.mesh->vertices.size(), 4u);
		for(int i = 0; i < 4; ++i) {
			const Vertex& v = plane.mesh->vertices[static_cast<size_t>(i)];
			EXPECT_FLOAT_EQ(v.x, c.expected[i][0]) << "vertex " << i;
			EXPECT_FLOAT_EQ(v.y, c.expected[i][1]) << "vertex " << i;
			EXPECT_FLOAT_EQ(v.z, c.expected[i][2]) << "vertex " << i;
			EXPECT_FLOAT_EQ(v.u, uvs[i][0]) << "vertex " << i;
			EXPECT_FLOAT_EQ(v.v, uvs[i][1]) << "vertex " << i;
		}
	}
}
