// Mesh bodies in a real GL context and a real Bullet world: colliders sized from a mesh whose bounds are not
// centred, the mesh drawn where its own coordinates put it once the body is realigned (vertices through the
// cumulative matrix, and pixels read back), the one shared Entity part, and destruction before and after
// the world.

#include "physics/BulletMeshEntity.h"

#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "render/ShaderComponentTint.h"
#include "render/TriMesh.h"
#include "support/MeshDrawFixture.h"
#include "support/RecordingNode.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <type_traits>
#include <vector>

namespace {

// Both paths to Entity must lead to the same (virtual) base, or this conversion would not compile.
static_assert(std::is_convertible<BulletMeshEntity*, Entity*>::value, "one Entity part");

glm::vec3 toGlm(const btVector3& v) {
	return glm::vec3(v.x(), v.y(), v.z());
}

void expectNear(glm::vec3 actual, glm::vec3 expected) {
	EXPECT_NEAR(actual.x, expected.x, 1e-5f);
	EXPECT_NEAR(actual.y, expected.y, 1e-5f);
	EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class BulletMeshEntityTest : public MeshDrawFixture {
protected:
	void TearDown() override {
		delete world;
		world = nullptr;
		delete shader;
		shader = nullptr;
		MeshDrawFixture::TearDown();
	}

	// Vertices spanning (-1, 0, -2) to (3, 2, 2), not in order of size: bounds not centred on the origin.
	static TriMesh* makeOffCentreMesh() {
		auto* mesh = new TriMesh(true);
		for(const glm::vec3& p : offCentre()) {
			mesh->pushVert(Vertex(p.x, p.y, p.z));
		}
		return mesh;
	}
	static std::vector<glm::vec3> offCentre() { return {{0, 2, 1}, {-1, 0, -2}, {3, 1, 2}, {1, 1, 0}}; }

	// A black quad over the top-right quarter of the clip square (0..1 in x and y, z = 0).
	static QuadMesh* makeQuarterQuad() {
		auto* mesh = new QuadMesh();
		const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
		for(const auto& c : corners) {
			mesh->pushVert(Vertex(c[0], c[1], 0, 0, 0, 0, 1, 0, 0, 1, 0, 0));
		}
		return mesh;
	}

	// Draws black meshes red through the model-view-projection uniforms.
	ComponentShaderBase* redShader() {
		if(shader == nullptr) {
			shader = new ComponentShaderBase(false);
			shader->addComponent(new ShaderComponentMVP(shader));
			shader->addComponent(new ShaderComponentTexture(shader, -1));
			shader->addComponent(new ShaderComponentTint(shader, 1, 0, 0));
			shader->compileShader();
		}
		return shader;
	}

	BulletWorld* world = new BulletWorld(0, -9.8f, 0); // deleted at tear-down, after the test's entities
	ComponentShaderBase* shader = nullptr;             // made by redShader, deleted at tear-down
	Step step;
};

} // namespace

// Box and sphere around off-centre bounds: the mesh transform moves by minus the box centre, the body
// starts at the centre, and after one update every vertex is back where the mesh had it.
TEST_F(BulletMeshEntityTest, collidersCentreTheBodyOnTheBounds) {
	struct Case {
		const char* name;
		bool sphere;
	};
	for(const Case& c : {Case{"box", false}, Case{"sphere", true}}) {
		SCOPED_TRACE(c.name);
		BulletMeshEntity entity(world, makeOffCentreMesh(), nullptr);
		if(c.sphere) {
			entity.setColliderAsSphere();
			auto* sphere = dynamic_cast<btSphereShape*>(entity.shape);
			ASSERT_NE(sphere, nullptr);
			EXPECT_FLOAT_EQ(sphere->getRadius(), 2.0f);
		} else {
			entity.setColliderAsBoundingBox();
			auto* box = dynamic_cast<btBoxShape*>(entity.shape);
			ASSERT_NE(box, nullptr);
			expectNear(toGlm(box->getHalfExtentsWithMargin()), {2, 1, 2});
		}
		expectNear(entity.meshTransform->translationVector, {-1, -1, 0});
		EXPECT_EQ(toGlm(entity.internalPos), glm::vec3(1, 1, 0));

		entity.createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));
		EXPECT_EQ(toGlm(entity.body->getWorldTransform().getOrigin()), glm::vec3(1, 1, 0));
		entity.update(&step);
		for(const glm::vec3& p : offCentre()) {
			expectNear(glm::vec3(entity.meshTransform->getCumulativeModelMatrix() * glm::vec4(p, 1)), p);
		}

