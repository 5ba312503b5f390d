#pragma once

// One character of a text label: a small element, as wide as the character's advance, holding the font's
// quad for that character in its contents and drawing it with the label's text shader. Borrows the quad
// from the font; holds one count on the shader (through NodeShadable) and one on the quad while it shows it.

#include "render/NodeShadable.h"
#include "ui/NodeUI.h"

class BulletWorld;
class Glyph;
class Shader;

class UIGlyph : public virtual NodeUI, public virtual NodeShadable {
public:
	wchar_t character; // the character shown
	Glyph* mesh;       // the font's quad; borrowed (the font deletes it), counted while in the contents

	// No mouse picking; box sizing 0, so the width is exactly the integer advance.
	UIGlyph(BulletWorld* world, Glyph* mesh, Shader* shader, wchar_t character);
	// The shader count goes back with the NodeShadable part; the quad's with the contents transform.
	~UIGlyph() override;

	// Swaps the quad shown (the previous one goes back to the font) and sizes the element to the new
	// quad's advance, in whole pixels (truncated).
	void setGlyphMesh(Glyph* mesh);

	// Draws the tree with the frame's override shader, or else this element's shader, as the one the quad
	// draws with; the options' shader is put back afterwards.
	void render(MatrixStack* stack, RenderOptions* options) override;
	// The element's load, then the quad is pointed at the shader again: a reloaded quad has a new vertex array.
	void load() override;
};
