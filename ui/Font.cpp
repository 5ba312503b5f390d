#include "ui/Font.h"

#include "core/Log.h"
#include "core/Tessary.h"
#include "ui/Glyph.h"
#include "ui/GlyphTexture.h"

#include <GL/glew.h>

namespace {

// What a font without a face renders: a zero-sized bitmap with no buffer, no bearing and no advance.
FT_GlyphSlot emptySlot() {
	static FT_GlyphSlotRec slot{};
	return &slot;
}

// The face's fixed strike whose size (pixels per em) is nearest to `pixels`; of two equally near, the smaller,
// which stays inside the line height the size sets aside.
FT_Int nearestStrike(FT_Face face, int pixels) {
	const FT_Pos wanted = static_cast<FT_Pos>(pixels) * 64; // 26.6 fixed point, as the strikes' sizes
	const auto distance = [wanted](FT_Pos ppem) { return ppem > wanted ? ppem - wanted : wanted - ppem; };
	FT_Int best = 0;
	for(FT_Int i = 1; i < face->num_fixed_sizes; ++i) {
		const FT_Pos ppem = face->available_sizes[i].y_ppem;
		const FT_Pos bestPpem = face->available_sizes[best].y_ppem;
		if(distance(ppem) < distance(bestPpem) || (distance(ppem) == distance(bestPpem) && ppem < bestPpem)) {
			best = i;
		}
	}
	return best;
}

// The largest texture side, in pixels, that the window's context takes; without a window, the side every
// context the engine draws with takes.
int largestTextureSide() {
	GLint side = 0;
	if(tessary::window != nullptr) {
		glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
	}
	return side > 0 ? side : Font::GUARANTEED_TEXTURE_SIZE;
}

// Whether every glyph picture of the face at `pixels` fits a texture of side x side. The face's bounding box
// scaled to the size holds every outline; a picture is rounded out to whole pixels and may be nudged by
// hinting, so two pixels are added. Fonts of bitmaps only draw their strikes, whatever the size asked.
bool glyphsFitTextures(FT_Face face, int pixels, int side) {
	if(!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
		return true;
	}
	const long long em = face->units_per_EM;
	const auto fits = [&](FT_Pos low, FT_Pos high) {
		const long long extent = static_cast<long long>(high - low) * pixels; // font units times pixels
		return (extent + em - 1) / em + 2 <= side;
	};
	return fits(face->bbox.xMin, face->bbox.xMax) && fits(face->bbox.yMin, face->bbox.yMax);
}

} // namespace

Font::Font(const std::string& path, int pixelSize, bool isAutoRelease) : NodeResource(isAutoRelease), size(pixelSize) {
	library = tessary::freetypeLibrary;
	if(size < MIN_PIXEL_SIZE || size > MAX_PIXEL_SIZE) {
		// FreeType draws 0 at 1 pixel, and a larger size, or a negative one (it arrives as a huge unsigned
		// one), at 65535 pixels, a size no text is meant for and whose pictures outgrow a texture's counts:
		// the font stays without a face, like one whose file cannot be opened.
		Log::error("Couldn't load font: " + path + " (pixel size " + std::to_string(size) + " is not from " +
			std::to_string(MIN_PIXEL_SIZE) + " to " + std::to_string(MAX_PIXEL_SIZE) + ")");
	} else if(library == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
		face = nullptr;
		Log::error("Couldn't load font: " + path);
	} else if(const int side = largestTextureSide(); !glyphsFitTextures(face, size, side)) {
		// Refused before anything is rendered: such a picture costs FreeType hundreds of megabytes and
		// seconds, and then no texture takes it.
		FT_Done_Face(face);
		face = nullptr;
		Log::error("Couldn't load font: " + path + " (pixel size " + std::to_string(size) +
			" draws glyphs larger than the largest texture, " + std::to_string(side) + " x " + std::to_string(side) +
			" pixels)");
	} else if(face->charmap == nullptr && face->num_charmaps > 0) {
		// FreeType selects a Unicode map when the face has one. Without any selected map a character code
		// is taken as a glyph number, which draws other letters (or none); the face's own map, whatever
		// its encoding, at least maps its characters to their glyphs.
		FT_Set_Charmap(face, face->charmaps[0]);
	}
	lineSpacing = 1.2f;
}

Font::~Font() {
	// Meshes first: each gives back its count on a texture, which only the font deletes.
	for(auto& entry : glyphs) {
		delete entry.second;
	}
	glyphs.clear();
	for(auto& entry : textures) {
		delete entry.second;
	}
	textures.clear();
	// Ending the library closes its faces; a face whose library is gone must not be closed again.
	if(face != nullptr && library != nullptr && library == tessary::freetypeLibrary) {
		FT_Done_Face(face);
	}
	face = nullptr;
}

FT_GlyphSlot Font::renderChar(wchar_t c) {
	if(face == nullptr) {
		return emptySlot();
	}
	if(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 && face->num_fixed_sizes > 0) {
		// Fonts of fixed strikes only (bitmap fonts) refuse every size they hold no strike of, and would then
		// render nothing at all: the nearest strike draws instead, at its own size.
		FT_Select_Size(face, nearestStrike(face, size));
	}
	FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
	return face->glyph;
}

GlyphTexture* Font::getTextureForChar(wchar_t c) {
	renderChar(c);
	auto found = textures.find(c);
	if(found != textures.end()) {
		return found->second;
	}
	FT_GlyphSlot slot = renderChar(c);
	auto* texture = new GlyphTexture(slot->bitmap);
	texture->src = std::string(1, static_cast<char>(static_cast<unsigned long>(c) & 0xFF));
	textures[c] = texture;
	texture->load();
	return texture;
}

Glyph* Font::getMeshInterfaceForChar(wchar_t c) {
	auto found = glyphs.find(c);
	if(found != glyphs.end()) {
		return found->second;
	}
	FT_GlyphSlot slot = renderChar(c);
	auto* glyph = new Glyph(slot, c);
	glyph->autoRelease = false;
	// pushTexture takes the mesh's one count on the texture.
	glyph->pushTexture(getTextureForChar(c));
	glyphs[c] = glyph;
	glyph->load();
	return glyph;
}

void Font::load() {
	for(auto& entry : glyphs) {
		entry.second->load();
	}
	for(auto& entry : textures) {
		entry.second->load();
	}
}

void Font::unload() {
	for(auto& entry : textures) {
		entry.second->unload();
	}
	for(auto& entry : glyphs) {
		entry.second->unload();
	}
}
