#pragma once

// The ready-made glyph shader: text colouring, then transformation, then depth offset. Built, linked and
// ready to draw once constructed (needs the GL context). Auto-released by its last holder.

#include "render/ComponentShaderBase.h"

class ShaderComponentText;

class ComponentShaderText : public ComponentShaderBase {
public:
	// The text component, through which the owner sets the text colour; owned via the component list.
	ShaderComponentText* textComponent;

	ComponentShaderText();
};
