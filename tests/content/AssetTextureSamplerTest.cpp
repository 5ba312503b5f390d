// Texture-sampler assets: the definition file found through "src", the image path taken from the
// definition's folder (either slash), the region's defaults, the texture uploaded at construction, and
// unreadable definitions leaving no sampler.

#include "content/AssetTextureSampler.h"

#include "render/Texture.h"
#include "render/TextureSampler.h"
#include "support/ContentEngine.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/SrcCases.h"
#include "support/TempDir.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const bool engine = ContentEngine::install();

const char* const MOTTLE_WARNING = "Could not parse texture sampler definition, using mottle default";

std::unique_ptr<AssetTextureSampler> make(const std::string& json) {
	return std::unique_ptr<AssetTextureSampler>(AssetTextureSampler::create(parseJson(json), nullptr));
}

// The sampled image's path, or "no sampler".
std::string imageOf(const AssetTextureSampler& asset) {
	return asset.sampler != nullptr ? asset.sampler->texture->src : "no sampler";
}

} // namespace

TEST(AssetTextureSampler, srcLeadsIntoTheTextureFolderOrToTheMottleDefinition) {
	TempDir::writeFile("assets/textures/ui/panel.def", R"({"t": "panel.png"})");
	// The built-in definition names the mottle beside it; the empty "src" names the folder itself.
	for(const SrcCase& c : srcCases("textureSampler", "NO_TEXTURE", "ui/panel.def",
		    "assets/engine basics/img_mottle.jpg", "no sampler", "assets/textures/ui/panel.png")) {
		SCOPED_TRACE(c.label);
		LogCapture log;
		auto asset = make(c.json);
		EXPECT_EQ(imageOf(*asset), c.expected);
		EXPECT_EQ(log.warnings(), c.missing ? std::vector<std::string>{MOTTLE_WARNING} : std::vector<std::string>{});
	}
}

TEST(AssetTextureSampler, theImageIsFoundInTheDefinitionsFolderAfterEitherSlash) {
	struct Case {
		const char* file;     // under assets/textures/
		const char* src;      // as written in the asset object (JSON text)
		const char* definition;
		const char* image;
	};
	const Case cases[] = {
		{"sheet.def", "sheet.def", R"({"t": "sheet.png"})", "assets/textures/sheet.png"},
		{"ui/a/b.def", "ui/a/b.def", R"({"t": "b.png"})", "assets/textures/ui/a/b.png"},
		{"ui\\b.def", "ui\\\\b.def", R"({"t": "b.png"})", "assets/textures/ui/b.png"},
		{"ui/x\\y\\c.def", "ui/x\\\\y\\\\c.def", R"({"t": "c.png"})", "assets/textures/ui/x\\y/c.png"},
		{"ui/d.def", "ui/d.def", R"({"t": "../d.png"})", "assets/textures/ui/../d.png"},
		// Without "t" the default is appended to the folder like any name.
		{"ui/e.def", "ui/e.def", R"({"w": 8})", "assets/textures/ui/assets/engine basics/img_mottle.jpg"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.file);
		TempDir::writeFile(std::string("assets/textures/") + c.file, c.definition);
		LogCapture log;
		auto asset = make(std::string(R"({"type": "textureSampler", "src": ")") + c.src + "\"}");
		EXPECT_EQ(imageOf(*asset), c.image);
		EXPECT_TRUE(log.warnings().empty());
	}
}

TEST(AssetTextureSampler, theRegionIsReadWithItsDefaults) {
	struct Case {
		const char* definition;
		float u, v, w, h;
	};
	const Case cases[] = {
		{R"({"t": "p.png"})", 0, 0, 256, 256},
		{R"({"t": "p.png", "u": 16, "v": 32.5, "w": 64, "h": 8})", 16, 32.5f, 64, 8},
		{R"({"t": "p.png", "u": null, "w": null})", 0, 0, 0, 256},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.definition);
		TempDir::writeFile("assets/textures/region.def", c.definition);
		auto asset = make(R"({"src": "region.def"})");
		ASSERT_NE(asset->sampler, nullptr);
		EXPECT_EQ(asset->sampler->u, c.u);
		EXPECT_EQ(asset->sampler->v, c.v);
		EXPECT_EQ(asset->sampler->width, c.w);
		EXPECT_EQ(asset->sampler->height, c.h);
	}
}

TEST(AssetTextureSampler, theTextureIsUploadedWhileTheAssetIsMade) {
	auto asset = make(R"({"id": "mottle"})");
	ASSERT_NE(asset->sampler, nullptr);
	Texture* texture = asset->sampler->texture;
	EXPECT_TRUE(asset->sampler->loaded);
	EXPECT_TRUE(texture->loaded);
	EXPECT_TRUE(glIsTexture(texture->textureId));
	EXPECT_EQ(texture->width, 128);
	EXPECT_FALSE(texture->autoRelease);
	EXPECT_TRUE(texture->storeData);
	EXPECT_TRUE(texture->useMipmaps);
	EXPECT_EQ(texture->referenceCount, 1);
	// The asset's own flag starts false and only switches.
	EXPECT_FALSE(asset->loaded);
	asset->load();
	EXPECT_TRUE(asset->loaded);
	asset->unload();
	EXPECT_FALSE(asset->loaded);
	EXPECT_FALSE(texture->loaded);
	EXPECT_FALSE(glIsTexture(texture->textureId));
	// Deleting the asset frees the sampler and its texture (a leak fails the sanitizer run).
}

TEST(AssetTextureSampler, anUnreadableDefinitionLeavesNoSamplerAndNoWarning) {
	TempDir::writeFile("assets/textures/broken.def", "not { json");
	struct Case {
		const char* src;
		std::vector<std::string> errors;
	};
	const Case cases[] = {
		{"broken.def", {}},
		{"absent.def", {"File \"assets/textures/absent.def\" could not be opened for reading."}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.src);
		LogCapture log;
		auto asset = make(std::string(R"({"src": ")") + c.src + "\"}");
		EXPECT_EQ(asset->sampler, nullptr);
		EXPECT_TRUE(log.warnings().empty());
		EXPECT_EQ(log.errors(), c.errors);
		asset->load();
		EXPECT_TRUE(asset->loaded);
		asset->unload();
		EXPECT_FALSE(asset->loaded);
	}
}
