/*
 * Drives one OpenAL source through its id and records each command in the source's state and
 * looping fields, so getCurrentSample and the subclasses' updates read the recorded state until
 * the source's own update polls OpenAL.
 */
#include "audio/OpenAL_Sound.h"

#include "audio/OpenAL_Source.h"

#include <glm/glm.hpp>

std::map<std::string, float> OpenAL_Sound::categoryGains = {
    {"other", 1.0f},
    {"music", 1.0f},
    {"sfx", 1.0f},
    {"voice", 1.0f},
};

OpenAL_Sound::OpenAL_Sound(OpenAL_Source* soundSource, bool autoRelease, const std::string& soundCategory)
    : NodeResource(autoRelease), category(soundCategory), source(soundSource) {}

OpenAL_Sound::~OpenAL_Sound() {
	if(source != nullptr) {
		source->decrementAndDelete();
	}
}

float OpenAL_Sound::categoryGain() {
	// operator[] adds a missing category with 0.
	return categoryGains[category];
}

int32_t OpenAL_Sound::getCurrentSample() {
	// Goes by the recorded state: a source that finished after the last update still reads as
	// playing here and is asked for its offset.
	if(source->state != AL_PLAYING && source->state != AL_PAUSED) {
		return -1;
	}
	ALint offset = 0;
	alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
	return offset;
}

void OpenAL_Sound::play(bool loop) {
	// The category's gain is read only here, so a change to categoryGains reaches a sound from its
	// next play on.
	alSourcef(source->sourceId, AL_GAIN, gain * categoryGain());
	source->looping = loop;
	alSourcei(source->sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
	alSourcePlay(source->sourceId);
	source->state = AL_PLAYING;
}

void OpenAL_Sound::pause() {
	alSourcePause(source->sourceId);
	source->looping = false;
	source->state = AL_PAUSED;
}

void OpenAL_Sound::stop() {
	alSourceStop(source->sourceId);
	source->looping = false;
	source->state = AL_STOPPED;
}

void OpenAL_Sound::update(Step* step) {
	source->update(step);
	if(source->positional) {
		const glm::vec3 position = getWorldPosition(0);
		alSource3f(source->sourceId, AL_POSITION, position.x, position.y, position.z);
	}
}
