#include "ui/UIGlyph.h"

#include "core/Transform.h"
#include "render/RenderOptions.h"
#include "render/Shader.h"
#include "ui/Glyph.h"

UIGlyph::UIGlyph(BulletWorld* world, Glyph* glyphMesh, Shader* glyphShader, wchar_t c)
    : NodeUI(world, false), NodeShadable(glyphShader), character(c), mesh(nullptr) {
	setGlyphMesh(glyphMesh);
	boxSizing = 0;
}

UIGlyph::~UIGlyph() = default;

void UIGlyph::setGlyphMesh(Glyph* glyphMesh) {
	if(mesh != nullptr) {
		if(contents->removeChild(mesh) != -1) {
			// The font keeps the quad whatever the count says (it is not auto-released).
			mesh->decrementAndDelete();
		}
	}
	mesh = glyphMesh;
	if(mesh == nullptr) {
		return;
	}
	// The contents transform gives this count back when it is destroyed with the element.
	mesh->incrementReferenceCount();
	contents->addChild(mesh, false);
	setPixelWidth(static_cast<float>(mesh->advance.x / 64));
	setPixelHeight(static_cast<float>(mesh->advance.y / 64));
	if(shader != nullptr) {
		mesh->configureDefaultVertexAttributes(shader);
	}
}

void UIGlyph::render(MatrixStack* stack, RenderOptions* options) {
	Shader* previous = options->shader;
	applyShader(options);
	NodeUI::render(stack, options);
	options->shader = previous;
}

void UIGlyph::load() {
	NodeUI::load();
	if(mesh != nullptr && shader != nullptr) {
		mesh->configureDefaultVertexAttributes(shader);
	}
}
