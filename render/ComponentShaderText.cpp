#include "render/ComponentShaderText.h"

#include "render/ShaderComponentDepthOffset.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentText.h"

ComponentShaderText::ComponentShaderText() : ComponentShaderBase(true), textComponent(new ShaderComponentText(this)) {
	addComponent(textComponent);
	addComponent(new ShaderComponentMVP(this));
	addComponent(new ShaderComponentDepthOffset(this));
	compileShader();
	// Link, look up every component's locations and regenerate the text: ready to draw from here on.
	ComponentShaderBase::load();
}
