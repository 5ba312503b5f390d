#pragma once

// The general scene object: updated, drawn, loaded and placed in the tree, with everything it shows kept
// in its own child transform. It forwards all of that to the child transform, which carries the same
// parents as the entity (it is not the entity's child in the tree). Owns the child transform.

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeUpdatable.h"

#include <vector>

class Transform;

class Entity : public virtual NodeUpdatable,
               public virtual NodeRenderable,
               public virtual NodeLoadable,
               public virtual NodeChild {
public:
	Transform* childTransform;      // holds what the entity shows; deleted by the destructor while owned
	bool ownsChildTransform = true; // the destructor deletes childTransform only while set

	Entity();
	~Entity() override;
	Entity(const Entity&) = delete;
	Entity& operator=(const Entity&) = delete;

	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void update(Step* step) override;
	void load() override;
	void unload() override;

	void addParent(Transform* parent) override;
	void removeParent(Transform* parent) override;
	void makeCumulativeModelMatrixDirty() override;
	void printHierarchy(unsigned int depth, bool last, std::vector<unsigned int>& openLevels) override;
};
