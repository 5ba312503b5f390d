/*
 * Generates GLSL source by wrapping each component's snippets in a fixed skeleton, and passes
 * loading, uploads and unloading on to the components in list order. Each text is built in phases:
 * fixed declarations, every component's variables, the main header with fixed assignments, then
 * every component's body. The fragment text then sets the output to white and appends every
 * component's modification of it. compileShader reads the list as it stands at that moment, so it
 * must come after the last addComponent. The isDirty flag decides when clean does a full uniform
 * upload.
 */
#include "render/ComponentShaderBase.h"

#include "render/ShaderComponent.h"
#include "render/ShaderVariables.h"

ComponentShaderBase::ComponentShaderBase(bool isAutoRelease) : Shader(isAutoRelease) {}

ComponentShaderBase::~ComponentShaderBase() {
	while(!components.empty()) {
		ShaderComponent* last = components.back();
		components.pop_back();
		delete last;
	}
}

void ComponentShaderBase::addComponent(ShaderComponent* component) {
	components.push_back(component);
}

std::string ComponentShaderBase::buildVertexShader() {
	using SV = ShaderVariables;
	// The four outputs carry position, normal, colour and UV unchanged to the fragment stage;
	// component declarations are appended after them, so their names must not clash with these in
	// GLSL.
	std::string text = "#version 150" + SV::GLSL_NEW_LINE
		+ "in vec3 " + SV::aVertexPosition + SV::GLSL_END_STATEMENT
		+ "in vec4 " + SV::aVertexColor + SV::GLSL_END_STATEMENT
		+ "in vec3 " + SV::aVertexNormals + SV::GLSL_END_STATEMENT
		+ "in vec2 " + SV::aVertexUVs + SV::GLSL_END_STATEMENT
		+ "out vec3 fragVert" + SV::GLSL_END_STATEMENT
		+ "out vec3 fragNormal" + SV::GLSL_END_STATEMENT
		+ "out vec4 fragColor" + SV::GLSL_END_STATEMENT
		+ "out vec2 fragUV" + SV::GLSL_END_STATEMENT;
	for(ShaderComponent* c : components) {
		text += c->getVertexVariablesString();
	}
	text += "void main(){" + SV::GLSL_NEW_LINE
		+ SV::GLSL_TAB + "fragVert" + "= aVertexPosition" + SV::GLSL_END_STATEMENT
		+ SV::GLSL_TAB + "fragNormal" + " = aVertexNormals" + SV::GLSL_END_STATEMENT
		+ SV::GLSL_TAB + "fragColor" + "= aVertexColor" + SV::GLSL_END_STATEMENT
		+ SV::GLSL_TAB + "fragUV" + " = aVertexUVs" + SV::GLSL_END_STATEMENT;
	// Component bodies come after the pass-through assignments, so a component can overwrite any
	// of the frag outputs.
	for(ShaderComponent* c : components) {
		text += c->getVertexBodyString();
	}
	return text + "}";
}

std::string ComponentShaderBase::buildFragmentShader() {
	using SV = ShaderVariables;
	std::string text = "#version 150" + SV::GLSL_NEW_LINE
		+ "in vec3 fragVert" + SV::GLSL_END_STATEMENT
		+ "in vec3 fragNormal" + SV::GLSL_END_STATEMENT
		+ "in vec4 fragColor" + SV::GLSL_END_STATEMENT
		+ "in vec2 fragUV" + SV::GLSL_END_STATEMENT
		+ "out vec4 outColor" + SV::GLSL_END_STATEMENT;
	for(ShaderComponent* c : components) {
		text += c->getFragmentVariablesString();
	}
	// modFrag starts as the interpolated vertex colour; the component fragment bodies that follow
	// can read it or change it.
	text += "void main(){" + SV::GLSL_NEW_LINE + "vec4 modFrag = fragColor" + SV::GLSL_END_STATEMENT;
	for(ShaderComponent* c : components) {
		text += c->getFragmentBodyString();
	}
	// The output starts as opaque white, and each component's modification is appended in list
	// order, so a later component works on the result of the earlier ones.
	text += SV::outColor + " = vec4(1)" + SV::GLSL_END_STATEMENT;
	for(ShaderComponent* c : components) {
		text += c->getOutColorMod();
	}
	return text + "}";
}

void ComponentShaderBase::compileShader() {
	setSources(buildVertexShader(), buildFragmentShader());
	isCompiled = true;
}

void ComponentShaderBase::configureUniforms(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) {
	for(ShaderComponent* c : components) {
		c->configureUniforms(stack, options, node);
	}
}

void ComponentShaderBase::clean(MatrixStack* stack, RenderOptions* options, NodeRenderable* node) {
	// A full upload happens only while the shader is marked dirty, for example after unload; each
	// component's own clean runs on every call.
	if(isDirty) {
		configureUniforms(stack, options, node);
		isDirty = false;
	}
	for(ShaderComponent* c : components) {
		c->clean(stack, options, node);
	}
}

void ComponentShaderBase::load() {
	// Shader::load runs first, so a program exists before the components look up their locations
	// in it.
	Shader::load();
	for(ShaderComponent* c : components) {
		c->load();
	}
	compileShader();
}

void ComponentShaderBase::unload() {
	// Components unload first, while the program still exists.
	for(ShaderComponent* c : components) {
		c->unload();
	}
	Shader::unload();
	makeDirty();
	// Every component is flagged dirty, and so is its shader when it has one, so the first clean
	// after a reload uploads everything again.
	for(ShaderComponent* c : components) {
		if(c->shader != nullptr) {
			c->shader->makeDirty();
		}
		c->dirty = true;
	}
}
