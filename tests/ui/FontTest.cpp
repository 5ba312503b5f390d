// Fonts against an independent FreeType face of the same file: texture size and bytes (kept and uploaded),
// quad corners and texture coordinates, advance and metrics; the space character; the per-character cache;
// reload of cached glyphs; a font file that cannot be opened; sizes refused, and sizes whose glyphs outgrow
// the largest texture.

#include "ui/Font.h"

#include "core/Tessary.h"
#include "ui/Glyph.h"
#include "ui/GlyphTexture.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const FONT_PATH = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

// What the test's own FreeType library renders for one character.
struct Reference {
	int left = 0;
	int top = 0;
	int width = 0;
	int rows = 0;
	std::vector<unsigned char> pixels; // rows top first, width bytes each
	FT_Vector advance{};
	FT_Glyph_Metrics metrics{};
};

class FontTest : public EngineFixture {
protected:
	void SetUp() override {
		EngineFixture::SetUp();
		ASSERT_EQ(FT_Init_FreeType(&library), 0);
		ASSERT_EQ(FT_New_Face(library, FONT_PATH, 0, &face), 0);
	}
	void TearDown() override {
		FT_Done_Face(face);
		FT_Done_FreeType(library);
		EngineFixture::TearDown();
	}

	Reference render(wchar_t c, int size) {
		Reference r;
		FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
		EXPECT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER), 0);
		const FT_GlyphSlot slot = face->glyph;
		r.left = slot->bitmap_left;
		r.top = slot->bitmap_top;
		r.width = static_cast<int>(slot->bitmap.width);
		r.rows = static_cast<int>(slot->bitmap.rows);
		for(int y = 0; y < r.rows; ++y) {
			const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
			r.pixels.insert(r.pixels.end(), row, row + r.width);
		}
		r.advance = slot->advance;
		r.metrics = slot->metrics;
		return r;
	}

	// The uploaded level 0 of a single-channel texture, rows top first as uploaded.
	static std::vector<unsigned char> readTexture(const GlyphTexture* texture) {
		std::vector<unsigned char> bytes(static_cast<size_t>(texture->width * texture->height));
		glBindTexture(GL_TEXTURE_2D, texture->textureId);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, bytes.data());
		glPixelStorei(GL_PACK_ALIGNMENT, 4);
		return bytes;
	}

	FT_Library library = nullptr;
	FT_Face face = nullptr;
};

// One hand-drawn 8 x 7 letter of a bitmap font: its code and its rows, one byte each, high bit leftmost.
struct BitmapLetter {
	wchar_t c;
	std::vector<unsigned char> rows;
};

const BitmapLetter LETTER_A = {L'A', {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42}};
const BitmapLetter LETTER_B = {L'B', {0x7C, 0x42, 0x42, 0x7C, 0x42, 0x42, 0x7C}};

// An 8-pixel BDF font of the letters, whose character set is named by the registry and encoding ("ISO10646"
// and "1" make FreeType give it a Unicode map; a name of our own gives it a map of no known encoding).
std::string bdfFont(const std::string& registry, const std::string& encoding, const std::vector<BitmapLetter>& letters) {
	std::string text = "STARTFONT 2.1\nFONT -driftwing-test-medium-r-normal--8-80-72-72-c-80-" + registry + "-" + encoding +
		"\nSIZE 8 72 72\nFONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 4\nFONT_ASCENT 7\nFONT_DESCENT 1\n"
		"CHARSET_REGISTRY \"" + registry + "\"\nCHARSET_ENCODING \"" + encoding + "\"\nENDPROPERTIES\nCHARS " +
		std::to_string(letters.size()) + "\n";
	for(const BitmapLetter& letter : letters) {
		const std::string code = std::to_string(static_cast<int>(letter.c));
		text += "STARTCHAR U" + code + "\nENCODING " + code + "\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 7 0 0\nBITMAP\n";
		for(unsigned char row : letter.rows) {
			const char digits[] = "0123456789ABCDEF";
			text += std::string{digits[row >> 4], digits[row & 15]} + "\n";
		}
		text += "ENDCHAR\n";
	}
	return text + "ENDFONT\n";
}

