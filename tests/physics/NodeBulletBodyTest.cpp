// Rigid-body nodes in a real Bullet world: creating the body, moving and turning it, the rule that decides
// when the node copies the body's placement, the speed limits, collision groups seen by a ray test, a
// convex hull made from a mesh, and what the destructor takes out of the world and frees.

#include "physics/NodeBulletBody.h"

#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/TriMesh.h"
#include "support/EngineFixture.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class CountedShape : public btSphereShape {
public:
	CountedShape(float radius, int* destroyed) : btSphereShape(radius), destroyed(destroyed) {}
	~CountedShape() override { ++*destroyed; }
	int* destroyed; // not owned
};

glm::vec3 toGlm(const btVector3& v) {
	return glm::vec3(v.x(), v.y(), v.z());
}

// Where the child transform's rotation sends a direction.
glm::vec3 turned(NodeBulletBody& node, glm::vec3 direction) {
	return glm::vec3(node.childTransform->getModelMatrix() * glm::vec4(direction, 0.0f));
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class NodeBulletBodyTest : public ::testing::Test {
protected:
	// A node in the world with a unit box shape, its body not created yet.
	std::unique_ptr<NodeBulletBody> makeNode() {
		auto node = std::make_unique<NodeBulletBody>(&world);
		node->shape = new btBoxShape(btVector3(1, 1, 1));
		return node;
	}

	// A node with a body of mass 1 at pos that every group sees.
	std::unique_ptr<NodeBulletBody> makeBody(btVector3 pos) {
		auto node = makeNode();
		node->internalPos = pos;
		node->createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));
		return node;
	}

	// Declared first so that it outlives the nodes each test makes.
	BulletWorld world{0, -9.8f, 0};
	Step step;
};

} // namespace

// The body starts at internalPos without rotation, knows its node, and is in the world; the first update
// copies its placement into the child transform.
TEST_F(NodeBulletBodyTest, createRigidBodyPlacesTheBodyAndFirstUpdateCopiesIt) {
	auto node = makeNode();
	EXPECT_TRUE(node->needsRealign);
	expectNear(node->maxVelocity, glm::vec3(-1, -1, -1));
	node->internalPos = btVector3(1, 1, 0);
	node->createRigidBody(2.0f, short(0xFFFF), short(0xFFFF));

	ASSERT_NE(node->body, nullptr);
	EXPECT_EQ(node->body->getUserPointer(), node.get());
	EXPECT_EQ(node->body->getCollisionShape(), node->shape);
	EXPECT_EQ(node->body->getWorldTransform().getOrigin(), btVector3(1, 1, 0));
	EXPECT_EQ(node->body->getWorldTransform().getRotation(), btQuaternion(0, 0, 0, 1));
	EXPECT_FLOAT_EQ(node->body->getInvMass(), 0.5f);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 1);
	EXPECT_EQ(world.world->getCollisionObjectArray()[0], node->body);

	node->update(&step);
	expectNear(node->childTransform->translationVector, glm::vec3(1, 1, 0));
	EXPECT_FALSE(node->needsRealign);
	EXPECT_FALSE(node->childTransform->isIdentity);
}

// Inertia comes from the shape only for a moving body with a convex shape.
TEST_F(NodeBulletBodyTest, inertiaByMassAndShape) {
	struct Case {
		const char* name;
		btCollisionShape* shape;
		float mass;
		bool zeroInertia;
	};
	btBoxShape box(btVector3(1, 2, 3));
	btStaticPlaneShape plane(btVector3(0, 1, 0), 0);
	const Case cases[] = {
		{"static box", &box, 0.0f, true},
		{"moving box", &box, 2.0f, false},
		{"plane of mass 5", &plane, 5.0f, true},
		{"plane of mass 0", &plane, 0.0f, true},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		NodeBulletBody node(&world);
		node.shape = c.shape;
		node.createRigidBody(c.mass, 0, 0);
		btVector3 inertia = node.body->getLocalInertia();
		if(c.zeroInertia) {
			EXPECT_EQ(inertia, btVector3(0, 0, 0));
		} else {
			// A solid box of mass m and half extents (a, b, c): m/3 (b^2 + c^2) about x, and so on.
			EXPECT_NEAR(inertia.x(), 2.0f / 3.0f * (4 + 9), 1e-3);
			EXPECT_NEAR(inertia.y(), 2.0f / 3.0f * (1 + 9), 1e-3);
			EXPECT_NEAR(inertia.z(), 2.0f / 3.0f * (1 + 4), 1e-3);
		}
		node.shape = nullptr; // the test's shapes
	}
}

