#pragma once

// Samples the drawn mesh's textures: declares the sampler array textureSampler[MAX_TEXTURES] and
// numTextures, replaces the vertex colour with the first texture and mixes each further one in half and
// half, optionally discarding fragments at or below an alpha threshold. Binds mesh texture i to unit i.

#include "render/ShaderComponent.h"
#include "render/ShaderVariables.h"

#include <string>

class ShaderComponentTexture : public ShaderComponent {
public:
	int numTexturesLocation = -1;    // uniform locations; -1 until loaded and after unload
	int textureSamplerLocation = -1; // location of the sampler array's element 0
	int lastNumTextures = 0;         // the count last uploaded to numTextures
	int samplerLocations[tessary::MAX_TEXTURES] = {-1, -1, -1, -1, -1}; // each sampler element; -1 when unused
	float alphaDiscardThreshold;     // fragments with alpha <= this are discarded; negative: no discard

	ShaderComponentTexture(ComponentShaderBase* shader, float alphaDiscardThreshold);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void load() override;
	void unload() override;
	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;
	// Uploads at every clean and leaves the shader dirty, so the shader's next clean uploads every component.
	void clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;

	// The texture binding shared with the text component. For a mesh: uploads numTextures when the count
	// changed, binds texture i to unit i and points sampler element i (i < MAX_TEXTURES) at unit i.
	// Otherwise re-sends the last count.
	static void bindTextures(NodeRenderable* node, int numTexturesLocation, int& lastNumTextures,
		const int* samplerLocations);
	// Looks each sampler element up by its own name in the shader's program (or -1 without one): the array's
	// element 0 plus i may belong to another uniform when the compiler kept only part of the array. The
	// locations hold from the program's link to its deletion, so this runs when the component loads.
	static void lookUpSamplerLocations(ShaderComponent* component, int* samplerLocations);
	// The sampler array declaration and the numTextures uniform, as both texture-reading kinds write them.
	static std::string samplerDeclarations();
};
