#pragma once

// One feature of a generated shader: the GLSL pieces it contributes to the five places of the generated
// text, the uniform locations it looks up when its shader loads, and the uploads it makes while the
// shader's program is current. Owned and deleted by the ComponentShaderBase it was made for.

#include "core/NodeLoadable.h"

#include <string>

class ComponentShaderBase;
class MatrixStack;
class NodeRenderable;
class RenderOptions;

class ShaderComponent : public NodeLoadable {
public:
	ComponentShaderBase* shader; // the shader this component was made for (not owned: the shader owns us)
	bool dirty = true;           // the uniforms go out at the next clean

	explicit ShaderComponent(ComponentShaderBase* shader);

	// Components live in exactly one shader's list; a copy would be deleted twice.
	ShaderComponent(const ShaderComponent&) = delete;
	ShaderComponent& operator=(const ShaderComponent&) = delete;

	// Text pieces; every non-empty declaration piece starts with the kind's "#define" line so that later
	// pieces can test for it.
	virtual std::string getVertexVariablesString() = 0;
	virtual std::string getFragmentVariablesString() = 0;
	virtual std::string getVertexBodyString() = 0;
	// Fragment statements that run before outColor is set.
	virtual std::string getFragmentBodyString() = 0;
	// Fragment statements that run after outColor is set to opaque white.
	virtual std::string getOutColorMod() = 0;

	// Uploads this component's uniforms; node is the thing drawn, or null in the per-frame pass.
	virtual void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) = 0;
	// When dirty: configureUniforms, then clean.
	virtual void clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node);

protected:
	// Location of a uniform in the shader's current program; -1 when the name is unused or there is no program.
	int uniformLocation(const std::string& name) const;
};
