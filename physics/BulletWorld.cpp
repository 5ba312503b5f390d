#include "physics/BulletWorld.h"

#include "core/Step.h"
#include "physics/BulletDebugDrawer.h"

#include <btBulletDynamicsCommon.h>

namespace {
constexpr int maxSubSteps = 1;
constexpr float fixedTimeStep = 1.0f / 60.0f; // seconds
} // namespace

BulletWorld::BulletWorld(float gravityX, float gravityY, float gravityZ)
	// Bullet's default construction info: internal pools of 4096 manifolds and algorithms, EPA solver on.
	: collisionConfiguration(new btDefaultCollisionConfiguration(btDefaultCollisionConstructionInfo())),
	  dispatcher(new btCollisionDispatcher(collisionConfiguration)),
	  broadphase(new btDbvtBroadphase(nullptr)),
	  solver(new btSequentialImpulseConstraintSolver()),
	  world(new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration)) {
	world->setGravity(btVector3(gravityX, gravityY, gravityZ));
}

BulletWorld::~BulletWorld() {
	// No drawer made for this world may ask it to draw itself once it is gone, attached or not.
	BulletDebugDrawer::forgetWorld(world);
	world->setDebugDrawer(nullptr);
	for(int i = world->getNumConstraints() - 1; i >= 0; --i) {
		btTypedConstraint* constraint = world->getConstraint(i);
		world->removeConstraint(constraint);
		delete constraint;
	}
	for(int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
		btCollisionObject* object = world->getCollisionObjectArray()[i];
		btRigidBody* body = btRigidBody::upcast(object);
		if(body != nullptr && body->getMotionState() != nullptr) {
			delete body->getMotionState();
			body->setMotionState(nullptr);
		}
		world->removeCollisionObject(object);
		delete object;
	}
	delete world;
	delete solver;
	delete broadphase;
	delete dispatcher;
	delete collisionConfiguration;
}

void BulletWorld::update(Step* step) {
	world->stepSimulation(static_cast<btScalar>(step->deltaTime), maxSubSteps, fixedTimeStep);
}
