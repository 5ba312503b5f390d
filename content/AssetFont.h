#pragma once

// Font asset ("font"): a font file under "assets/fonts/" opened at "size" pixels (24 by default).
// Owns the font.

#include "content/Asset.h"

class Font;

class AssetFont : public Asset {
public:
	Font* font; // not auto-released; deleted by the asset's destructor whatever counts others hold

	AssetFont(Json::Value json, Scenario* scenario);
	~AssetFont() override;
	AssetFont(const AssetFont&) = delete;
	AssetFont& operator=(const AssetFont&) = delete;

	static AssetFont* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
