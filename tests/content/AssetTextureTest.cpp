// Texture assets: where "src" leads, plain or nine-sliced with or without mipmaps, uploads only at load,
// and the texture owned by the asset.

#include "content/AssetTexture.h"

#include "render/Texture.h"
#include "render/Texture_NineSliced.h"
#include "support/ContentEngine.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/SrcCases.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const bool engine = ContentEngine::install();

const char* const MOTTLE_WARNING = "Loaded texture without a src: Mottle substitution in effect.";

} // namespace

TEST(AssetTexture, srcLeadsIntoTheTextureFolderOrToTheMottle) {
	for(const SrcCase& c : srcCases("texture", "NO_TEXTURE", "ui/sky.png", "assets/engine basics/img_mottle.jpg",
		    "assets/textures/", "assets/textures/ui/sky.png")) {
		SCOPED_TRACE(c.label);
		LogCapture log;
		std::unique_ptr<AssetTexture> asset(AssetTexture::create(parseJson(c.json), nullptr));
		EXPECT_EQ(asset->texture->src, c.expected);
		EXPECT_EQ(log.warnings(), c.missing ? std::vector<std::string>{MOTTLE_WARNING} : std::vector<std::string>{});
	}
}

TEST(AssetTexture, nineSlicedAndMipmapsFollowTheirKeys) {
	struct Case {
		const char* json;
		bool nineSliced;
		bool mipmaps;
	};
	const Case cases[] = {
		{R"({"src": "a.png"})", false, true},
		{R"({"src": "a.png", "nineSliced": true, "generateMipmaps": false})", true, false},
		{R"({"src": "a.png", "nineSliced": true})", true, true},
		{R"({"src": "a.png", "generateMipmaps": false})", false, false},
		// Null converts to false.
		{R"({"src": "a.png", "nineSliced": null, "generateMipmaps": null})", false, false},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		std::unique_ptr<AssetTexture> asset(AssetTexture::create(parseJson(c.json), nullptr));
		Texture* texture = asset->texture;
		EXPECT_EQ(dynamic_cast<Texture_NineSliced*>(texture) != nullptr, c.nineSliced);
		EXPECT_EQ(texture->useMipmaps, c.mipmaps);
		EXPECT_TRUE(texture->storeData);
		EXPECT_FALSE(texture->autoRelease);
	}
}

TEST(AssetTexture, theImageIsUploadedAtLoadAndFreedAtUnload) {
	std::unique_ptr<AssetTexture> asset(AssetTexture::create(parseJson(R"({"id": "m"})"), nullptr));
	Texture* texture = asset->texture;
	EXPECT_FALSE(texture->loaded);
	EXPECT_EQ(texture->textureId, 0u);

	asset->load();
	EXPECT_TRUE(asset->loaded);
	ASSERT_TRUE(texture->loaded);
	EXPECT_TRUE(glIsTexture(texture->textureId));
	EXPECT_EQ(texture->width, 128);
	EXPECT_EQ(texture->height, 128);
	unsigned int first = texture->textureId;
	asset->load(); // loaded already: no second upload
	EXPECT_EQ(texture->textureId, first);

	asset->unload();
	EXPECT_FALSE(asset->loaded);
	EXPECT_FALSE(texture->loaded);
	EXPECT_FALSE(glIsTexture(first));
}

// The asset deletes its texture whatever counts others still hold on it.
TEST(AssetTexture, theTextureGoesWithTheAssetWhateverItsCount) {
	auto* asset = AssetTexture::create(parseJson(R"({"src": "a.png"})"), nullptr);
	asset->texture->incrementReferenceCount();
	asset->texture->incrementReferenceCount();
	EXPECT_FALSE(asset->texture->decrementAndDelete()); // not auto-released: a release never deletes it
	delete asset; // a leak here fails the sanitizer run
}
