#pragma once

// A sound that plays one whole decoded file from one buffer. Builds its buffer and source itself with its
// own auto-release flag: made with auto-release, deleting the sound deletes the source and the buffer.

#include "audio/OpenAL_Sound.h"

class OpenAL_SoundSimple : public OpenAL_Sound {
public:
	OpenAL_SoundSimple(const char* path, bool autoRelease, const std::string& category);

	// Polls the source and keeps its sample offset in currentSample (-1 when not playing or paused).
	void update(Step* step) override;
};
