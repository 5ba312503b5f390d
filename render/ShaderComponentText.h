#pragma once

// Colours glyph coverage: the red channel of the mesh's first texture becomes the alpha of textColor.
// Declares the sampler array and numTextures only when no texture component came before it. Uploads
// itself and then every component of its shader at every clean.

#include "render/ShaderComponent.h"
#include "render/ShaderVariables.h"

#include <glm/glm.hpp>

class ShaderComponentText : public ShaderComponent {
public:
	int numTexturesLocation = -1;    // uniform locations, looked up again at every upload
	int textColorLocation = -1;
	int textureSamplerLocation = -1; // location of the sampler array's element 0
	int lastNumTextures = 0;         // the count last uploaded to numTextures
	int samplerLocations[tessary::MAX_TEXTURES] = {-1, -1, -1, -1, -1}; // each sampler element; -1 when unused
	glm::vec3 textColor{0, 0, 0};    // rgb, 0..1; set by the shader's owner

	explicit ShaderComponentText(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void load() override;
	void unload() override;
	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;
	// This component's uploads, then every component of the shader (this one again included).
	void clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;

private:
	void lookUpLocations();
};
