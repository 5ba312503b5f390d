/*
 * Turns one FreeType glyph slot into a four-corner quad placed by the bitmap's left and top
 * offsets, and keeps the slot's advance and metrics for text layout.
 */
#include "ui/Glyph.h"

#include <GL/glew.h>

Glyph::Glyph(FT_GlyphSlot slot, wchar_t c)
	: NodeResource(true), MeshInterface(GL_QUADS), character(c), advance(slot->advance), metrics(slot->metrics) {
	const float left = static_cast<float>(slot->bitmap_left);
	const float top = static_cast<float>(slot->bitmap_top);
	const float w = static_cast<float>(slot->bitmap.width);
	const float rows = static_cast<float>(slot->bitmap.rows);
	pushVert(Vertex(left, top, 0.0f));
	pushVert(Vertex(left + w, top, 0.0f));
	// The bottom corners sit a full bitmap height below the top: left 2, top 10, width 5 and 12
	// rows give (7, -2), a descender under the baseline.
	pushVert(Vertex(left + w, top - rows, 0.0f));
	pushVert(Vertex(left, top - rows, 0.0f));
	const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for(unsigned int i = 0; i < 4; ++i) {
		setNormal(i, 0.0f, 0.0f, 1.0f);
		setUV(i, uvs[i][0], uvs[i][1]);
	}
	minFilter = GL_NEAREST;
	magFilter = GL_NEAREST;
	wrapMode = GL_CLAMP;
}