// The letter as the coverage bytes a glyph texture holds: 255 for a set bit, 0 otherwise, top row first.
std::vector<unsigned char> coverage(const BitmapLetter& letter) {
	std::vector<unsigned char> bytes;
	for(unsigned char row : letter.rows) {
		for(int bit = 7; bit >= 0; --bit) {
			bytes.push_back((row >> bit) & 1 ? 255 : 0);
		}
	}
	return bytes;
}

// tests/fixtures/strikes.otb (made by make_strike_font.py beside it): a font of bitmaps only, with "A" in
// strikes of 16, 8 and 12 pixels (in that order); in the strike of P pixels "A" is a framed box P/2 wide, P tall, standing
// on the baseline, with an advance of P/2 + 1.
std::string strikeFontPath() {
	const char* source = std::getenv("DRIFTWING_SOURCE_DIR");
	EXPECT_NE(source, nullptr) << "run through CTest";
	return std::string(source != nullptr ? source : ".") + "/tests/fixtures/strikes.otb";
}

std::vector<unsigned char> framedBox(int width, int height) {
	std::vector<unsigned char> bytes;
	for(int y = 0; y < height; ++y) {
		for(int x = 0; x < width; ++x) {
			const bool edge = y == 0 || y == height - 1 || x == 0 || x == width - 1;
			bytes.push_back(edge ? 255 : 0);
		}
	}
	return bytes;
}

std::vector<unsigned char> kept(const GlyphTexture* texture) {
	return std::vector<unsigned char>(texture->data, texture->data + texture->width * texture->height);
}

} // namespace

TEST_F(FontTest, constructorKeepsSizeAndLineSpacing) {
	Font font(FONT_PATH, 24, false);
	EXPECT_NE(font.face, nullptr);
	EXPECT_EQ(font.size, 24);
	EXPECT_EQ(font.lineSpacing, 1.2f);
	EXPECT_FLOAT_EQ(font.size * font.lineSpacing, 28.8f);
	EXPECT_FALSE(font.autoRelease);
	EXPECT_EQ(font.referenceCount, 0);
	EXPECT_TRUE(font.textures.empty());
	EXPECT_TRUE(font.glyphs.empty());
}

// Characters with bitmaps of odd widths (rows not a multiple of 4 bytes), descenders and a negative
// bearing, at two sizes.
TEST_F(FontTest, glyphsMatchAnIndependentRendering) {
	struct Case {
		wchar_t c;
		int size;
	};
	const Case cases[] = {{L'A', 24}, {L'g', 24}, {L'j', 17}, {L'W', 17}, {L'.', 31}, {L'\u00e9', 24}};
	for(const Case& k : cases) {
		SCOPED_TRACE(std::to_string(static_cast<int>(k.c)) + " at " + std::to_string(k.size));
		Font font(FONT_PATH, k.size, false);
		Glyph* glyph = font.getMeshInterfaceForChar(k.c);
		const Reference r = render(k.c, k.size);
		ASSERT_GT(r.width, 0);

		ASSERT_EQ(glyph->textures.size(), 1u);
		auto* texture = dynamic_cast<GlyphTexture*>(glyph->textures[0]);
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture, font.textures.at(k.c));
		EXPECT_EQ(texture->width, r.width);
		EXPECT_EQ(texture->height, r.rows);
		EXPECT_EQ(texture->channels, 1);
		ASSERT_NE(texture->data, nullptr);
		EXPECT_EQ(std::vector<unsigned char>(texture->data, texture->data + r.width * r.rows), r.pixels);
		EXPECT_TRUE(texture->loaded);
		EXPECT_EQ(readTexture(texture), r.pixels);
		EXPECT_EQ(texture->src, std::string(1, static_cast<char>(k.c & 0xFF)));

		EXPECT_EQ(glyph->character, k.c);
		EXPECT_EQ(glyph->advance.x, r.advance.x);
		EXPECT_EQ(glyph->advance.y, r.advance.y);
		EXPECT_EQ(glyph->metrics.width, r.metrics.width);
		EXPECT_EQ(glyph->metrics.horiBearingX, r.metrics.horiBearingX);
		EXPECT_EQ(glyph->metrics.horiAdvance, r.metrics.horiAdvance);
		EXPECT_TRUE(glyph->loaded);
		EXPECT_EQ(glyph->polygonalDrawMode, static_cast<unsigned int>(GL_QUADS));
		EXPECT_EQ(glyph->minFilter, GL_NEAREST);
		EXPECT_EQ(glyph->magFilter, GL_NEAREST);
		EXPECT_EQ(glyph->wrapMode, GL_CLAMP);

		// Corners clockwise from the top left of the bitmap, y upward from the baseline.
		const float l = static_cast<float>(r.left);
		const float t = static_cast<float>(r.top);
		const float w = static_cast<float>(r.width);
		const float h = static_cast<float>(r.rows);
		const float expected[4][4] = {{l, t, 0, 0}, {l + w, t, 1, 0}, {l + w, t - h, 1, 1}, {l, t - h, 0, 1}};
		ASSERT_EQ(glyph->vertices.size(), 4u);
		EXPECT_EQ(glyph->indices, (std::vector<uint32_t>{0, 1, 2, 3}));
		for(int i = 0; i < 4; ++i) {
			const Vertex& v = glyph->vertices[i];
			EXPECT_EQ(v.x, expected[i][0]);
			EXPECT_EQ(v.y, expected[i][1]);
			EXPECT_EQ(v.z, 0.0f);
			EXPECT_EQ(v.u, expected[i][2]);
			EXPECT_EQ(v.v, expected[i][3]);
			EXPECT_EQ(v.nz, 1.0f);
			EXPECT_EQ(v.red + v.green + v.blue + v.alpha, 4.0f);
		}
	}
}

