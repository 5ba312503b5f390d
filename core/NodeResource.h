#pragma once

// A shared, reference-counted resource. Every holder counts itself with incrementReferenceCount and lets go
// with decrementAndDelete. With auto-release the resource deletes itself when a release leaves the count at
// 0 or -1 (so an uncounted resource dies at its first release); at -2 or below, or without auto-release,
// a release never deletes and the owner (creator or resource list) deletes it.

#include "core/NodeLoadable.h"

class NodeResource : public virtual NodeLoadable {
public:
	bool autoRelease;       // delete itself when the last holder lets go
	int referenceCount = 0; // holders; may go below zero and is not clamped

	explicit NodeResource(bool autoRelease);

	void incrementReferenceCount();
	// Releases one holder; true when the resource deleted itself (the object must not be touched then).
	bool decrementAndDelete();
};
