#pragma once

// Mixin for anything that hangs under a Transform: the transforms that hold it, the flag that says its
// cached world matrix must be rebuilt, and questions about its place in the tree. Upward questions follow
// first parents; the ancestor test searches every parent. Owns nothing: the parents own the node.

#include "core/Node.h"

#include <glm/glm.hpp>

#include <vector>

class Transform;

class NodeChild : public virtual Node {
public:
	std::vector<Transform*> parents;        // holders, in adoption order; not owned (a holder may appear twice)
	bool cumulativeModelMatrixDirty = true; // the cached world matrix (kept by Transform) must be rebuilt
	glm::vec3 worldPosition{0.0f};          // world units: last result of getWorldPosition

	// True when the transform is a parent of this node or, recursively, an ancestor of any parent.
	virtual bool hasAncestor(Transform* transform);
	// Appends the parent (again, if already present) and marks this node dirty.
	virtual void addParent(Transform* parent);
	// Removes the last occurrence of the parent; nothing when absent. Marks nothing dirty.
	virtual void removeParent(Transform* parent);
	// The first parent; null with a warning when there is none.
	virtual Transform* firstParent();
	virtual void makeCumulativeModelMatrixDirty();
	// World position of the origin of the frame this node is drawn in under the parent at the index;
	// (0, 0, 0) for an index past the parents. See the .cpp for which matrices take part.
	virtual glm::vec3 getWorldPosition(unsigned int parentIndex);
	// Writes this node's line of a tree drawing (code page 437 box characters) to standard output.
	// openLevels: depths whose vertical line continues below this line.
	virtual void printHierarchy(unsigned int depth, bool last, std::vector<unsigned int>& openLevels);
	// Number of transforms from the parent at the index up to a root, following first parents; 0 for an
	// index past the parents.
	virtual unsigned int calculateDepth(unsigned int parentIndex);
};
