/*
 * Base behaviour for a node without a body: moving only flags a realign, and realigning only
 * clears it.
 */
#include "physics/NodePhysicsBody.h"

NodePhysicsBody::NodePhysicsBody() {
	needsRealign = true;
}

void NodePhysicsBody::translatePhysical(float, float, float, bool) {
	needsRealign = true;
}

void NodePhysicsBody::realign() {
	needsRealign = false;
}

void NodePhysicsBody::update(Step*) {}
