#pragma once

// A whole sound file decoded with libsndfile into interleaved 16-bit samples, mono or stereo (a file of more
// channels is mixed down to stereo), uploaded into one OpenAL buffer. Owns the OpenAL buffer and the decoded
// samples (kept after the upload: streams copy chunks out of them). A shared resource: sources count it while
// they play it.

#include "audio/NodeOpenAL.h"
#include "core/NodeResource.h"

#include <cstdint>
#include <vector>

class OpenAL_Buffer : public virtual NodeOpenAL, public virtual NodeResource {
public:
	ALuint bufferId = 0;               // the OpenAL buffer with the whole file; deleted by the destructor
	int32_t numSamples = 0;            // 16-bit values decoded: frames x channels kept (1 or 2), interleaved
	int32_t sampleRate = 0;            // Hz, from the file
	ALenum format = AL_FORMAT_MONO16;  // MONO16 for a one-channel file, STEREO16 for two or more
	std::vector<int16_t> samples;      // the decoded values; owned, freed with the object

	// A null path, or a file that cannot be opened, gives a buffer with no samples (plays as silence).
	OpenAL_Buffer(const char* path, bool autoRelease);
	~OpenAL_Buffer() override;
};
