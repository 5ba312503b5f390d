/*
 * Keeps a child's list of parent transforms and answers questions about the tree above it. The
 * ancestor test recurses through every parent, while depth and world position climb through first
 * parents only. Adding a parent marks the node dirty so that its cached world matrix is rebuilt.
 */
#include "core/NodeChild.h"

#include "core/Log.h"
#include "core/Transform.h"

#include <algorithm>
#include <iostream>
#include <typeinfo>

bool NodeChild::hasAncestor(Transform* transform) {
	// A null transform is never an ancestor, even of a node that has no parents.
	if(transform == nullptr) {
		return false;
	}
	for(Transform* parent : parents) {
		if(parent == transform || parent->hasAncestor(transform)) {
			return true;
		}
	}
	return false;
}

void NodeChild::addParent(Transform* parent) {
	parents.push_back(parent);
	makeCumulativeModelMatrixDirty();
}

void NodeChild::removeParent(Transform* parent) {
	// The search runs from the back so that the most recent occurrence is removed;
	// std::next(found).base() is the forward iterator at that same element.
	auto found = std::find(parents.rbegin(), parents.rend(), parent);
	if(found != parents.rend()) {
		parents.erase(std::next(found).base());
	}
}

Transform* NodeChild::firstParent() {
	if(parents.empty()) {
		Log::warn("The list of parents was empty - Return nullptr");
		return nullptr;
	}
	return parents.front();
}

void NodeChild::makeCumulativeModelMatrixDirty() {
	cumulativeModelMatrixDirty = true;
}

glm::vec3 NodeChild::getWorldPosition(unsigned int parentIndex) {
	if(parentIndex >= parents.size()) {
		return glm::vec3(0.0f);
	}
	// Climb past unmoved transforms: the nearest translated one names the frame origin.
	Transform* x = parents[parentIndex];
	glm::vec3 t = x->translationVector;
	// Example: the parent P is untranslated, P's parent Q sits at (1, 2, 3) and Q's parent R is a
	// root. The loop stops at Q, c is R, and R has no parent, so the result is (1, 2, 3)
	// unchanged.
	while(!x->parents.empty() && t == glm::vec3(0.0f)) {
		x = x->parents.front();
		t = x->translationVector;
	}
	Transform* c = x->parents.empty() ? x : x->parents.front();
	glm::vec3 result = t;
	if(!c->parents.empty()) {
		// Only the matrix above c is applied, not c's own model.
		result = glm::vec3(c->parents.front()->getCumulativeModelMatrix() * glm::vec4(t, 1.0f));
	}
	worldPosition = result;
	return result;
}

void NodeChild::printHierarchy(unsigned int depth, bool last, std::vector<unsigned int>& openLevels) {
	std::string line;
	for(unsigned int i = 1; i < depth; ++i) {
		bool open = std::find(openLevels.begin(), openLevels.end(), i) != openLevels.end();
		line += open ? "\xB3 " : "  ";
	}
	if(depth >= 1) {
		line += last ? '\xC0' : '\xC3';
		line += '\xC4';
	}
	// The complete object's address, whichever mixin this node is reached through.
	std::cout << line << typeid(*this).name() << " " << dynamic_cast<const void*>(this) << std::endl;
}

unsigned int NodeChild::calculateDepth(unsigned int parentIndex) {
	if(parentIndex >= parents.size()) {
		return 0;
	}
	unsigned int depth = 1;
	// Each transform on the chain is counted: P under Q under a root R gives 3.
	for(Transform* x = parents[parentIndex]; !x->parents.empty(); x = x->parents.front()) {
		++depth;
	}
	return depth;
}
