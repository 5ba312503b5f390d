#pragma once

// One OpenAL source, relative to the listener, playing one buffer. Owns the OpenAL source; holds one count
// on its buffer, released when the source is destroyed. A shared resource: its sound releases it.

#include "audio/NodeOpenAL.h"
#include "core/NodeResource.h"
#include "core/NodeUpdatable.h"

class OpenAL_Buffer;

class OpenAL_Source : public virtual NodeOpenAL, public virtual NodeResource, public virtual NodeUpdatable {
public:
	ALuint sourceId = 0;           // the OpenAL source; deleted by the destructor
	OpenAL_Buffer* buffer;         // what this source plays (may be null); counted, released by the destructor
	bool positional = false;       // follows its sound's world position; nothing sets it
	bool looping = false;          // the loop flag of the last play; pause and stop clear it
	ALenum state = AL_STOPPED;     // last known playback state: set by play, pause and stop, polled by update

	// Attaches the buffer when one is given, taking one count on it.
	OpenAL_Source(OpenAL_Buffer* buffer, bool autoRelease);
	~OpenAL_Source() override;

	// Polls the playback state from OpenAL.
	void update(Step* step) override;
};