// The space has no pixels, all four corners at the pen's bearing, and still an advance.
TEST_F(FontTest, spaceIsEmptyButAdvances) {
	Font font(FONT_PATH, 24, false);
	Glyph* glyph = font.getMeshInterfaceForChar(L' ');
	const Reference r = render(L' ', 24);
	GlyphTexture* texture = font.textures.at(L' ');
	EXPECT_EQ(texture->width, 0);
	EXPECT_EQ(texture->height, 0);
	EXPECT_TRUE(texture->loaded);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	EXPECT_GT(glyph->advance.x, 0);
	EXPECT_EQ(glyph->advance.x, r.advance.x);
	for(const Vertex& v : glyph->vertices) {
		EXPECT_EQ(v.x, static_cast<float>(r.left));
		EXPECT_EQ(v.y, static_cast<float>(r.top));
	}
}

// One texture and one mesh per character; characters equal in the low byte stay apart.
TEST_F(FontTest, cacheKeepsOneEntryPerCharacter) {
	Font font(FONT_PATH, 20, false);
	Glyph* a = font.getMeshInterfaceForChar(L'A');
	GlyphTexture* aTexture = font.getTextureForChar(L'A');
	EXPECT_EQ(font.getMeshInterfaceForChar(L'A'), a);
	EXPECT_EQ(a->textures[0], aTexture);
	EXPECT_EQ(aTexture->referenceCount, 1);
	EXPECT_FALSE(a->autoRelease);
	EXPECT_FALSE(aTexture->autoRelease);

	Glyph* lStroke = font.getMeshInterfaceForChar(L'\u0141');
	EXPECT_NE(lStroke, a);
	EXPECT_NE(font.getTextureForChar(L'\u0141'), aTexture);
	EXPECT_EQ(font.glyphs.size(), 2u);
	EXPECT_EQ(font.textures.size(), 2u);
	// Both glyphs are the same low byte in the texture's log name.
	EXPECT_EQ(font.getTextureForChar(L'\u0141')->src, "A");

	// A texture asked for alone is cached and later shared by the mesh.
	GlyphTexture* b = font.getTextureForChar(L'b');
	EXPECT_EQ(font.getMeshInterfaceForChar(L'b')->textures[0], b);
	EXPECT_EQ(b->referenceCount, 1);

	// Borrowers that count and release the mesh never delete it: the font does.
	a->incrementReferenceCount();
	EXPECT_FALSE(a->decrementAndDelete());
	EXPECT_EQ(font.glyphs.at(L'A'), a);
}

