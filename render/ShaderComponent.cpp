/*
 * Stores the owning shader and gives each component an upload gated by its dirty flag and a
 * uniform lookup in the owner's current program.
 */
#include "render/ShaderComponent.h"

#include "render/ComponentShaderBase.h"

#include <GL/glew.h>

ShaderComponent::ShaderComponent(ComponentShaderBase* owner) : shader(owner) {}

void ShaderComponent::clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) {
	// One upload, then the flag stays clear until something sets dirty again.
	if(dirty) {
		configureUniforms(stack, options, node);
		dirty = false;
	}
}

int ShaderComponent::uniformLocation(const std::string& name) const {
	if(shader == nullptr || shader->programId == -1) {
		return -1;
	}
	return glGetUniformLocation(static_cast<GLuint>(shader->programId), name.c_str());
}