		// Moved by ten, even while asleep: every vertex follows.
		entity.body->setActivationState(ISLAND_SLEEPING);
		entity.translatePhysical(0, 10, 0, true);
		entity.update(&step);
		for(const glm::vec3& p : offCentre()) {
			expectNear(glm::vec3(entity.meshTransform->getCumulativeModelMatrix() * glm::vec4(p, 1)),
				p + glm::vec3(0, 10, 0));
		}
	}
}

// There is one Entity part: the mesh hangs in the same child transform that realign moves.
TEST_F(BulletMeshEntityTest, meshAndBodyShareOneChildTransform) {
	auto* entity = new BulletMeshEntity(world, makeOffCentreMesh(), nullptr);
	MeshEntity& asMesh = *entity;
	NodeBulletBody& asBody = *entity;
	Entity& viaMesh = asMesh;
	Entity& viaBody = asBody;
	EXPECT_EQ(&viaMesh, &viaBody);
	ASSERT_EQ(entity->meshTransform->parents.size(), 1u);
	EXPECT_EQ(entity->meshTransform->parents[0], entity->childTransform);
	EXPECT_EQ(entity->world, world);
	EXPECT_EQ(entity->body, nullptr);
	EXPECT_EQ(entity->shape, nullptr);

	// Deleting through either base runs the whole destructor chain (the sanitizer run checks for leaks).
	delete static_cast<NodePhysicsBody*>(entity);
}

// The child transform is updated at every update, with or without a body and whatever the body's state.
TEST_F(BulletMeshEntityTest, updateAlwaysReachesTheChildTransform) {
	BulletMeshEntity entity(world, makeOffCentreMesh(), nullptr);
	auto* recorder = new RecordingNode();
	entity.childTransform->addChild(recorder, false);
	entity.update(&step);
	EXPECT_EQ(recorder->updates, 1);

	entity.setColliderAsBoundingBox();
	entity.createRigidBody(0.0f, 0, 0);
	entity.update(&step);
	entity.body->setActivationState(ISLAND_SLEEPING);
	entity.update(&step);
	EXPECT_EQ(recorder->updates, 3);
}

// Drawn through its own shader: where the mesh lies in its own coordinates, then where the body moved it.
TEST_F(BulletMeshEntityTest, drawsWhereTheBodyIs) {
	BulletMeshEntity entity(world, makeQuarterQuad(), redShader());
	entity.setColliderAsBoundingBox();
	entity.createRigidBody(0.0f, short(0xFFFF), short(0xFFFF));
	entity.update(&step);
	RenderOptions options;

	Image expected = black();
	fillRect(expected, SIZE / 2, SIZE / 2, SIZE, SIZE, rgba(255, 0, 0));
	EXPECT_EQ(render(&entity, options), expected);

	entity.translatePhysical(-1, -1, 0, true);
	entity.update(&step);
	expected = black();
	fillRect(expected, 0, 0, SIZE / 2, SIZE / 2, rgba(255, 0, 0));
	EXPECT_EQ(render(&entity, options), expected);
}

