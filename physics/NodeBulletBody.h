#pragma once

// A physics-driven entity backed by one Bullet rigid body in a BulletWorld. Builds the body from a collision
// shape, moves and turns it, and copies its world transform into the child transform, applying per-axis
// speed limits. Owns its shape, its body and the body's motion state.

#include "physics/NodePhysicsBody.h"

#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>

class BulletWorld;
class MeshInterface;
class btCollisionShape;
class btRigidBody;

class NodeBulletBody : public virtual NodePhysicsBody {
public:
	// World units: where createRigidBody puts the new body; the collider setters of mesh bodies set it and
	// every realign overwrites it with the body's position.
	btVector3 internalPos;
	// Not owned. Must outlive the body; an owner that deletes the world first (which frees the body and its
	// motion state) clears this before deleting the node, so that only the shape is freed then.
	BulletWorld* world;
	// Made by createRigidBody; its user pointer is this node. Removed from the world and deleted, with its
	// motion state, by the destructor.
	btRigidBody* body = nullptr;
	// Made by a collider setter (or set directly by the owner); deleted by the destructor.
	btCollisionShape* shape = nullptr;
	// Units per second: limit of the body's linear speed per axis, applied at each realign; -1 means none.
	glm::vec3 maxVelocity{-1.0f, -1.0f, -1.0f};

	explicit NodeBulletBody(BulletWorld* world);
	// Takes the body out of the world (when there are both), deletes motion state, body and shape.
	~NodeBulletBody() override;

	// The shape becomes a new convex hull of every vertex position of the mesh, in vertex order. A previous
	// shape is not touched: the caller deletes it first.
	void setColliderAsMesh(MeshInterface* mesh);

	// Makes the body at internalPos without rotation and adds it to the world with the group and mask (0xFFFF
	// and 0xFFFF collide with everything, 0 and 0 with nothing). Mass 0 makes a static body; so does a concave
	// shape, whose inertia stays zero. Needs a shape, a world and no body yet; does nothing otherwise.
	virtual void createRigidBody(float mass, short collisionGroup, short collisionMask);
	// Sets the rotation of the body's world transform to angleDegrees about the axis (normalised here); with
	// relative, the new turn is applied after the current rotation. The zero axis is no turn (relative keeps
	// the rotation, absolute sets none). The position stays; the motion state is not touched and the body is
	// not woken. Only asks for a realign when there is no body.
	virtual void rotatePhysical(float angleDegrees, float axisX, float axisY, float axisZ, bool relative);

	// Moves the origin of the body's world transform (relative adds). The motion state is not touched and the
	// body is not woken. Only asks for a realign when there is no body.
	void translatePhysical(float x, float y, float z, bool relative) override;
	// Copies the body's world transform into the child transform and applies the speed limits to the body's
	// velocity, then clears the request. Without a body nothing happens (the request stays for the body to come).
	void realign() override;
	// Realigns when there is a body that is awake (neither sleeping nor simulation-disabled) or a realign was
	// asked for. Does not update the child transform.
	void update(Step* step) override;

protected:
	// The realign rule shared by every body kind's update.
	void realignIfDue();
	// Takes the body out of the world and deletes it with its motion state; the shape stays.
	void deleteBody();
};
