/*
 * Picks the texture class from "nineSliced" and passes "generateMipmaps", true by default, to
 * either one. The path comes from resolveSrc, with the mottle image as substitute. Load and unload
 * reach the texture only when the flag changes.
 */
#include "content/AssetTexture.h"

#include "render/Texture.h"
#include "render/Texture_NineSliced.h"

AssetTexture::AssetTexture(Json::Value json, Scenario* scenario) : Asset(json, scenario), texture(nullptr) {
	std::string path = resolveSrc(json, "NO_TEXTURE", "assets/textures/",
		"Loaded texture without a src: Mottle substitution in effect.", "assets/engine basics/img_mottle.jpg");
	bool nineSliced = json.get("nineSliced", false).asBool();
	bool generateMipmaps = json.get("generateMipmaps", true).asBool();
	if(nineSliced) {
		texture = new Texture_NineSliced(path, false, generateMipmaps);
	} else {
		// The plain texture takes an extra leading flag, true here, that the nine-sliced one
		// lacks.
		texture = new Texture(path, true, false, generateMipmaps);
	}
}

AssetTexture::~AssetTexture() {
	delete texture;
}

AssetTexture* AssetTexture::create(Json::Value json, Scenario* scenario) {
	return new AssetTexture(json, scenario);
}

void AssetTexture::load() {
	if(!loaded) {
		texture->load();
	}
	NodeLoadable::load();
}

void AssetTexture::unload() {
	if(loaded) {
		texture->unload();
	}
	NodeLoadable::unload();
}
