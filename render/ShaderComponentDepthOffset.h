#pragma once

// Pulls successive draws of one step towards the viewer: every upload within a step sends an offset one
// offsetStep smaller than the one before (across all shaders), added to the fragment depth, so among
// coplanar draws the later one wins the depth test. The first upload of a new step sends 0 again.

#include "render/ShaderComponent.h"

#include <cstdint>

class ShaderComponentDepthOffset : public ShaderComponent {
public:
	static constexpr float offsetStep = 0.00001f; // depth units between two successive uploads
	static uint64_t lastStepCycle;                // Step::cycles at the last upload, shared by all instances
	static float currentOffset;                   // depth offset of the last upload, shared by all instances

	explicit ShaderComponentDepthOffset(ComponentShaderBase* shader);

	std::string getVertexVariablesString() override;
	std::string getFragmentVariablesString() override;
	std::string getVertexBodyString() override;
	std::string getFragmentBodyString() override;
	std::string getOutColorMod() override;

	void configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) override;
};
