#include "content/Scenario.h"

#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "core/FileUtils.h"
#include "core/Log.h"

Scenario* Scenario::current = nullptr;
AssetTexture* Scenario::defaultTexture = nullptr;
AssetTextureSampler* Scenario::defaultTextureSampler = nullptr;
AssetAudio* Scenario::defaultAudio = nullptr;
AssetFont* Scenario::defaultFont = nullptr;
AssetMesh* Scenario::defaultMesh = nullptr;
std::vector<Asset*> Scenario::defaultAssets;

namespace {

// Makes one DEFAULT asset from its fixed object when none exists yet, and loads it: no scenario loads the
// DEFAULT assets, and a fallback texture that was never uploaded would draw black.
template<typename Kind>
void makeDefault(Kind*& slot, const char* type, const char* src, Scenario* scenario) {
	if(slot != nullptr) {
		return;
	}
	Json::Value json(Json::objectValue);
	json["id"] = "DEFAULT";
	json["type"] = type;
	json["src"] = src;
	slot = Kind::create(json, scenario);
	slot->load();
	Scenario::defaultAssets.push_back(slot);
}

// Applies the typed lookups' rule: the asset of the kind, or the DEFAULT one after the kind's warning.
template<typename Kind>
Kind* lookup(const char* type, const std::string& id, const char* name, Kind* fallback) {
	Kind* found = dynamic_cast<Kind*>(Scenario::current->getAsset(type, id));
	if(found != nullptr) {
		return found;
	}
	Log::warn(std::string(name) + " \"" + id + "\" not found.");
	return fallback;
}

} // namespace

Scenario::Scenario(std::string path) : NodeResource(false), src(path) {
	createDefaultAssets();
	readAssets();
}

Scenario::~Scenario() {
	for(auto& byType : assets) {
		for(auto& byId : byType.second) {
			delete byId.second;
		}
	}
	assets.clear();
}

void Scenario::createDefaultAssets() {
	makeDefault(defaultTexture, "texture", "../engine basics/img_mottle.jpg", this);
	makeDefault(defaultTextureSampler, "textureSampler", "../engine basics/img_mottle.jpg.def", this);
	makeDefault(defaultAudio, "audio", "../engine basics/SCENE.ogg", this);
	makeDefault(defaultFont, "font", "../engine basics/OpenSans-Regular.ttf", this);
	makeDefault(defaultMesh, "mesh", "../engine basics/Vantor2_logo.obj", this);
}

void Scenario::readAssets() {
	std::string errors;
	if(!FileUtils::parseJson(FileUtils::readFile(src), &root, &errors)) {
		Log::error("JSON parse failed: " + errors);
		return;
	}
	// A top level or an "assets" of the wrong JSON kind is reported and gives no assets; one bad entry is
	// reported and skipped, and the others are still read.
	if(!root.isObject()) {
		if(!root.isNull()) {
			Log::error("Scenario \"" + src + "\" is not a JSON object; no assets read.");
		}
		return;
	}
	const Json::Value& list = root["assets"];
	if(!list.isArray()) {
		if(list.isObject() && !list.empty()) {
			Log::error("Scenario \"" + src + "\": \"assets\" is not an array; no assets read.");
		}
		return;
	}
	for(Json::ArrayIndex i = 0; i < list.size(); ++i) {
		Asset* asset = nullptr;
		std::string failure;
		try {
			asset = Asset::create(list[i], this);
		} catch(const Json::Exception& e) {
			failure = e.what();
		} catch(const char* text) {
			failure = text;
		}
		if(!failure.empty()) {
			Log::error("Scenario \"" + src + "\": asset " + std::to_string(i) + " skipped: " + failure);
			continue;
		}
		if(asset == nullptr) {
			continue;
		}
		Asset*& slot = assets[asset->type][asset->id];
		// The scenario never reaches a replaced asset again, so it goes now.
		delete slot;
		slot = asset;
	}
}

Asset* Scenario::getAsset(std::string type, std::string id) {
	auto byType = assets.find(type);
	if(byType == assets.end()) {
		Log::warn("No asset of type \"" + type + "\" found.");
		return nullptr;
	}
	auto byId = byType->second.find(id);
	if(byId == byType->second.end()) {
		Log::warn("No asset with the id \"" + id + "\" found for type \"" + type + "\".");
		return nullptr;
	}
	return byId->second;
}

AssetTexture* Scenario::getTexture(std::string id) {
	return lookup("texture", id, "Texture", defaultTexture);
}

AssetAudio* Scenario::getAudio(std::string id) {
	return lookup("audio", id, "Audio", defaultAudio);
}

AssetFont* Scenario::getFont(std::string id) {
	return lookup("font", id, "Font", defaultFont);
}

AssetMesh* Scenario::getMesh(std::string id) {
	return lookup("mesh", id, "Mesh", defaultMesh);
}

void Scenario::load() {
	if(!loaded) {
		for(auto& byType : assets) {
			for(auto& byId : byType.second) {
				byId.second->load();
			}
		}
	}
	NodeLoadable::load();
}

void Scenario::unload() {
	if(loaded) {
		for(auto& byType : assets) {
			for(auto& byId : byType.second) {
				byId.second->unload();
			}
		}
	}
	NodeLoadable::unload();
}
