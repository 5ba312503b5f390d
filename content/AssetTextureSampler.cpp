#include "content/AssetTextureSampler.h"

#include "core/FileUtils.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"

AssetTextureSampler::AssetTextureSampler(Json::Value json, Scenario* scenario) :
	Asset(json, scenario), sampler(nullptr) {
	std::string path = resolveSrc(json, "NO_TEXTURE", "assets/textures/",
		"Could not parse texture sampler definition, using mottle default", "assets/engine basics/img_mottle.jpg.def");

	// An unreadable file was reported by readFile; one that does not parse leaves the asset without a sampler.
	std::string text = FileUtils::readFile(path);
	Json::Value definition;
	std::string errors;
	if(!FileUtils::parseJson(text, &definition, &errors)) {
		return;
	}

	// Every key is read before anything is made, so a key of the wrong JSON type leaves nothing behind.
	float u = definition.get("u", 0).asFloat();
	float v = definition.get("v", 0).asFloat();
	float w = definition.get("w", 256).asFloat();
	float h = definition.get("h", 256).asFloat();
	std::string image = definition.get("t", "assets/engine basics/img_mottle.jpg").asString();

	std::string::size_type slash = path.find_last_of("/\\");
	std::string folder = slash == std::string::npos ? path : path.substr(0, slash);
	Texture* texture = new Texture(folder + "/" + image, true, false, true);
	sampler = new TextureSampler(texture, w, h, u, v);
	sampler->load();
}

AssetTextureSampler::~AssetTextureSampler() {
	if(sampler != nullptr) {
		// The sampler only gives back its count on the texture (made without auto-release); the texture was
		// made for this asset alone, so it goes too.
		Texture* texture = sampler->texture;
		delete sampler;
		delete texture;
	}
}

AssetTextureSampler* AssetTextureSampler::create(Json::Value json, Scenario* scenario) {
	return new AssetTextureSampler(json, scenario);
}

void AssetTextureSampler::load() {
	if(!loaded && sampler != nullptr) {
		sampler->load();
	}
	NodeLoadable::load();
}

void AssetTextureSampler::unload() {
	if(loaded && sampler != nullptr) {
		sampler->unload();
	}
	NodeLoadable::unload();
}
