#pragma once

// One font file opened with FreeType at one pixel size. Renders characters on demand into a coverage
// texture (GlyphTexture) and a quad (Glyph), each cached per character and owned by the font until it is
// destroyed; text labels only borrow them.

#include "core/NodeResource.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

class Glyph;
class GlyphTexture;

class Font : public NodeResource {
public:
	FT_Face face = nullptr;                     // the opened face; null when the file could not be opened.
	                                            // Closed by the destructor.
	float lineSpacing = 1.2f;                   // line height as a multiple of the pixel size
	std::map<wchar_t, GlyphTexture*> textures;  // coverage texture per character; deleted by the destructor
	std::map<wchar_t, Glyph*> glyphs;           // quad per character; deleted by the destructor (before textures)
	int size;                                   // pixel height, as asked (a face is opened only from
	                                            // MIN_PIXEL_SIZE to MAX_PIXEL_SIZE, and only at a size
	                                            // whose glyphs fit a texture)

	static constexpr int MIN_PIXEL_SIZE = 1;      // the pixel sizes FreeType sets as they are asked
	static constexpr int MAX_PIXEL_SIZE = 0xFFFF;
	// The texture side in pixels that every OpenGL 3 context takes, the least the engine draws with: the
	// limit for fonts made before the window exists, which cannot ask the one that will draw them.
	static constexpr int GUARANTEED_TEXTURE_SIZE = 1024;

	// Opens the file (face 0) on the engine's FreeType library. A face without a Unicode map uses its first
	// character map. A file that cannot be opened, a size outside MIN_PIXEL_SIZE to MAX_PIXEL_SIZE, or a size
	// at which a scalable face's glyphs may outgrow the largest texture (GL_MAX_TEXTURE_SIZE of the window's
	// context, GUARANTEED_TEXTURE_SIZE without a window) is logged and leaves the font without a face: it then
	// serves empty glyphs (no pixels, no advance). Fonts of bitmaps only draw their own strikes at any size.
	Font(const std::string& path, int size, bool autoRelease);
	~Font() override;
	// One owner per face and cache.
	Font(const Font&) = delete;
	Font& operator=(const Font&) = delete;

	// The character's coverage texture, rendered, stored and loaded on first request.
	GlyphTexture* getTextureForChar(wchar_t c);
	// The character's quad with its texture, built, stored and loaded on first request.
	Glyph* getMeshInterfaceForChar(wchar_t c);

	// Sets the pixel size and renders c into the face's glyph slot (errors ignored: the slot is used as it
	// is). A font of fixed strikes that holds no strike of the size renders at its nearest strike. Returns
	// the slot, or an empty one when there is no face. Nothing is cached.
	FT_GlyphSlot renderChar(wchar_t c);

	// Loads every cached mesh, then every cached texture; the font's own flag is left alone.
	void load() override;
	// Unloads every cached texture, then every cached mesh; the font's own flag is left alone.
	void unload() override;

private:
	FT_Library library = nullptr; // the library the face belongs to; the face is closed only while it lives
};
