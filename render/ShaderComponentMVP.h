#pragma once

// Transforms vertices: declares the model, view, projection and model-view-projection matrices, sets
// gl_Position from the last, and uploads all four from the matrix stack.

#include "render/ShaderComponent.h"

class ShaderComponentMVP : public ShaderComponent {
public:
	int modelMatLocation = -1; // uniform locations in the shader's program; -1 until loaded
	int viewMatLocation = -1;
	int projectionMatLocation = -1;
	int mvpLocation = -1;

	explicit ShaderComponentMVP(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void load() override;
	void unload() override;
	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;
};
