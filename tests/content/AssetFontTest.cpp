// Font assets: where "src" leads (a font that cannot be opened names its path), the pixel size and its
// default, sizes refused, load forwarded.

#include "content/AssetFont.h"

#include "support/ContentEngine.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/SrcCases.h"
#include "ui/Font.h"
#include "ui/GlyphTexture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const bool engine = ContentEngine::install();

const char* const SANS_WARNING = "Loaded font without a src: Open Sans substitution in effect.";

std::unique_ptr<AssetFont> make(const std::string& json) {
	return std::unique_ptr<AssetFont>(AssetFont::create(parseJson(json), nullptr));
}

} // namespace

// A file that does not open is reported with its path, so the log shows where "src" led.
TEST(AssetFont, srcLeadsIntoTheFontFolderOrToOpenSans) {
	for(const SrcCase& c : srcCases("font", "NO_FONT", "menu/missing.ttf", "",
		    "Couldn't load font: assets/fonts/", "Couldn't load font: assets/fonts/menu/missing.ttf")) {
		SCOPED_TRACE(c.label);
		LogCapture log;
		auto asset = make(c.json);
		EXPECT_EQ(log.errors(), c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});
		EXPECT_EQ(asset->font->face != nullptr, c.missing);
		EXPECT_EQ(log.warnings(), c.missing ? std::vector<std::string>{SANS_WARNING} : std::vector<std::string>{});
	}
}

TEST(AssetFont, theSizeIsReadInPixelsWith24AsDefault) {
	struct Case {
		const char* json;
		int size;
	};
	const Case cases[] = {
		{R"({})", 24},
		{R"({"size": 12})", 12},
		{R"({"size": null})", 0},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		auto asset = make(c.json);
		EXPECT_EQ(asset->font->size, c.size);
		EXPECT_FALSE(asset->font->autoRelease);
	}
}

// A size from the file that no font can take is reported with the file and the size; the asset still
// stands under its id, with a font that has no face and serves empty glyphs.
TEST(AssetFont, aSizeOutsideOneTo65535GivesAFontWithoutAFace) {
	for(const char* size : {"-5", "0", "null", "100000"}) {
		SCOPED_TRACE(size);
		LogCapture log;
		auto asset = make(std::string(R"({"id": "HUD", "src": "../engine basics/OpenSans-Regular.ttf", "size": )") + size + "}");
		const std::string read = size == std::string("null") ? "0" : size;
		EXPECT_EQ(log.errors(), (std::vector<std::string>{"Couldn't load font: assets/fonts/../engine basics/"
			"OpenSans-Regular.ttf (pixel size " + read + " is not from 1 to 65535)"}));
		EXPECT_EQ(asset->id, "HUD");
		EXPECT_EQ(asset->font->face, nullptr);
		EXPECT_EQ(asset->font->getTextureForChar(L'W')->width, 0);
	}
}

// A scenario entry may ask for a size whose glyphs no texture takes: refused before any rendering, and
// reported with the file, the size and the context's largest texture.
TEST(AssetFont, aSizeWhoseGlyphsOutgrowTheLargestTextureGivesAFontWithoutAFace) {
	GLint side = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
	ASSERT_GT(side, 0);
	LogCapture log;
	auto asset = make(R"({"id": "HUD", "src": "../engine basics/OpenSans-Regular.ttf", "size": 30000})");
	EXPECT_EQ(log.errors(), (std::vector<std::string>{"Couldn't load font: assets/fonts/../engine basics/"
		"OpenSans-Regular.ttf (pixel size 30000 draws glyphs larger than the largest texture, " + std::to_string(side) +
		" x " + std::to_string(side) + " pixels)"}));
	EXPECT_EQ(asset->id, "HUD");
	EXPECT_EQ(asset->font->size, 30000);
	ASSERT_EQ(asset->font->face, nullptr); // else the next line renders for seconds
	EXPECT_EQ(asset->font->getTextureForChar(L'W')->width, 0);
}

// The font keeps no flag of its own; its cached glyph textures show what reached it.
TEST(AssetFont, loadAndUnloadReachTheFont) {
	auto asset = make(R"({})");
	asset->load();
	EXPECT_TRUE(asset->loaded);
	GlyphTexture* glyph = asset->font->getTextureForChar(L'A');
	ASSERT_TRUE(glyph->loaded);
	asset->unload();
	EXPECT_FALSE(asset->loaded);
	EXPECT_FALSE(glyph->loaded);
	asset->load();
	EXPECT_TRUE(glyph->loaded);
}
