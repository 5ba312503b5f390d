/*
 * Writes gl_FragDepth as the fragment's own depth plus a uniform offset. Each upload within one
 * step lowers that offset by offsetStep, and the running value is shared across all instances.
 */
#include "render/ShaderComponentDepthOffset.h"

#include "core/Step.h"
#include "render/ShaderVariables.h"

#include <GL/glew.h>

uint64_t ShaderComponentDepthOffset::lastStepCycle = 0;
float ShaderComponentDepthOffset::currentOffset = 0;

ShaderComponentDepthOffset::ShaderComponentDepthOffset(ComponentShaderBase* owner) : ShaderComponent(owner) {}

std::string ShaderComponentDepthOffset::getVertexVariablesString() {
	// No vertex pieces; the offset applies only in the fragment stage.
	return "";
}

std::string ShaderComponentDepthOffset::getFragmentVariablesString() {
	using SV = ShaderVariables;
	return SV::GLSL_DEFINE + SV::SHADER_COMPONENT_DEPTH_OFFSET + SV::GLSL_NEW_LINE
		+ "uniform float " + SV::depthOffset + SV::GLSL_END_STATEMENT;
}

std::string ShaderComponentDepthOffset::getVertexBodyString() {
	return "";
}

std::string ShaderComponentDepthOffset::getFragmentBodyString() {
	return "";
}

std::string ShaderComponentDepthOffset::getOutColorMod() {
	// Writing gl_FragDepth here replaces the fixed depth for every fragment this shader draws.
	return "gl_FragDepth = gl_FragCoord.z + " + ShaderVariables::depthOffset + ShaderVariables::GLSL_END_STATEMENT;
}

void ShaderComponentDepthOffset::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	// Three uploads in one step send 0, -0.00001 and -0.00002, and the next step starts at 0
	// again; while cycles is still 0, the first upload already subtracts.
	if(tessary::step.cycles == lastStepCycle) {
		currentOffset -= offsetStep;
	} else {
		lastStepCycle = tessary::step.cycles;
		currentOffset = 0;
	}
	// Looked up at every upload: the location is never stored.
	glUniform1f(uniformLocation(ShaderVariables::depthOffset), currentOffset);
}