// Unloading frees the GL objects of every cached glyph; loading uploads the same pixels again.
TEST_F(FontTest, unloadAndLoadRebuildTheCache) {
	Font font(FONT_PATH, 24, false);
	Glyph* glyph = font.getMeshInterfaceForChar(L'R');
	GlyphTexture* texture = font.textures.at(L'R');
	const std::vector<unsigned char> before = readTexture(texture);
	const GLuint oldName = texture->textureId;

	font.unload();
	EXPECT_FALSE(texture->loaded);
	EXPECT_FALSE(glyph->loaded);
	EXPECT_EQ(glIsTexture(oldName), GL_FALSE);
	EXPECT_EQ(glyph->vaoId, 0u);
	ASSERT_NE(texture->data, nullptr);

	font.load();
	EXPECT_TRUE(texture->loaded);
	EXPECT_TRUE(glyph->loaded);
	EXPECT_EQ(glIsTexture(texture->textureId), GL_TRUE);
	EXPECT_EQ(readTexture(texture), before);
	EXPECT_FALSE(font.loaded);
}

// A font that could not open its file reports it and serves empty glyphs instead of reading a null face.
TEST_F(FontTest, missingFileLogsAndServesEmptyGlyphs) {
	LogCapture log;
	Font font("fonts/none.ttf", 24, false);
	EXPECT_EQ(log.errors(), (std::vector<std::string>{"Couldn't load font: fonts/none.ttf"}));
	EXPECT_EQ(font.face, nullptr);
	EXPECT_EQ(font.size, 24);

	Glyph* glyph = font.getMeshInterfaceForChar(L'A');
	ASSERT_NE(glyph, nullptr);
	EXPECT_EQ(glyph->advance.x, 0);
	EXPECT_EQ(glyph->advance.y, 0);
	ASSERT_EQ(glyph->textures.size(), 1u);
	EXPECT_EQ(glyph->textures[0]->width, 0);
	EXPECT_EQ(glyph->textures[0]->height, 0);
	for(const Vertex& v : glyph->vertices) {
		EXPECT_EQ(v.x, 0.0f);
		EXPECT_EQ(v.y, 0.0f);
	}
	EXPECT_EQ(font.getMeshInterfaceForChar(L'A'), glyph);
	EXPECT_EQ(log.errors().size(), 1u);
}

// A font of fixed strikes draws at the strike nearest to the asked size when it holds no strike of that
// size (between two equally near strikes, the smaller, which stays inside the line the size sets aside);
// a size it holds is drawn as it is.
TEST_F(FontTest, aBitmapFontDrawsAtItsNearestStrike) {
	struct Case {
		int size;
		int strike;
	};
	const Case cases[] = {{8, 8}, {12, 12}, {16, 16}, {1, 8}, {9, 8}, {10, 8}, {11, 12}, {14, 12}, {15, 16},
		{24, 16}, {72, 16}};
	for(const Case& c : cases) {
		SCOPED_TRACE("size " + std::to_string(c.size));
		Font font(strikeFontPath(), c.size, false);
		ASSERT_NE(font.face, nullptr);
		Glyph* glyph = font.getMeshInterfaceForChar(L'A');
		GlyphTexture* texture = font.getTextureForChar(L'A');
		EXPECT_EQ(texture->width, c.strike / 2);
		EXPECT_EQ(texture->height, c.strike);
		EXPECT_EQ(kept(texture), framedBox(c.strike / 2, c.strike));
		EXPECT_EQ(glyph->advance.x, (c.strike / 2 + 1) * 64);
		EXPECT_EQ(glyph->vertices[0].y, static_cast<float>(c.strike));
		EXPECT_EQ(glyph->vertices[2].y, 0.0f);
		EXPECT_EQ(font.size, c.size);
	}
}

