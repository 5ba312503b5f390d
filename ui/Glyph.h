#pragma once

// The quad of one rendered character, placed relative to the pen on the baseline (pixels, y upward) and
// textured with the character's GlyphTexture, on which it holds one count. Made and owned by its Font.

#include "render/MeshInterface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

class Glyph : public MeshInterface {
public:
	wchar_t character;       // the character drawn
	FT_Vector advance;       // pen advance after this character, 1/64 pixel
	FT_Glyph_Metrics metrics; // copy of the glyph slot's metrics, 1/64 pixel

	// Four corners of the slot's bitmap: (L, T), (L + W, T), (L + W, T - R), (L, T - R) with uvs (0, 0),
	// (1, 0), (1, 1), (0, 1), so the bitmap's top row lies on the top edge.
	Glyph(FT_GlyphSlot slot, wchar_t character);
};
