// The physics world with real Bullet objects: how many internal 1/60 s steps each update runs, free fall
// and a collision against expected figures, and what the destructor removes and deletes, in which order.

#include "physics/BulletWorld.h"

#include "core/Step.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the internal steps Bullet runs.
void countTick(btDynamicsWorld* world, btScalar) {
	++*static_cast<int*>(world->getWorldUserInfo());
}

Step stepOf(double deltaTime) {
	Step step;
	step.deltaTime = deltaTime;
	return step;
}

// A dynamic or static body whose motion state is a plain default one; the world or the test deletes it.
btRigidBody* makeBody(btCollisionShape* shape, float mass, const btVector3& position) {
	btTransform start;
	start.setIdentity();
	start.setOrigin(position);
	btVector3 inertia(0, 0, 0);
	if(mass != 0.0f) {
		shape->calculateLocalInertia(mass, inertia);
	}
	return new btRigidBody(mass, new btDefaultMotionState(start), shape, inertia);
}

// Bullet objects that write their own destruction into a shared log, with the number of collision
// objects the world still held at that moment.
struct DestructionLog {
	btDiscreteDynamicsWorld* world = nullptr;
	std::vector<std::string> entries;
	void add(const std::string& what) {
		entries.push_back(what + " (" + std::to_string(world->getNumCollisionObjects()) + " in world)");
	}
};

class LoggedMotionState : public btDefaultMotionState {
public:
	LoggedMotionState(DestructionLog* log, std::string name, const btTransform& start)
		: btDefaultMotionState(start), log(log), name(std::move(name)) {}
	~LoggedMotionState() override { log->add("motion state " + name); }
	DestructionLog* log; // not owned
	std::string name;
};

class LoggedBody : public btRigidBody {
public:
	LoggedBody(DestructionLog* log, std::string name, float mass, btMotionState* state, btCollisionShape* shape)
		: btRigidBody(mass, state, shape, btVector3(1, 1, 1)), log(log), name(std::move(name)) {}
	~LoggedBody() override { log->add("body " + name); }
	DestructionLog* log; // not owned
	std::string name;
};

class LoggedConstraint : public btPoint2PointConstraint {
public:
	LoggedConstraint(DestructionLog* log, btRigidBody& a, btRigidBody& b)
		: btPoint2PointConstraint(a, b, btVector3(0, 1, 0), btVector3(0, -1, 0)), log(log) {}
	~LoggedConstraint() override { log->add("constraint"); }
	DestructionLog* log; // not owned
};

class CountedShape : public btSphereShape {
public:
	explicit CountedShape(int* destroyed) : btSphereShape(1.0f), destroyed(destroyed) {}
	~CountedShape() override { ++*destroyed; }
	int* destroyed; // not owned
};

} // namespace

TEST(BulletWorldTest, buildsItsPartsWithTheGravity) {
	BulletWorld world(0, -9.8f, 0);
	ASSERT_NE(world.world, nullptr);
	EXPECT_EQ(world.world->getDispatcher(), world.dispatcher);
	EXPECT_EQ(world.world->getBroadphase(), world.broadphase);
	EXPECT_EQ(world.world->getConstraintSolver(), world.solver);
	EXPECT_EQ(world.dispatcher->getCollisionConfiguration(), world.collisionConfiguration);
	EXPECT_EQ(world.world->getGravity(), btVector3(0, -9.8f, 0));
	EXPECT_EQ(world.world->getNumCollisionObjects(), 0);
}

