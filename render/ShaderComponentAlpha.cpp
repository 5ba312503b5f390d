/*
 * Supplies GLSL for an alpha uniform multiplied into outColor's w, and uploads the alpha field to
 * the location found at load.
 */
#include "render/ShaderComponentAlpha.h"

#include "render/ShaderVariables.h"

#include <GL/glew.h>

ShaderComponentAlpha::ShaderComponentAlpha(ComponentShaderBase* owner, float a) : ShaderComponent(owner), alpha(a) {}

std::string ShaderComponentAlpha::getVertexVariablesString() {
	// The vertex stage gets only the define, so its pieces can test for the component; the uniform
	// is declared in the fragment stage alone.
	return ShaderVariables::GLSL_DEFINE + ShaderVariables::SHADER_COMPONENT_ALPHA + ShaderVariables::GLSL_NEW_LINE;
}

std::string ShaderComponentAlpha::getFragmentVariablesString() {
	using SV = ShaderVariables;
	return SV::GLSL_DEFINE + SV::SHADER_COMPONENT_ALPHA + SV::GLSL_NEW_LINE
		+ "uniform float " + SV::alpha + SV::GLSL_END_STATEMENT;
}

std::string ShaderComponentAlpha::getVertexBodyString() {
	return "";
}

std::string ShaderComponentAlpha::getFragmentBodyString() {
	return "";
}

std::string ShaderComponentAlpha::getOutColorMod() {
	using SV = ShaderVariables;
	// With outColor first set to opaque white, an alpha of 0.5 takes w from 1 to 0.5.
	return "// multiply alpha" + SV::GLSL_NEW_LINE + SV::outColor + ".w *= " + SV::alpha + SV::GLSL_END_STATEMENT;
}

void ShaderComponentAlpha::load() {
	if(!loaded) {
		// Looked up once per load; if the program lacks the uniform the location is -1 and GL
		// ignores the uploads.
		alphaLocation = uniformLocation(ShaderVariables::alpha);
	}
	NodeLoadable::load();
}

void ShaderComponentAlpha::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	glUniform1f(alphaLocation, alpha);
}
