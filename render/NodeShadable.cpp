/*
 * Holds one counted reference on the node's shader and chooses each draw's shader, with the
 * frame's override taking precedence.
 */
#include "render/NodeShadable.h"

#include "render/RenderOptions.h"
#include "render/Shader.h"

NodeShadable::NodeShadable(Shader* nodeShader) : shader(nodeShader) {
	if(shader != nullptr) {
		shader->incrementReferenceCount();
	}
}

NodeShadable::~NodeShadable() {
	if(shader != nullptr) {
		shader->decrementAndDelete();
		shader = nullptr;
	}
}

void NodeShadable::applyShader(RenderOptions* options) {
	// Overwrites options->shader without saving it.
	options->shader = options->overrideShader != nullptr ? options->overrideShader : shader;
}
