/*
 * Counts holders and lets an auto-release resource delete itself when it is released.
 */
#include "core/NodeResource.h"

NodeResource::NodeResource(bool isAutoRelease) : autoRelease(isAutoRelease) {}

void NodeResource::incrementReferenceCount() {
	++referenceCount;
}

bool NodeResource::decrementAndDelete() {
	--referenceCount;
	// Example: a count of 1 drops to 0 on release and the resource is deleted; a resource that was
	// never counted drops to -1 and is deleted too.
	if((referenceCount == 0 || referenceCount == -1) && autoRelease) {
		delete this;
		return true;
	}
	return false;
}
