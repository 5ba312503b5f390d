#pragma once

// Texture-sampler asset ("textureSampler"): reads a definition file under "assets/textures/" (a JSON object
// with "u", "v", "w", "h" and the image name "t", relative to the definition file's folder) and makes a
// sampler over a texture of that image, uploaded at once. Owns the sampler and its texture.

#include "content/Asset.h"

class TextureSampler;

class AssetTextureSampler : public Asset {
public:
	TextureSampler* sampler; // null when the definition file could not be read or parsed; deleted, together
	                         // with the texture made for it, by the asset's destructor

	AssetTextureSampler(Json::Value json, Scenario* scenario);
	~AssetTextureSampler() override;
	AssetTextureSampler(const AssetTextureSampler&) = delete;
	AssetTextureSampler& operator=(const AssetTextureSampler&) = delete;

	static AssetTextureSampler* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
