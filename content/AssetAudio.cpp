#include "content/AssetAudio.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"

AssetAudio::AssetAudio(Json::Value json, Scenario* scenario) : Asset(json, scenario), sound(nullptr) {
	std::string path = resolveSrc(json, "NO_AUDIO", "assets/audio/",
		"Loaded audio without a src: SCENE substitution in effect.", "assets/engine basics/SCENE.ogg");
	bool stream = json.get("stream", false).asBool();
	std::string category = json.get("category", "other").asString();
	if(stream) {
		sound = new OpenAL_SoundStream(path.c_str(), 4410, 4, category);
	} else {
		sound = new OpenAL_SoundSimple(path.c_str(), false, category);
	}
}

AssetAudio::~AssetAudio() {
	// A simple sound made without auto-release leaves its source and decoded file alive when it is deleted;
	// both were made for this sound alone and go with it. A stream frees its own.
	OpenAL_Source* source = nullptr;
	OpenAL_Buffer* buffer = nullptr;
	if(dynamic_cast<OpenAL_SoundSimple*>(sound) != nullptr) {
		source = sound->source;
		buffer = source->buffer;
	}
	delete sound;
	delete source;
	delete buffer;
}

AssetAudio* AssetAudio::create(Json::Value json, Scenario* scenario) {
	return new AssetAudio(json, scenario);
}

void AssetAudio::load() {
	if(!loaded) {
		sound->load();
	}
	NodeLoadable::load();
}

void AssetAudio::unload() {
	if(loaded) {
		sound->unload();
	}
	NodeLoadable::unload();
}
