/*
 * Builds the text component's GLSL and feeds its uniforms. In the fragment stage textModFrag takes
 * textColor's rgb, with the red sample of sampler 0 as its alpha, and the colour-modifier line
 * multiplies outColor by it. The sampler array and numTextures sit under an #ifndef on the texture
 * component's macro, so a texture component that defined it earlier in the same stage is not
 * declared against twice. Sampler element locations are found at load; the other three are found
 * again at each upload.
 */
#include "render/ShaderComponentText.h"

#include "render/ComponentShaderBase.h"
#include "render/ShaderComponentTexture.h"
#include "render/ShaderVariables.h"

#include <GL/glew.h>

#include <algorithm>
#include <iterator>

ShaderComponentText::ShaderComponentText(ComponentShaderBase* owner) : ShaderComponent(owner) {}

std::string ShaderComponentText::getVertexVariablesString() {
	return ShaderVariables::GLSL_DEFINE + ShaderVariables::SHADER_COMPONENT_TEXT + ShaderVariables::GLSL_NEW_LINE;
}

std::string ShaderComponentText::getFragmentVariablesString() {
	using SV = ShaderVariables;
	// Starts with the vertex string so the #define reaches the fragment stage as well.
	return getVertexVariablesString()
		+ SV::GLSL_IFNDEF + SV::SHADER_COMPONENT_TEXTURE + SV::GLSL_NEW_LINE
		+ ShaderComponentTexture::samplerDeclarations()
		+ SV::GLSL_ENDIF + SV::GLSL_NEW_LINE
		+ "uniform vec3 " + SV::textColor + SV::GLSL_END_STATEMENT;
}

std::string ShaderComponentText::getVertexBodyString() {
	return "";
}

std::string ShaderComponentText::getFragmentBodyString() {
	using SV = ShaderVariables;
	// Starts transparent, so with no texture outColor is multiplied to zero. Example: textColor
	// (1, 0.5, 0) and a red sample of 0.8 give (1, 0.5, 0, 0.8).
	return "vec4 textModFrag = vec4(0, 0, 0, 0)" + SV::GLSL_END_STATEMENT
		+ "if(" + SV::numTextures + " > 0){" + SV::GLSL_NEW_LINE
		+ "textModFrag = vec4(" + SV::textColor + ".rgb, texture(" + SV::textureSampler + "[0], " + SV::fragUV
		+ ").r)" + SV::GLSL_END_STATEMENT
		+ "}" + SV::GLSL_NEW_LINE;
}

std::string ShaderComponentText::getOutColorMod() {
	return ShaderVariables::outColor + " *= textModFrag" + ShaderVariables::GLSL_END_STATEMENT;
}

void ShaderComponentText::lookUpLocations() {
	numTexturesLocation = uniformLocation(ShaderVariables::numTextures);
	textColorLocation = uniformLocation(ShaderVariables::textColor);
	textureSamplerLocation = uniformLocation(ShaderVariables::textureSampler);
}

void ShaderComponentText::load() {
	if(!loaded) {
		lookUpLocations();
		ShaderComponentTexture::lookUpSamplerLocations(this, samplerLocations);
	}
	NodeLoadable::load();
}

void ShaderComponentText::unload() {
	if(loaded) {
		numTexturesLocation = -1;
		textColorLocation = -1;
		textureSamplerLocation = -1;
		std::fill(std::begin(samplerLocations), std::end(samplerLocations), -1);
		// Back to 0 so that the next mesh with textures sends its count to the new program.
		lastNumTextures = 0;
	}
	NodeLoadable::unload();
}

void ShaderComponentText::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* node) {
	lookUpLocations();
	ShaderComponentTexture::bindTextures(node, numTexturesLocation, lastNumTextures, samplerLocations);
	glUniform3f(textColorLocation, textColor.r, textColor.g, textColor.b);
}

void ShaderComponentText::clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) {
	configureUniforms(stack, options, node);
	if(shader != nullptr) {
		shader->configureUniforms(stack, options, node);
	}
}
