#pragma once

// A mesh entity placed by a rigid body: both a MeshEntity and a NodeBulletBody over one shared Entity, so
// there is one child transform, which realign moves and turns. Colliders are sized from the mesh's bounding
// box, and the mesh transform is shifted so that the mesh is drawn where it lies in its own coordinates.
// Owns what a MeshEntity and a NodeBulletBody own.

#include "physics/NodeBulletBody.h"
#include "render/MeshEntity.h"

class BulletMeshEntity : public NodeBulletBody, public MeshEntity {
public:
	// No shape and no body yet: set a collider, then createRigidBody.
	BulletMeshEntity(BulletWorld* world, MeshInterface* mesh, Shader* shader);

	// Call one collider setter once, before createRigidBody: a second call would shift the mesh again and
	// overwrite the shape pointer (whose shape the caller must then delete).
	// A box around the mesh's bounds: the body's centre is the box's centre (internalPos, in the mesh's
	// coordinates) and the mesh transform is moved by its negative.
	void setColliderAsBoundingBox();
	// A sphere whose radius is half the largest extent of the mesh's bounds, centred as the box would be.
	void setColliderAsSphere();

	// The realign rule of NodeBulletBody, then the child transform's update, in every case.
	void update(Step* step) override;

private:
	// Shifts the mesh transform so that the centre of the mesh's bounds sits at the entity's origin and
	// returns the half extents of those bounds (model units).
	btVector3 centreOnBounds();
};
