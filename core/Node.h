#pragma once

// Root of every scene-graph class. The mixins inherit it virtually, so one object that combines several
// mixins still has exactly one Node, and deleting through any mixin pointer runs the whole destructor chain.

class Node {
public:
	virtual ~Node() = default;
};
