#pragma once

// Scales the output's opacity: outColor's alpha is multiplied by the uniform alpha. Owners change `alpha`
// between draws; the value goes out at the component's next upload.

#include "render/ShaderComponent.h"

class ShaderComponentAlpha : public ShaderComponent {
public:
	float alpha;            // opacity factor, 0..1
	int alphaLocation = -1; // uniform location; kept after unload until the next load replaces it

	ShaderComponentAlpha(ComponentShaderBase* shader, float alpha);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void load() override;
	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;
};