// Moving a sleeping body changes its world transform only (not the motion state, not its sleep), and the
// next update copies the move once.
TEST_F(NodeBulletBodyTest, translatePhysicalMovesASleepingBodyAndIsCopiedOnce) {
	auto node = makeBody(btVector3(1, 1, 0));
	node->update(&step);
	node->body->setActivationState(ISLAND_SLEEPING);

	node->translatePhysical(0, 10, 0, true);
	EXPECT_TRUE(node->needsRealign);
	EXPECT_EQ(node->body->getWorldTransform().getOrigin(), btVector3(1, 11, 0));
	btTransform drawn;
	node->body->getMotionState()->getWorldTransform(drawn);
	EXPECT_EQ(drawn.getOrigin(), btVector3(1, 1, 0));
	EXPECT_EQ(node->body->getActivationState(), ISLAND_SLEEPING);

	node->update(&step);
	expectNear(node->childTransform->translationVector, glm::vec3(1, 11, 0));
	EXPECT_EQ(toGlm(node->internalPos), glm::vec3(1, 11, 0));

	// Moved behind the node's back while asleep: not copied.
	node->body->getWorldTransform().setOrigin(btVector3(7, 7, 7));
	node->update(&step);
	expectNear(node->childTransform->translationVector, glm::vec3(1, 11, 0));

	node->translatePhysical(-3, 2, 5, false);
	EXPECT_EQ(node->body->getWorldTransform().getOrigin(), btVector3(-3, 2, 5));
	node->update(&step);
	expectNear(node->childTransform->translationVector, glm::vec3(-3, 2, 5));
}

// Without a request, the update copies the body's placement only when the body is neither asleep nor
// taken out of the simulation.
TEST_F(NodeBulletBodyTest, updateCopiesByActivationState) {
	struct Case {
		int state;
		bool copied;
	};
	const Case cases[] = {
		{ACTIVE_TAG, true},
		{ISLAND_SLEEPING, false},
		{WANTS_DEACTIVATION, true},
		{DISABLE_DEACTIVATION, true},
		{DISABLE_SIMULATION, false},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.state);
		auto node = makeBody(btVector3(0, 0, 0));
		node->update(&step);
		node->body->forceActivationState(c.state);
		// Two moves and two updates: a body that is copied is copied every time.
		for(float x : {4.0f, 9.0f}) {
			node->body->getWorldTransform().setOrigin(btVector3(x, 0, 0));
			node->update(&step);
			EXPECT_EQ(node->childTransform->translationVector.x, c.copied ? x : 0.0f);
		}
	}
}

// Each realign cuts the body's speed to the limit of each axis, keeping its sign; -1 is no limit.
TEST_F(NodeBulletBodyTest, speedLimitAtRealign) {
	struct Case {
		glm::vec3 limit;
		btVector3 velocity;
		btVector3 expected;
	};
	const Case cases[] = {
		{{10, 10, 0}, {-13, 4, 2}, {-10, 4, 0}},
		{{-1, -1, -1}, {-13, 4, 2}, {-13, 4, 2}},
		{{5, -1, 3}, {5, -100, -3.5f}, {5, -100, -3}},
		{{0, 0, 0}, {1, -1, 0}, {0, 0, 0}},
		{{2, 2, 2}, {0, 0, 0}, {0, 0, 0}},
	};
	for(const Case& c : cases) {
		auto node = makeBody(btVector3(0, 0, 0));
		node->maxVelocity = c.limit;
		node->body->setLinearVelocity(c.velocity);
		node->realign();
		EXPECT_EQ(node->body->getLinearVelocity(), c.expected)
			<< "limit (" << c.limit.x << ", " << c.limit.y << ", " << c.limit.z << ")";
	}
}

// The limit holds against a body that a stepped world keeps accelerating.
TEST_F(NodeBulletBodyTest, speedLimitHoldsWhileFalling) {
	auto node = makeBody(btVector3(0, 100, 0));
	node->maxVelocity = glm::vec3(-1, 2, -1);
	step.deltaTime = 1.0 / 60.0;
	for(int i = 0; i < 60; ++i) {
		world.update(&step);
		node->update(&step);
		EXPECT_GE(node->body->getLinearVelocity().y(), -2.0f);
	}
	// 9.8/60 is gained in each step after the cut.
	EXPECT_NEAR(node->body->getWorldTransform().getOrigin().y(), 100.0f - 60.0f * 2.0f / 60.0f, 0.2f);
}

