#pragma once

// An entity whose placement a physics body drives: the body is the master and the entity copies the body's
// placement into its child transform (realign). Declares the two operations every physics-driven node has
// and the flag that says a copy is due. Owns nothing beyond the Entity part.

#include "core/Entity.h"

class NodePhysicsBody : public virtual Entity {
public:
	// The node moved or turned its body itself (or never copied it yet): the next update copies it even when
	// the body sleeps. Cleared by each realign.
	bool needsRealign = true;

	// The Entity part is built by the most-derived class.
	NodePhysicsBody();

	// Moves the body (world units; relative adds to the current position). Here: only asks for a realign.
	virtual void translatePhysical(float x, float y, float z, bool relative);
	// Copies the body's placement into the node. Here: only clears the request.
	virtual void realign();

	// Nothing: subclasses decide when to realign and whether to update the child transform.
	void update(Step* step) override;
};
