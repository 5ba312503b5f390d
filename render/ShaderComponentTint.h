#pragma once

// Adds a colour to the output: tintRed, tintGreen and tintBlue are added to outColor's channels.
// Owners change red, green and blue between draws; the values go out at the component's next upload.

#include "render/ShaderComponent.h"

class ShaderComponentTint : public ShaderComponent {
public:
	float red;   // added to the red channel, 0..1 scale
	float green; // added to the green channel
	float blue;  // added to the blue channel
	int redLocation = -1; // uniform locations; kept after unload until the next load replaces them
	int greenLocation = -1;
	int blueLocation = -1;

	ShaderComponentTint(ComponentShaderBase* shader, float red, float green, float blue);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void load() override;
	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;
};