// A relative turn is applied after the current rotation; the axis is normalised.
TEST_F(NodeBulletBodyTest, rotatePhysicalOrderAndAxis) {
	auto node = makeBody(btVector3(2, 3, 4));
	node->update(&step);
	node->body->setActivationState(ISLAND_SLEEPING);

	node->rotatePhysical(90, 0, 0, 2, false);
	EXPECT_TRUE(node->needsRealign);
	node->update(&step);
	expectNear(turned(*node, {1, 0, 0}), {0, 1, 0});

	// Then 90 degrees about x: x went to y under the first turn, and y goes to z under the second.
	node->rotatePhysical(90, 3, 0, 0, true);
	node->update(&step);
	expectNear(turned(*node, {1, 0, 0}), {0, 0, 1});
	// z is left alone by the first turn and goes to -y under the second.
	expectNear(turned(*node, {0, 0, 1}), {0, -1, 0});
	// The origin stays.
	EXPECT_EQ(node->body->getWorldTransform().getOrigin(), btVector3(2, 3, 4));
	expectNear(node->childTransform->translationVector, {2, 3, 4});

	// Absolute: the earlier rotation is replaced.
	node->rotatePhysical(180, 0, 1, 0, false);
	node->update(&step);
	expectNear(turned(*node, {1, 0, 0}), {-1, 0, 0});
	expectNear(turned(*node, {0, 1, 0}), {0, 1, 0});
}

// A body in group 0 with mask 0 is invisible to a ray; one in every group is hit.
TEST_F(NodeBulletBodyTest, rayTestSeesBodiesByGroupAndMask) {
	struct Case {
		short group;
		short mask;
		bool hit;
	};
	const Case cases[] = {{0, 0, false}, {short(0xFFFF), short(0xFFFF), true}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.group);
		auto node = makeNode();
		node->createRigidBody(0.0f, c.group, c.mask);
		btVector3 from(0, 0, -10), to(0, 0, 10);
		btCollisionWorld::ClosestRayResultCallback result(from, to);
		world.world->rayTest(from, to, result);
		EXPECT_EQ(result.hasHit(), c.hit);
		if(c.hit) {
			EXPECT_EQ(result.m_collisionObject->getUserPointer(), node.get());
		}
	}
}

// Without a body the operations only keep or set the request; without a shape no body is made.
TEST_F(NodeBulletBodyTest, operationsWithoutBody) {
	NodeBulletBody node(&world);
	node.createRigidBody(1.0f, 1, 1);
	EXPECT_EQ(node.body, nullptr);
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);

	node.realign();
	EXPECT_TRUE(node.needsRealign);
	node.needsRealign = false;
	node.translatePhysical(1, 2, 3, false);
	EXPECT_TRUE(node.needsRealign);
	node.needsRealign = false;
	node.rotatePhysical(90, 0, 1, 0, false);
	EXPECT_TRUE(node.needsRealign);
	node.update(&step);
	EXPECT_TRUE(node.childTransform->isIdentity);
}

// createRigidBody makes no body without a world to put it in, nor a second body over the first.
TEST_F(NodeBulletBodyTest, createRigidBodyNeedsAWorldAndNoBodyYet) {
	struct Case {
		const char* name;
		bool hasWorld;
		bool bodyBefore;
	};
	for(const Case& c : {Case{"no world", false, false}, Case{"a body already", true, true}}) {
		SCOPED_TRACE(c.name);
		NodeBulletBody node(c.hasWorld ? &world : nullptr);
		node.shape = new btBoxShape(btVector3(1, 1, 1));
		if(c.bodyBefore) {
			node.createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));
		}
		btRigidBody* before = node.body;
		node.createRigidBody(2.0f, short(0xFFFF), short(0xFFFF));
		EXPECT_EQ(node.body, before);
		EXPECT_EQ(world.world->getNumCollisionObjects(), c.bodyBefore ? 1 : 0);
	}
}

