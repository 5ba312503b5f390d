#pragma once

// Texture asset ("texture"): a plain or nine-sliced texture made from an image under "assets/textures/".
// The image is read and uploaded when the asset is loaded. Owns the texture.

#include "content/Asset.h"

class Texture;

class AssetTexture : public Asset {
public:
	Texture* texture; // a Texture_NineSliced when "nineSliced" is true; not auto-released, deleted by the
	                  // asset's destructor whatever counts others hold

	AssetTexture(Json::Value json, Scenario* scenario);
	~AssetTexture() override;
	AssetTexture(const AssetTexture&) = delete;
	AssetTexture& operator=(const AssetTexture&) = delete;

	static AssetTexture* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
