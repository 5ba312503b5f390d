/*
 * Sizes a box or sphere collider from the mesh's bounding box, first shifting the mesh so those
 * bounds are centred on the entity's origin; the shape is only stored here, ready for the rigid
 * body to be created.
 */
#include "physics/BulletMeshEntity.h"

#include "core/Transform.h"
#include "render/Box.h"
#include "render/MeshInterface.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

BulletMeshEntity::BulletMeshEntity(BulletWorld* bodyWorld, MeshInterface* entityMesh, Shader* entityShader)
	: Entity(), NodePhysicsBody(), NodeBulletBody(bodyWorld), MeshEntity(entityMesh, entityShader) {}

btVector3 BulletMeshEntity::centreOnBounds() {
	tessary::Box bounds = mesh->calcBoundingBox();
	btVector3 half(bounds.width * 0.5f, bounds.height * 0.5f, bounds.depth * 0.5f);
	btVector3 centre(bounds.x + half.x(), bounds.y + half.y(), bounds.z + half.z());
	// With bounds x from -1 and width 4, half is 2 and centre 1, so the mesh moves by -1 and spans
	// -2 to 2.
	meshTransform->translate(-centre.x(), -centre.y(), -centre.z(), true);
	internalPos = centre;
	return half;
}

void BulletMeshEntity::setColliderAsBoundingBox() {
	btVector3 half = centreOnBounds();
	shape = new btBoxShape(half);
}

void BulletMeshEntity::setColliderAsSphere() {
	btVector3 half = centreOnBounds();
	shape = new btSphereShape(std::max({half.x(), half.y(), half.z()}));
}

void BulletMeshEntity::update(Step* step) {
	realignIfDue();
	Entity::update(step);
}
