/*
 * Builds the tint component's GLSL and uploads its three values. Both stages get its #define, only
 * the fragment stage declares the three float uniforms, and the colour-modifier lines add them to
 * outColor. Locations are looked up at the first load; red, green and blue are sent at every
 * upload, changed or not.
 */
#include "render/ShaderComponentTint.h"

#include "render/ShaderVariables.h"

#include <GL/glew.h>

ShaderComponentTint::ShaderComponentTint(ComponentShaderBase* owner, float r, float g, float b)
	: ShaderComponent(owner), red(r), green(g), blue(b) {}

std::string ShaderComponentTint::getVertexVariablesString() {
	return ShaderVariables::GLSL_DEFINE + ShaderVariables::SHADER_COMPONENT_TINT + ShaderVariables::GLSL_NEW_LINE;
}

std::string ShaderComponentTint::getFragmentVariablesString() {
	using SV = ShaderVariables;
	return SV::GLSL_DEFINE + SV::SHADER_COMPONENT_TINT + SV::GLSL_NEW_LINE
		+ "uniform float " + SV::tintRed + SV::GLSL_END_STATEMENT
		+ "uniform float " + SV::tintGreen + SV::GLSL_END_STATEMENT
		+ "uniform float " + SV::tintBlue + SV::GLSL_END_STATEMENT;
}

std::string ShaderComponentTint::getVertexBodyString() {
	return "";
}

std::string ShaderComponentTint::getFragmentBodyString() {
	return "";
}

std::string ShaderComponentTint::getOutColorMod() {
	using SV = ShaderVariables;
	// Example: outColor (0.2, 0.4, 0.6) with tint (0.1, 0, -0.1) becomes (0.3, 0.4, 0.5); negative
	// values darken, and nothing here clamps.
	return "// modify rgb" + SV::GLSL_NEW_LINE
		+ SV::outColor + ".r += " + SV::tintRed + SV::GLSL_END_STATEMENT
		+ SV::outColor + ".g += " + SV::tintGreen + SV::GLSL_END_STATEMENT
		+ SV::outColor + ".b += " + SV::tintBlue + SV::GLSL_END_STATEMENT;
}

void ShaderComponentTint::load() {
	if(!loaded) {
		redLocation = uniformLocation(ShaderVariables::tintRed);
		greenLocation = uniformLocation(ShaderVariables::tintGreen);
		blueLocation = uniformLocation(ShaderVariables::tintBlue);
	}
	NodeLoadable::load();
}

void ShaderComponentTint::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) {
	glUniform1f(redLocation, red);
	glUniform1f(greenLocation, green);
	glUniform1f(blueLocation, blue);
}