// A font whose character map is of no known encoding (as in Windows .fon fonts and bitmap fonts of a
// character set of their own) still maps each character to its own letter, whichever is asked first; a
// font with a Unicode map draws the same letters.
TEST_F(FontTest, charactersMapToTheirLettersWithOrWithoutAUnicodeMap) {
	for(const char* registry : {"DRIFTWING", "ISO10646"}) {
		SCOPED_TRACE(registry);
		const std::string file = std::string(registry) + ".bdf";
		TempDir::writeFile(file, bdfFont(registry, registry == std::string("ISO10646") ? "1" : "0", {LETTER_A, LETTER_B}));
		Font font(file, 8, false);
		ASSERT_NE(font.face, nullptr);
		for(const BitmapLetter& letter : {LETTER_B, LETTER_A, LETTER_B}) {
			SCOPED_TRACE(static_cast<char>(letter.c));
			Glyph* glyph = font.getMeshInterfaceForChar(letter.c);
			GlyphTexture* texture = font.getTextureForChar(letter.c);
			EXPECT_EQ(texture->width, 8);
			EXPECT_EQ(texture->height, 7);
			EXPECT_EQ(kept(texture), coverage(letter));
			EXPECT_EQ(glyph->advance.x, 8 * 64);
		}
	}
}

// FreeType sets pixel sizes from 1 to 65535 as asked (0 it draws at 1; a larger one, or a negative one
// passed on as unsigned, at 65535, where pictures outgrow every count a texture keeps): any other size is
// reported and leaves the font without a face, serving empty glyphs.
TEST_F(FontTest, aSizeOutsideOneTo65535LeavesTheFontWithoutAFace) {
	for(int size : {-5, 0, 65536, INT_MAX, INT_MIN}) {
		SCOPED_TRACE("size " + std::to_string(size));
		LogCapture log;
		Font font(FONT_PATH, size, false);
		EXPECT_EQ(log.errors(), (std::vector<std::string>{std::string("Couldn't load font: ") + FONT_PATH +
			" (pixel size " + std::to_string(size) + " is not from 1 to 65535)"}));
		EXPECT_EQ(font.face, nullptr);
		EXPECT_EQ(font.size, size);
		Glyph* glyph = font.getMeshInterfaceForChar(L'W');
		EXPECT_EQ(glyph->advance.x, 0);
		EXPECT_EQ(glyph->textures[0]->width, 0);
		EXPECT_EQ(glyph->textures[0]->height, 0);
	}
	// The ends of the range open (a bitmap font's strikes fit a texture at any size asked).
	struct End {
		std::string path;
		int size;
	};
	for(const End& end : {End{FONT_PATH, 1}, End{strikeFontPath(), 65535}}) {
		SCOPED_TRACE(end.path + " at " + std::to_string(end.size));
		LogCapture log;
		Font font(end.path, end.size, false);
		EXPECT_NE(font.face, nullptr);
		EXPECT_TRUE(log.errors().empty());
	}
}

