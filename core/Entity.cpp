/*
 * Forwards each drawing, update, loading and tree call of the entity to its child transform,
 * skipping the forward whenever that pointer is null, and rendering it only while the entity is
 * visible.
 */
#include "core/Entity.h"

#include "core/Transform.h"

Entity::Entity() : childTransform(new Transform()) {}

Entity::~Entity() {
	if(ownsChildTransform && childTransform != nullptr) {
		delete childTransform;
		childTransform = nullptr;
		ownsChildTransform = false;
	}
}

void Entity::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if(visible && childTransform != nullptr) {
		childTransform->render(matrixStack, renderOptions);
	}
}

void Entity::update(Step* step) {
	if(childTransform != nullptr) {
		childTransform->update(step);
	}
}

void Entity::load() {
	if(childTransform != nullptr) {
		childTransform->load();
	}
	NodeLoadable::load();
}

void Entity::unload() {
	if(childTransform != nullptr) {
		childTransform->unload();
	}
	NodeLoadable::unload();
}

void Entity::addParent(Transform* parent) {
	parents.push_back(parent);
	// The entity's own cumulative matrix and its transform's are both marked dirty, because the
	// new parent changes where each of them sits.
	makeCumulativeModelMatrixDirty();
	if(childTransform != nullptr) {
		childTransform->addParent(parent);
	}
}

void Entity::removeParent(Transform* parent) {
	NodeChild::removeParent(parent);
	if(childTransform != nullptr) {
		childTransform->removeParent(parent);
	}
}

void Entity::makeCumulativeModelMatrixDirty() {
	cumulativeModelMatrixDirty = true;
	if(childTransform != nullptr) {
		childTransform->makeCumulativeModelMatrixDirty();
	}
}

void Entity::printHierarchy(unsigned int depth, bool last, std::vector<unsigned int>& openLevels) {
	// The entity is printed as not last so that the transform printed after it at the same depth
	// closes the branch instead.
	NodeChild::printHierarchy(depth, false, openLevels);
	if(childTransform != nullptr) {
		childTransform->printHierarchy(depth, last, openLevels);
	}
}
