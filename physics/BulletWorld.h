#pragma once

// The physics world: one Bullet discrete dynamics world with the collision configuration, dispatcher,
// broadphase and solver it runs on, stepped by its holder once per engine step. Owns those five parts and,
// at its destruction, every constraint, collision object and motion state still in the world (never shapes).

#include "core/NodeUpdatable.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

class BulletWorld : public NodeUpdatable {
public:
	// All five are made by the constructor, never replaced, and deleted by the destructor in reverse order.
	btDefaultCollisionConfiguration* collisionConfiguration; // memory pools and collision algorithm factories
	btCollisionDispatcher* dispatcher;                       // narrow phase over the configuration
	btDbvtBroadphase* broadphase;                            // dynamic bounding-volume tree
	btSequentialImpulseConstraintSolver* solver;             // sequential-impulse constraint solver
	btDiscreteDynamicsWorld* world;                          // the simulation the bodies live in

	// Gravity in units per second squared.
	BulletWorld(float gravityX, float gravityY, float gravityZ);
	// Removes and deletes what is still in the world (constraints, then objects with their motion states,
	// last first), then the five parts. Collision shapes are left to their owners. Every BulletDebugDrawer
	// made for this world forgets it, and the one attached is detached.
	~BulletWorld() override;

	// Several owners of one set of Bullet objects would delete them twice.
	BulletWorld(const BulletWorld&) = delete;
	BulletWorld& operator=(const BulletWorld&) = delete;

	// Advances the simulation by the step's delta time with at most one internal 1/60 s sub-step: a longer
	// delta does not catch up, a shorter one only interpolates the motion states.
	void update(Step* step) override;
};