// A scalable face opens only at sizes where its bounding box, scaled to the size, fits the largest texture
// the context takes, since that box bounds every glyph picture; past it the font is refused before anything
// is rendered ("W" alone at 30000 pixels cost FreeType 1.3 GB and 8 s, and then no texture took it). Open
// Sans' box is 1.75 em wide, 1.32 em tall: sizes are set against the context's limit. A bitmap font draws
// its own strikes, whatever the size asked.
TEST_F(FontTest, aSizeWhoseGlyphsOutgrowTheLargestTextureIsRefused) {
	GLint side = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
	ASSERT_GE(side, 1024);
	struct Case {
		std::string path;
		int size;
		bool opens;
	};
	const Case cases[] = {
		{FONT_PATH, side / 2, true},      // box 0.88 of the side wide
		{FONT_PATH, side * 3 / 5, false}, // box 1.05 of the side wide, though "W" alone would fit
		{FONT_PATH, 30000, false},
		{FONT_PATH, 65535, false},        // where FreeType declines to render "W" at all
		{strikeFontPath(), 30000, true},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.path + " at " + std::to_string(c.size));
		LogCapture log;
		Font font(c.path, c.size, false);
		if(!c.opens) {
			EXPECT_EQ(log.errors(), (std::vector<std::string>{"Couldn't load font: " + c.path + " (pixel size " +
				std::to_string(c.size) + " draws glyphs larger than the largest texture, " + std::to_string(side) + " x " +
				std::to_string(side) + " pixels)"}));
			EXPECT_EQ(font.size, c.size);
			// Rendering here would take seconds and gigabytes: stop unless the font was refused.
			EXPECT_EQ(font.face, nullptr);
			if(font.face != nullptr) {
				continue;
			}
			Glyph* glyph = font.getMeshInterfaceForChar(L'W');
			EXPECT_EQ(glyph->advance.x, 0);
			EXPECT_EQ(glyph->textures[0]->width, 0);
			EXPECT_EQ(glyph->textures[0]->height, 0);
			EXPECT_TRUE(glyph->textures[0]->loaded);
			continue;
		}
		EXPECT_TRUE(log.errors().empty());
		ASSERT_NE(font.face, nullptr);
		if(c.path == FONT_PATH) {
			// A small character keeps the render quick; it is drawn at the full size, as FreeType draws it.
			Glyph* glyph = font.getMeshInterfaceForChar(L'.');
			GlyphTexture* texture = font.getTextureForChar(L'.');
			EXPECT_EQ(glyph->textures[0], texture);
			const Reference r = render(L'.', c.size);
			ASSERT_GT(r.width, c.size / 10);
			EXPECT_EQ(texture->width, r.width);
			EXPECT_EQ(texture->height, r.rows);
			EXPECT_EQ(kept(texture), r.pixels);
			EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
		} else {
			// The nearest strike, 16 pixels: "A" is a framed box 8 wide.
			GlyphTexture* texture = font.getTextureForChar(L'A');
			EXPECT_EQ(texture->width, 8);
			EXPECT_EQ(texture->height, 16);
			EXPECT_EQ(kept(texture), framedBox(8, 16));
		}
	}
}

// Ending the FreeType library closes its faces: a font destroyed afterwards must not close its face again
// (the sanitizer run reports a double free).
TEST(FontWithoutEngineTest, destroyedAfterTheLibraryEnded) {
	ASSERT_EQ(tessary::freetypeLibrary, nullptr);
	ASSERT_EQ(FT_Init_FreeType(&tessary::freetypeLibrary), 0);
	auto* font = new Font(FONT_PATH, 12, false);
	EXPECT_NE(font->face, nullptr);
	FT_Done_FreeType(tessary::freetypeLibrary);
	tessary::freetypeLibrary = nullptr;
	delete font;
}

// Without a current context the font cannot ask the context that will draw it: it takes the 1024 x 1024
// pixels every OpenGL 3 context holds, which Open Sans' box (1.75 em wide) fits up to about 580 pixels.
TEST(FontWithoutEngineTest, withoutAContextTexturesAreTakenAs1024Pixels) {
	ASSERT_EQ(tessary::freetypeLibrary, nullptr);
	ASSERT_EQ(FT_Init_FreeType(&tessary::freetypeLibrary), 0);
	{
		LogCapture log;
		Font fits(FONT_PATH, 560, false);
		Font refused(FONT_PATH, 600, false);
		EXPECT_NE(fits.face, nullptr);
		EXPECT_EQ(refused.face, nullptr);
		EXPECT_EQ(log.errors(), (std::vector<std::string>{std::string("Couldn't load font: ") + FONT_PATH +
			" (pixel size 600 draws glyphs larger than the largest texture, 1024 x 1024 pixels)"}));
	}
	FT_Done_FreeType(tessary::freetypeLibrary);
	tessary::freetypeLibrary = nullptr;
}

// Without the library nothing can be opened: reported like a missing file.
TEST(FontWithoutEngineTest, noLibraryIsReported) {
	LogCapture log;
	Font font(FONT_PATH, 12, false);
	EXPECT_EQ(font.face, nullptr);
	EXPECT_EQ(log.errors(), (std::vector<std::string>{std::string("Couldn't load font: ") + FONT_PATH}));
}
