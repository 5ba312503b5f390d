/*
 * Builds the texture component's GLSL and binds the drawn mesh's textures. Both stages get the
 * component's #define; the fragment stage also gets the sampler array, numTextures and a body that
 * fills modFrag, which the colour-modifier line multiplies into outColor. Locations are found once
 * per load and reset to -1 at unload. The two static helpers take their state as parameters, so
 * the text component can run them on its own fields.
 */
#include "render/ShaderComponentTexture.h"

#include "render/ComponentShaderBase.h"
#include "render/MeshInterface.h"
#include "render/ShaderVariables.h"
#include "render/Texture.h"

#include <GL/glew.h>

#include <algorithm>
#include <iterator>
#include <locale>
#include <sstream>

namespace {

// Six significant digits, exponent form only for very small or large values, no trailing zeros: the C
// "%g" form. Written through the classic locale so a decimal comma never reaches the GLSL compiler.
std::string glslNumber(float value) {
	std::ostringstream out;
	out.imbue(std::locale::classic());
	// Example: 0.1f, held as 0.100000001, is written "0.1"; 0.5f is written "0.5".
	out.precision(6);
	out << value;
	return out.str();
}

} // namespace

ShaderComponentTexture::ShaderComponentTexture(ComponentShaderBase* owner, float threshold)
	: ShaderComponent(owner), alphaDiscardThreshold(threshold) {}

std::string ShaderComponentTexture::samplerDeclarations() {
	using SV = ShaderVariables;
	// With MAX_TEXTURES 5 this gives "uniform sampler2D textureSampler[5];" and "uniform int
	// numTextures;", each on its own line.
	return "uniform sampler2D " + SV::textureSampler + "[" + std::to_string(tessary::MAX_TEXTURES) + "]"
		+ SV::GLSL_END_STATEMENT + "uniform int " + SV::numTextures + SV::GLSL_END_STATEMENT;
}

std::string ShaderComponentTexture::getVertexVariablesString() {
	return ShaderVariables::GLSL_DEFINE + ShaderVariables::SHADER_COMPONENT_TEXTURE + ShaderVariables::GLSL_NEW_LINE;
}

std::string ShaderComponentTexture::getFragmentVariablesString() {
	return getVertexVariablesString() + samplerDeclarations();
}

std::string ShaderComponentTexture::getVertexBodyString() {
	return "";
}

std::string ShaderComponentTexture::getFragmentBodyString() {
	using SV = ShaderVariables;
	std::string text = "if(" + SV::numTextures + " > 0){" + SV::GLSL_NEW_LINE;
	// One guarded block per array element, so the shader never reads an element at or past
	// numTextures. Each later texture is mixed half and half with the result so far: with three
	// textures A, B and C, modFrag is A/4 + B/4 + C/2, so the last one weighs most.
	for(int i = 0; i < tessary::MAX_TEXTURES; ++i) {
		std::string index = std::to_string(i);
		text += SV::GLSL_TAB + "if (" + SV::numTextures + " > " + index + "){" + SV::GLSL_NEW_LINE;
		std::string sample = "texture(" + SV::textureSampler + "[" + index + "], " + SV::fragUV + ").rgba";
		if(i == 0) {
			text += SV::GLSL_TAB + SV::GLSL_TAB + "modFrag = vec4(" + sample + ")" + SV::GLSL_END_STATEMENT;
		} else {
			text += SV::GLSL_TAB + SV::GLSL_TAB + "modFrag = mix(modFrag, " + sample + ", 0.5)" + SV::GLSL_END_STATEMENT;
		}
		text += SV::GLSL_TAB + "}" + SV::GLSL_NEW_LINE;
	}
	text += "}" + SV::GLSL_NEW_LINE;
	// A negative threshold writes no discard line; 0.1 writes "if(modFrag.a <= 0.1){discard;}".
	if(alphaDiscardThreshold >= 0) {
		text += "if(modFrag.a <= " + glslNumber(alphaDiscardThreshold) + "){discard;}" + SV::GLSL_NEW_LINE;
	}
	return text;
}

std::string ShaderComponentTexture::getOutColorMod() {
	return ShaderVariables::outColor + " *= modFrag" + ShaderVariables::GLSL_END_STATEMENT;
}

void ShaderComponentTexture::load() {
	if(!loaded) {
		numTexturesLocation = uniformLocation(ShaderVariables::numTextures);
		textureSamplerLocation = uniformLocation(ShaderVariables::textureSampler);
		lookUpSamplerLocations(this, samplerLocations);
	}
	NodeLoadable::load();
}

void ShaderComponentTexture::unload() {
	if(loaded) {
		numTexturesLocation = -1;
		textureSamplerLocation = -1;
		std::fill(std::begin(samplerLocations), std::end(samplerLocations), -1);
		lastNumTextures = 0;
	}
	NodeLoadable::unload();
}

void ShaderComponentTexture::configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable* node) {
	bindTextures(node, numTexturesLocation, lastNumTextures, samplerLocations);
}

void ShaderComponentTexture::clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) {
	if(shader != nullptr) {
		shader->makeDirty();
	}
	// The component's own flag is up only while it uploads and down afterwards, while the shader
	// keeps the dirty mark set above.
	dirty = true;
	configureUniforms(stack, options, node);
	dirty = false;
}

void ShaderComponentTexture::lookUpSamplerLocations(ShaderComponent* component, int* samplerLocations) {
	ComponentShaderBase* shader = component->shader;
	bool hasProgram = shader != nullptr && shader->programId != -1;
	for(int i = 0; i < tessary::MAX_TEXTURES; ++i) {
		// Reset first so that without a program every entry stays -1.
		samplerLocations[i] = -1;
		if(hasProgram) {
			std::string name = ShaderVariables::textureSampler + "[" + std::to_string(i) + "]";
			// GL gives -1 for an element the compiler dropped, and bindTextures then skips that
			// element.
			samplerLocations[i] = glGetUniformLocation(static_cast<GLuint>(shader->programId), name.c_str());
		}
	}
}

void ShaderComponentTexture::bindTextures(NodeRenderable* node, int numTexturesLocation, int& lastNumTextures,
	const int* samplerLocations) {
	auto* mesh = dynamic_cast<MeshInterface*>(node);
	// A node that is not a mesh binds nothing and re-sends the last count, so the shader goes on
	// sampling as many units as before.
	if(mesh == nullptr) {
		glUniform1i(numTexturesLocation, lastNumTextures);
		return;
	}
	int count = static_cast<int>(mesh->textures.size());
	// Sent only on change: two meshes in a row with 2 textures each send 2 once.
	if(count != lastNumTextures) {
		glUniform1i(numTexturesLocation, count);
		lastNumTextures = count;
	}
	for(int i = 0; i < count; ++i) {
		glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
		glBindTexture(GL_TEXTURE_2D, mesh->textures[static_cast<size_t>(i)]->textureId);
		// The array has MAX_TEXTURES elements; later textures are bound but never sampled.
		if(i < tessary::MAX_TEXTURES && samplerLocations[i] != -1) {
			glUniform1i(samplerLocations[i], i);
		}
	}
}
