#pragma once

// Mixin for nodes drawn with a shader of their own. Holds one counted reference on that shader and decides
// which shader a draw uses: the frame's override shader when one is set, otherwise the node's own.

#include "core/Node.h"

class RenderOptions;
class Shader;

class NodeShadable : public virtual Node {
public:
	// May be null. Holds one reference while set; released (and deleted at the last release when the shader
	// is auto-release) by the destructor.
	Shader* shader;

	explicit NodeShadable(Shader* shader);
	~NodeShadable() override;

	// Copying would release the one counted reference twice.
	NodeShadable(const NodeShadable&) = delete;
	NodeShadable& operator=(const NodeShadable&) = delete;

	// Puts the override shader, or else this node's shader, into options->shader; the caller restores it.
	virtual void applyShader(RenderOptions* options);
};
