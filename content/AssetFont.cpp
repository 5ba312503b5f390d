/*
 * Creates the font from the path resolveSrc gives, with the NO_FONT marker and Open Sans as
 * substitute; load and unload reach the font only when the flag changes.
 */
#include "content/AssetFont.h"

#include "ui/Font.h"

AssetFont::AssetFont(Json::Value json, Scenario* scenario) : Asset(json, scenario), font(nullptr) {
	std::string path = resolveSrc(json, "NO_FONT", "assets/fonts/",
		"Loaded font without a src: Open Sans substitution in effect.", "assets/engine basics/OpenSans-Regular.ttf");
	int size = json.get("size", 24).asInt(); // pixels
	font = new Font(path, size, false);
}

AssetFont::~AssetFont() {
	delete font;
}

AssetFont* AssetFont::create(Json::Value json, Scenario* scenario) {
	return new AssetFont(json, scenario);
}

void AssetFont::load() {
	// The guard keeps a repeated load from loading the font again.
	if(!loaded) {
		font->load();
	}
	NodeLoadable::load();
}

void AssetFont::unload() {
	if(loaded) {
		font->unload();
	}
	NodeLoadable::unload();
}
