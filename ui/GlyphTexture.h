#pragma once

// The coverage picture of one rendered character: a single-channel (GL_R8) texture whose kept pixels are a
// copy of FreeType's bitmap as 8-bit coverage (0-255), one byte per pixel, top row first. Made and owned by
// its Font.

#include "render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

class GlyphTexture : public Texture {
public:
	// Copies the bitmap (rows read by its pitch; 1-, 2- and 4-bit pictures widened to one byte per pixel
	// through the engine's FreeType library); nothing is uploaded before load. A bitmap without pixels, or
	// with more than an int counts, gives an empty (0 x 0) picture.
	// Not auto-released: only the font deletes it.
	explicit GlyphTexture(FT_Bitmap bitmap);

	// Uploads the kept pixels as GL_R8 with mipmaps; nothing when loaded. Unload is Texture's.
	void load() override;
};
