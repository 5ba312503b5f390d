/*
 * Turns scenario JSON objects into assets through a registry of factories keyed by type text. The
 * map sits in a function-local static behind registry(), so factories bound during static
 * initialisation, including registerBuiltInTypes run from typesRegistered, find it built whatever
 * the order of source files. create reads the object's "type" and passes the JSON to that factory.
 */
#include "content/Asset.h"

#include "content/AssetAudio.h"
#include "content/AssetConversation.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "core/Log.h"

#include <utility>

std::map<std::string, AssetFactory>& Asset::factories = Asset::registry();
// A refused registration surfaces only as false here; kinds after it stay unregistered.
bool Asset::typesRegistered = Asset::registerBuiltInTypes();

std::map<std::string, AssetFactory>& Asset::registry() {
	static std::map<std::string, AssetFactory> map;
	return map;
}

Asset::Asset(Json::Value json, Scenario* scenario) :
	scenario(scenario),
	id(json.get("id", "NO_ID").asString()),
	type(json.get("type", "NO_TYPE").asString()) {}

bool Asset::registerType(const std::string& type, AssetFactory factory) {
	// emplace leaves an existing entry untouched, so a duplicate returns false and the first
	// factory stays.
	if(!registry().emplace(type, std::move(factory)).second) {
		Log::error("Asset type registration failed; type \"" + type + "\" already registered.");
		return false;
	}
	return true;
}

Asset* Asset::create(Json::Value json, Scenario* scenario) {
	std::string type = json.get("type", "NO_TYPE").asString();
	auto found = registry().find(type);
	if(found == registry().end()) {
		Log::error("Asset type \"" + type + "\" is unregistered; asset not allocated.");
		return nullptr;
	}
	return found->second(json, scenario);
}

bool Asset::registerBuiltInTypes() {
	return registerType("texture", AssetTexture::create)
		&& registerType("textureSampler", AssetTextureSampler::create)
		&& registerType("audio", AssetAudio::create)
		&& registerType("font", AssetFont::create)
		&& registerType("conversation", AssetConversation::create)
		&& registerType("mesh", AssetMesh::create);
}

std::string Asset::resolveSrc(const Json::Value& json, const std::string& sentinel, const std::string& folder,
	const std::string& warning, const std::string& substitute) {
	std::string src = json.get("src", sentinel).asString();
	// A "src" whose text equals the sentinel also counts as absent.
	if(src == sentinel) {
		Log::warn(warning);
		return substitute;
	}
	return folder + src;
}
