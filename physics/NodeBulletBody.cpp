#include "physics/NodeBulletBody.h"

#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/MeshInterface.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {
constexpr float degreesToRadians = 0.017453292f;
// Bullet's concave shape types (triangle meshes, static plane, ...) lie between these two markers; such
// shapes have no inertia of their own.
bool isConcave(const btCollisionShape* shape) {
	int type = shape->getShapeType();
	return type > CONCAVE_SHAPES_START_HERE && type < CONCAVE_SHAPES_END_HERE;
}
} // namespace

NodeBulletBody::NodeBulletBody(BulletWorld* bodyWorld) : internalPos(0, 0, 0), world(bodyWorld) {}

NodeBulletBody::~NodeBulletBody() {
	deleteBody();
	delete shape;
	world = nullptr;
	shape = nullptr;
}

void NodeBulletBody::deleteBody() {
	if(body == nullptr) {
		return;
	}
	// Without the world the body went with it (a world deletes the bodies still in it): only forget it.
	if(world != nullptr) {
		world->world->removeRigidBody(body);
		delete body->getMotionState();
		delete body;
	}
	body = nullptr;
}

void NodeBulletBody::setColliderAsMesh(MeshInterface* mesh) {
	auto* hull = new btConvexHullShape(nullptr, 0);
	for(const Vertex& vertex : mesh->vertices) {
		hull->addPoint(btVector3(vertex.x, vertex.y, vertex.z), true);
	}
	shape = hull;
}

void NodeBulletBody::createRigidBody(float mass, short collisionGroup, short collisionMask) {
	// Without a world there is nowhere to put the body: as without a shape, nothing is made.
	if(shape == nullptr || world == nullptr || body != nullptr) {
		return;
	}
	btTransform start;
	start.setIdentity();
	start.setOrigin(internalPos);
	auto* motionState = new btDefaultMotionState(start);
	btVector3 inertia(0, 0, 0);
	if(mass != 0.0f && !isConcave(shape)) {
		shape->calculateLocalInertia(mass, inertia);
	}
	body = new btRigidBody(mass, motionState, shape, inertia);
	world->world->addRigidBody(body, collisionGroup, collisionMask);
	body->setUserPointer(this);
}

void NodeBulletBody::translatePhysical(float x, float y, float z, bool relative) {
	if(body != nullptr) {
		btTransform& transform = body->getWorldTransform();
		btVector3 position(x, y, z);
		transform.setOrigin(relative ? transform.getOrigin() + position : position);
	}
	needsRealign = true;
}

void NodeBulletBody::rotatePhysical(float angleDegrees, float axisX, float axisY, float axisZ, bool relative) {
	if(body != nullptr) {
		const btVector3 axis(axisX, axisY, axisZ);
		// The zero axis has no direction to turn about (normalising it gives NaN): it is no turn.
		const btQuaternion turn = axis.length2() > 0
			? btQuaternion(axis.normalized(), angleDegrees * degreesToRadians)
			: btQuaternion::getIdentity();
		btTransform& transform = body->getWorldTransform();
		transform.setRotation(relative ? turn * transform.getRotation() : turn);
	}
	needsRealign = true;
}

void NodeBulletBody::realign() {
	if(body == nullptr) {
		return;
	}
	const btTransform& transform = body->getWorldTransform();
	btQuaternion rotation = transform.getRotation();
	internalPos = transform.getOrigin();
	childTransform->translate(internalPos.x(), internalPos.y(), internalPos.z(), false);

	btVector3 velocity = body->getLinearVelocity();
	for(int axis = 0; axis < 3; ++axis) {
		float limit = maxVelocity[axis];
		// Any negative limit means none; only -1 is ever set.
		if(limit >= 0.0f && std::fabs(velocity[axis]) > limit) {
			velocity[axis] = std::copysign(limit, velocity[axis]);
		}
	}
	body->setLinearVelocity(velocity);

	childTransform->setOrientation(glm::quat(rotation.w(), rotation.x(), rotation.y(), rotation.z()));
	needsRealign = false;
}

void NodeBulletBody::update(Step*) {
	realignIfDue();
}

void NodeBulletBody::realignIfDue() {
	if(body == nullptr) {
		return;
	}
	int state = body->getActivationState();
	if((state != ISLAND_SLEEPING && state != DISABLE_SIMULATION) || needsRealign) {
		realign();
	}
}
