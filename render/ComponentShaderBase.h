#pragma once

// A shader whose "#version 150" vertex and fragment text is generated from an ordered list of components.
// The list order is the order of every generated piece, of loading and of every upload. Build it by
// appending components made for this shader, then compileShader, then load.

#include "render/Shader.h"

#include <string>
#include <vector>

class ShaderComponent;

class ComponentShaderBase : public Shader {
public:
	// Owned: deleted by the destructor, last first.
	std::vector<ShaderComponent*> components;

	explicit ComponentShaderBase(bool autoRelease);
	~ComponentShaderBase() override;

	// Takes ownership; the component must have been constructed with this shader.
	void addComponent(ShaderComponent* component);

	std::string buildVertexShader();
	std::string buildFragmentShader();
	// Generates both texts and marks them as generated (isCompiled); no GL call, the program is built at load.
	void compileShader();

	// Every component's upload, in list order.
	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;
	// The whole list when the shader is dirty, then each component's own clean.
	void clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;

	// Links the program, lets each component look up its locations, and regenerates the text so that the
	// first clean afterwards uploads everything.
	void load() override;
	// Components forget their locations, the program goes, shader and components turn dirty.
	void unload() override;
};
