/*
 * Chains a new buffer into a new source, both with the sound's auto-release flag, and tracks the
 * playback offset each step.
 */
#include "audio/OpenAL_SoundSimple.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"

OpenAL_SoundSimple::OpenAL_SoundSimple(const char* path, bool autoRelease, const std::string& soundCategory)
    : NodeResource(autoRelease),
      OpenAL_Sound(new OpenAL_Source(new OpenAL_Buffer(path, autoRelease), autoRelease), autoRelease, soundCategory) {}

void OpenAL_SoundSimple::update(Step* step) {
	OpenAL_Sound::update(step);
	// The state was just polled by the base update, so it matches OpenAL as of this step.
	if(source->state == AL_PLAYING || source->state == AL_PAUSED) {
		ALint offset = 0;
		alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
		currentSample = offset;
	} else {
		currentSample = -1;
	}
}