// A falling mesh body carries its mesh down with it in a stepped world.
TEST_F(BulletMeshEntityTest, fallingBodyCarriesItsMesh) {
	BulletMeshEntity entity(world, makeOffCentreMesh(), nullptr);
	entity.setColliderAsSphere();
	entity.createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));
	step.deltaTime = 1.0 / 60.0;
	for(int i = 0; i < 30; ++i) {
		world->update(&step);
		entity.update(&step);
	}
	const float y = entity.body->getWorldTransform().getOrigin().y();
	// Started at 1 and fell for half a second (about 1.27 units).
	EXPECT_LT(y, 0.0f);
	// The lowest vertex sits as far below the body's centre as it did below the bounds' centre.
	glm::vec3 lowest = glm::vec3(entity.meshTransform->getCumulativeModelMatrix() * glm::vec4(-1, 0, -2, 1));
	EXPECT_NEAR(lowest.y, y - 1.0f, 1e-4f);
}

// Destroyed before its world: its body leaves the world and the mesh count it held goes back. Of the
// shader it gives back one of the two counts it took: this pins that count rule, which leaves a surplus
// count for the entity's owner to give back (anOwnerThatGivesBackTheSurplus... shows the owner's balance).
TEST_F(BulletMeshEntityTest, destroyedBeforeItsWorld) {
	ComponentShaderBase* red = redShader();
	TriMesh* mesh = makeOffCentreMesh();
	mesh->incrementReferenceCount(); // the test's own hold
	const int shaderBefore = red->referenceCount;
	auto* kept = new BulletMeshEntity(world, makeOffCentreMesh(), nullptr);
	kept->setColliderAsSphere();
	kept->createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));

	auto* entity = new BulletMeshEntity(world, mesh, red);
	entity->setColliderAsBoundingBox();
	entity->createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));
	ASSERT_EQ(world->world->getNumCollisionObjects(), 2);
	EXPECT_EQ(mesh->referenceCount, 2);

	delete entity;
	EXPECT_EQ(world->world->getNumCollisionObjects(), 1);
	EXPECT_EQ(world->world->getCollisionObjectArray()[0], kept->body);
	EXPECT_EQ(mesh->referenceCount, 1);
	EXPECT_EQ(red->referenceCount, shaderBefore + 1); // the surplus, left to the owner
	delete kept;
	EXPECT_EQ(world->world->getNumCollisionObjects(), 0);
	EXPECT_TRUE(mesh->decrementAndDelete());
}

// The balance the game relies on: an owner that holds one count of an auto-release shader and gives back
// each entity's surplus count right after making it is left with only its own count once the entities are
// gone, and giving that back frees the shader.
TEST_F(BulletMeshEntityTest, anOwnerThatGivesBackTheSurplusFreesTheSharedShaderLast) {
	auto* shared = new ComponentShaderBase(true);
	shared->addComponent(new ShaderComponentMVP(shared));
	shared->addComponent(new ShaderComponentTexture(shared, -1));
	shared->compileShader();
	shared->incrementReferenceCount(); // the owner's own count
	std::vector<BulletMeshEntity*> entities;
	for(int i = 0; i < 3; ++i) {
		entities.push_back(new BulletMeshEntity(world, makeOffCentreMesh(), shared));
		EXPECT_FALSE(shared->decrementAndDelete()); // the surplus
	}
	EXPECT_EQ(shared->referenceCount, 1 + 3);
	for(BulletMeshEntity* entity : entities) {
		delete entity;
	}
	EXPECT_EQ(shared->referenceCount, 1);
	EXPECT_TRUE(shared->decrementAndDelete());
}

// Destroyed after its world, its world pointer cleared as owners must: the world freed body and motion
// state, the entity frees only its shape (the sanitizer run shows neither leak nor double free).
TEST_F(BulletMeshEntityTest, destroyedAfterItsWorld) {
	auto* entity = new BulletMeshEntity(world, makeOffCentreMesh(), nullptr);
	entity->setColliderAsBoundingBox();
	entity->createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));
	delete world;
	world = nullptr;
	entity->world = nullptr;
	delete entity;
}
