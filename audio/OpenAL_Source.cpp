#include "audio/OpenAL_Source.h"

#include "audio/OpenAL_Buffer.h"

OpenAL_Source::OpenAL_Source(OpenAL_Buffer* sourceBuffer, bool autoRelease)
    : NodeResource(autoRelease), buffer(sourceBuffer) {
	alGenSources(1, &sourceId);
	alSourcei(sourceId, AL_LOOPING, AL_FALSE);
	alSourcef(sourceId, AL_PITCH, 1.0f);
	alSourcef(sourceId, AL_GAIN, 1.0f);
	alDopplerFactor(1.0f);
	alDopplerVelocity(1.0f);
	alSource3f(sourceId, AL_POSITION, 0.0f, 0.0f, 0.0f);
	alSource3f(sourceId, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
	alSourcef(sourceId, AL_ROLLOFF_FACTOR, 1.0f);
	const ALfloat direction[] = {1.0f, 0.0f, 0.0f};
	alSourcefv(sourceId, AL_DIRECTION, direction);
	if(!positional) {
		// At the listener and moving with it: every sound is heard unattenuated, wherever its node hangs.
		alSourcei(sourceId, AL_SOURCE_RELATIVE, AL_TRUE);
	}
	if(buffer != nullptr) {
		alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(buffer->bufferId));
		buffer->incrementReferenceCount();
	}
}

OpenAL_Source::~OpenAL_Source() {
	alDeleteSources(1, &sourceId);
	if(buffer != nullptr) {
		buffer->decrementAndDelete();
	}
}

void OpenAL_Source::update(Step*) {
	// Reads as stopped when OpenAL cannot answer (no device).
	ALint polled = AL_STOPPED;
	alGetSourcei(sourceId, AL_SOURCE_STATE, &polled);
	state = polled;
}
