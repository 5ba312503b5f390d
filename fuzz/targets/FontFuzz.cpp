// Font files of any content opened with FreeType and asked for the characters a score label shows (and a
// few beyond Latin-1): a file FreeType refuses is reported and serves empty glyphs; either way every glyph
// has a mesh and a texture, uploads, and is freed with the font.

#include "FuzzSupport.h"

#include "ui/Font.h"
#include "ui/Glyph.h"
#include "ui/GlyphTexture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::startEngine();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	const std::string path = fuzz::writeInput(data, size, "font");
	fuzz::takeLoggedErrors();
	Font font(path, 24, false);
	if(font.face == nullptr && fuzz::takeLoggedErrors() == 0) {
		fuzz::fail("a refused font file was not reported");
	}
	for(wchar_t c : std::wstring(L"SCORE: 0123456789 \x0141\x20AC")) {
		Glyph* glyph = font.getMeshInterfaceForChar(c);
		GlyphTexture* texture = font.getTextureForChar(c);
		if(glyph == nullptr || texture == nullptr) {
			fuzz::fail("a character without glyph or texture");
		}
	}
	font.load();
	font.unload();
	return 0;
}
