/*
 * Declares model, view, projection and combined matrices as uniforms and sets gl_Position from the
 * combined one. Locations are cached at load and cleared at unload, and each upload reads the
 * matrix stack as it stands.
 */
#include "render/ShaderComponentMVP.h"

#include "render/MatrixStack.h"
#include "render/ShaderVariables.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

ShaderComponentMVP::ShaderComponentMVP(ComponentShaderBase* owner) : ShaderComponent(owner) {}

std::string ShaderComponentMVP::getVertexVariablesString() {
	using SV = ShaderVariables;
	return SV::GLSL_DEFINE + SV::SHADER_COMPONENT_MVP + SV::GLSL_NEW_LINE
		+ "uniform mat4 " + SV::modelMat + SV::GLSL_END_STATEMENT
		+ "uniform mat4 " + SV::viewMat + SV::GLSL_END_STATEMENT
		+ "uniform mat4 " + SV::projectionMat + SV::GLSL_END_STATEMENT
		+ "uniform mat4 " + SV::MVP + SV::GLSL_END_STATEMENT;
}

std::string ShaderComponentMVP::getFragmentVariablesString() {
	// Both stages receive the same four declarations, so fragment pieces may use the matrices too.
	return getVertexVariablesString();
}

std::string ShaderComponentMVP::getVertexBodyString() {
	using SV = ShaderVariables;
	// The attribute name is spelled here, not taken from ShaderVariables::aVertexPosition, which
	// Shader::load looks up, so the two must stay the same.
	return SV::GLSL_TAB + "gl_Position = " + SV::MVP + " * vec4(aVertexPosition, 1.0)" + SV::GLSL_END_STATEMENT;
}

std::string ShaderComponentMVP::getFragmentBodyString() {
	return "";
}

std::string ShaderComponentMVP::getOutColorMod() {
	return "";
}

void ShaderComponentMVP::load() {
	if(!loaded) {
		// Read from the owner's program at load; a name the program does not use gives -1, which
		// makes that upload a no-op.
		modelMatLocation = uniformLocation(ShaderVariables::modelMat);
		viewMatLocation = uniformLocation(ShaderVariables::viewMat);
		projectionMatLocation = uniformLocation(ShaderVariables::projectionMat);
		mvpLocation = uniformLocation(ShaderVariables::MVP);
	}
	NodeLoadable::load();
}

void ShaderComponentMVP::unload() {
	if(loaded) {
		// Cleared so uploads after unload go to -1 and are ignored, not sent to a location from an
		// old program.
		modelMatLocation = -1;
		viewMatLocation = -1;
		projectionMatLocation = -1;
		mvpLocation = -1;
	}
	NodeLoadable::unload();
}

void ShaderComponentMVP::configureUniforms(MatrixStack* stack, RenderOptions*, NodeRenderable*) {
	// GL_FALSE because glm matrices are already column-major; the node's model matrix must be on
	// the stack before clean runs.
	glUniformMatrix4fv(modelMatLocation, 1, GL_FALSE, glm::value_ptr(stack->currentModelMatrix));
	glUniformMatrix4fv(viewMatLocation, 1, GL_FALSE, glm::value_ptr(stack->viewMatrix));
	glUniformMatrix4fv(projectionMatLocation, 1, GL_FALSE, glm::value_ptr(stack->projectionMatrix));
	// The combined matrix comes from the stack's getMVP, not from the three matrices sent above.
	glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(stack->getMVP()));
}
