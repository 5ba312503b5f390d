#pragma once

// The coverage picture of one rendered character: a single-channel (GL_R8) texture whose kept pixels are a
// copy of FreeType's 8-bit bitmap, one byte per pixel, top row first. Made and owned by its Font.

#include "render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

class GlyphTexture : public Texture {
public:
	// Copies the bitmap (rows of `width` bytes, read by its pitch); nothing is uploaded before load.
	// Not auto-released: only the font deletes it.
	explicit GlyphTexture(FT_Bitmap bitmap);

	// Uploads the kept pixels as GL_R8 with mipmaps; nothing when loaded. Unload is Texture's.
	void load() override;
};
