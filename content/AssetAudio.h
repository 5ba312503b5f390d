#pragma once

// Audio asset ("audio"): a sound made from a file under "assets/audio/", played from one buffer or, with
// "stream", through a ring of 4 buffers of 4410 values. Owns the sound and the source and decoded buffer
// made for it.

#include "content/Asset.h"

class OpenAL_Sound;

class AssetAudio : public Asset {
public:
	OpenAL_Sound* sound; // an OpenAL_SoundStream when "stream" is true, else an OpenAL_SoundSimple; not
	                     // auto-released; the destructor deletes it and, for a simple sound, its source and
	                     // decoded buffer (a stream frees those itself)

	AssetAudio(Json::Value json, Scenario* scenario);
	~AssetAudio() override;
	AssetAudio(const AssetAudio&) = delete;
	AssetAudio& operator=(const AssetAudio&) = delete;

	static AssetAudio* create(Json::Value json, Scenario* scenario);

	void load() override;
	void unload() override;
};