// A turn about the zero axis is no turn: a relative one keeps the body's rotation, an absolute one sets
// none; the node still copies the (finite) rotation at its next update.
TEST_F(NodeBulletBodyTest, rotatePhysicalAboutTheZeroAxisIsNoTurn) {
	struct Case {
		bool relative;
		glm::vec3 xTurnedTo; // where the final rotation sends (1, 0, 0)
	};
	for(const Case& c : {Case{true, {0, 0, -1}}, Case{false, {1, 0, 0}}}) {
		SCOPED_TRACE(c.relative);
		auto node = makeBody(btVector3(0, 0, 0));
		node->rotatePhysical(90, 0, 1, 0, false);
		node->update(&step);
		node->rotatePhysical(45, 0, 0, 0, c.relative);
		EXPECT_TRUE(node->needsRealign);
		const btQuaternion rotation = node->body->getWorldTransform().getRotation();
		for(int i = 0; i < 4; ++i) {
			EXPECT_TRUE(std::isfinite(rotation[i])) << i;
		}
		node->update(&step);
		expectNear(turned(*node, {1, 0, 0}), c.xTurnedTo);
	}
}

// A node takes its body out of the world and frees body, motion state and shape.
TEST_F(NodeBulletBodyTest, destructorLeavesTheWorld) {
	int shapesDestroyed = 0;
	auto kept = makeBody(btVector3(0, 0, 0));
	auto* node = new NodeBulletBody(&world);
	node->shape = new CountedShape(1.0f, &shapesDestroyed);
	node->createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));
	ASSERT_EQ(world.world->getNumCollisionObjects(), 2);

	delete node;
	EXPECT_EQ(world.world->getNumCollisionObjects(), 1);
	EXPECT_EQ(world.world->getCollisionObjectArray()[0], kept->body);
	EXPECT_EQ(shapesDestroyed, 1);
	// The world still steps with what is left.
	step.deltaTime = 1.0 / 60.0;
	world.update(&step);
}

// When the world goes first it frees the body and motion state; the node, its world pointer cleared,
// then frees only its shape.
TEST(NodeBulletBodyLifetimeTest, worldDestroyedFirst) {
	int shapesDestroyed = 0;
	auto* world = new BulletWorld(0, -9.8f, 0);
	auto* node = new NodeBulletBody(world);
	node->shape = new CountedShape(1.0f, &shapesDestroyed);
	node->createRigidBody(1.0f, short(0xFFFF), short(0xFFFF));

	delete world;
	EXPECT_EQ(shapesDestroyed, 0);
	node->world = nullptr;
	delete node;
	EXPECT_EQ(shapesDestroyed, 1);
}

namespace {
class NodeBulletBodyMeshTest : public EngineFixture {};
} // namespace

// The hull holds every vertex of the mesh, in vertex order.
TEST_F(NodeBulletBodyMeshTest, colliderAsMeshIsAHullOfTheVertices) {
	BulletWorld world(0, -9.8f, 0);
	auto* mesh = new TriMesh(false);
	const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 1}, {1, 1, -4}, {0, 0, 0}};
	for(const glm::vec3& p : points) {
		mesh->pushVert(Vertex(p.x, p.y, p.z));
	}
	NodeBulletBody node(&world);
	node.setColliderAsMesh(mesh);
	auto* hull = dynamic_cast<btConvexHullShape*>(node.shape);
	ASSERT_NE(hull, nullptr);
	ASSERT_EQ(hull->getNumPoints(), int(points.size()));
	for(size_t i = 0; i < points.size(); ++i) {
		EXPECT_EQ(toGlm(hull->getUnscaledPoints()[i]), points[i]) << i;
	}
	// The cached bounds were recomputed with the points: they enclose all of them, within the margins
	// Bullet adds around a hull.
	btVector3 min, max;
	btTransform identity;
	identity.setIdentity();
	hull->getAabb(identity, min, max);
	const glm::vec3 slack(2.0f * hull->getMargin() + 1e-4f);
	const glm::vec3 low = toGlm(min), high = toGlm(max);
	for(int axis = 0; axis < 3; ++axis) {
		EXPECT_LE(low[axis], glm::vec3(0, 0, -4)[axis]);
		EXPECT_GE(low[axis], glm::vec3(0, 0, -4)[axis] - slack[axis]);
		EXPECT_GE(high[axis], glm::vec3(2, 3, 1)[axis]);
		EXPECT_LE(high[axis], glm::vec3(2, 3, 1)[axis] + slack[axis]);
	}
	delete mesh;
}