// Each update runs at most one internal step of 1/60 s: a longer delta does not catch up, and deltas
// shorter than a step add up until one is due.
TEST(BulletWorldTest, runsAtMostOneInternalStepPerUpdate) {
	struct Case {
		const char* name;
		std::vector<double> deltas; // seconds, one update each
		std::vector<int> ticks;     // internal steps expected after each update, counted from the start
	};
	const Case cases[] = {
		{"zero", {0.0}, {0}},
		{"one sixtieth", {1.0 / 60.0}, {1}},
		{"one thirtieth", {1.0 / 30.0}, {1}},
		{"quarter second", {0.25}, {1}},
		{"two hundredths", {0.01, 0.01}, {0, 1}},
		{"sixty at one thirtieth", std::vector<double>(60, 1.0 / 30.0), {}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BulletWorld world(0, -9.8f, 0);
		int ticks = 0;
		world.world->setInternalTickCallback(countTick, &ticks);
		for(size_t i = 0; i < c.deltas.size(); ++i) {
			Step step = stepOf(c.deltas[i]);
			world.update(&step);
			if(i < c.ticks.size()) {
				EXPECT_EQ(ticks, c.ticks[i]) << "after update " << i;
			}
		}
		if(c.ticks.empty()) {
			// Physics runs at half speed instead of catching up.
			EXPECT_EQ(ticks, 60);
		}
	}
}

// A free body falls at 9.8 units/s^2: after 60 steps of 1/60 s its speed is 9.8, and with Bullet's
// semi-implicit integration (speed first, then position) it has dropped 9.8 * (1/60)^2 * (1 + 2 + ... + 60).
TEST(BulletWorldTest, freeFallOverOneSecond) {
	BulletWorld world(0, -9.8f, 0);
	btSphereShape shape(0.5f);
	btRigidBody* body = makeBody(&shape, 3.0f, btVector3(0, 100, 0));
	world.world->addRigidBody(body);

	Step step = stepOf(1.0 / 60.0);
	for(int i = 0; i < 60; ++i) {
		world.update(&step);
	}
	const double expectedDrop = 9.8 / 3600.0 * (60.0 * 61.0 / 2.0); // 4.9817
	EXPECT_NEAR(body->getLinearVelocity().y(), -9.8, 1e-3);
	EXPECT_NEAR(body->getWorldTransform().getOrigin().y(), 100.0 - expectedDrop, 1e-3);
	EXPECT_EQ(body->getLinearVelocity().x(), 0.0f);
	EXPECT_EQ(body->getLinearVelocity().z(), 0.0f);
	// The world deletes the body and its motion state; the shape is the test's.
}

// A falling box meets a static box of mass 0 and comes to rest on its top face.
TEST(BulletWorldTest, fallingBoxStopsOnStaticBox) {
	BulletWorld world(0, -9.8f, 0);
	btBoxShape ground(btVector3(5, 1, 5));
	btBoxShape crate(btVector3(0.5f, 0.5f, 0.5f));
	btRigidBody* floor = makeBody(&ground, 0.0f, btVector3(0, 0, 0));
	btRigidBody* box = makeBody(&crate, 1.0f, btVector3(0, 4, 0));
	world.world->addRigidBody(floor);
	world.world->addRigidBody(box);

	Step step = stepOf(1.0 / 60.0);
	for(int i = 0; i < 180; ++i) {
		world.update(&step);
	}
	// Top of the floor at 1, half height of the box 0.5.
	EXPECT_NEAR(box->getWorldTransform().getOrigin().y(), 1.5, 0.05);
	EXPECT_NEAR(box->getLinearVelocity().length(), 0.0, 0.05);
	EXPECT_EQ(floor->getWorldTransform().getOrigin(), btVector3(0, 0, 0));
}

// Constraints go first; then the objects, last first, each motion state before its body and each body
// after it has left the world. Shapes are left alone.
TEST(BulletWorldTest, destructorRemovesAndDeletesInOrder) {
	DestructionLog log;
	int shapesDestroyed = 0;
	auto shapeA = std::make_unique<CountedShape>(&shapesDestroyed);
	auto shapeB = std::make_unique<CountedShape>(&shapesDestroyed);
	{
		BulletWorld world(0, -9.8f, 0);
		log.world = world.world;
		btTransform start;
		start.setIdentity();
		auto* a = new LoggedBody(&log, "A", 1.0f, new LoggedMotionState(&log, "A", start), shapeA.get());
		auto* b = new LoggedBody(&log, "B", 1.0f, new LoggedMotionState(&log, "B", start), shapeB.get());
		world.world->addRigidBody(a);
		world.world->addRigidBody(b);
		world.world->addConstraint(new LoggedConstraint(&log, *a, *b));
		// A bare collision object has no motion state and is deleted all the same.
		auto* bare = new btCollisionObject();
		bare->setCollisionShape(shapeA.get());
		world.world->addCollisionObject(bare);
		ASSERT_EQ(world.world->getNumConstraints(), 1);
		ASSERT_EQ(world.world->getNumCollisionObjects(), 3);
	}
	const std::vector<std::string> expected = {
		"constraint (3 in world)",
		"motion state B (2 in world)",
		"body B (1 in world)",
		"motion state A (1 in world)",
		"body A (0 in world)",
	};
	EXPECT_EQ(log.entries, expected);
	EXPECT_EQ(shapesDestroyed, 0);
}

// An empty world takes only its own parts with it (the sanitizer run would report a leak or double free).
TEST(BulletWorldTest, emptyWorldDestroysCleanly) {
	for(int i = 0; i < 3; ++i) {
		BulletWorld world(0, 0, 0);
		Step step = stepOf(1.0 / 60.0);
		world.update(&step);
	}
}
