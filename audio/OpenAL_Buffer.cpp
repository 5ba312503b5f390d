#include "audio/OpenAL_Buffer.h"

#include <sndfile.h>

#include <limits>

OpenAL_Buffer::OpenAL_Buffer(const char* path, bool autoRelease) : NodeResource(autoRelease) {
	alGenBuffers(1, &bufferId);
	if(path == nullptr) {
		return;
	}

	SF_INFO info{};
	SNDFILE* file = sf_open(path, SFM_READ, &info);
	if(file == nullptr) {
		// Unreadable or missing: no samples, nothing uploaded, nothing reported.
		return;
	}
	const sf_count_t count = info.frames * info.channels;
	if(count < 0 || count > std::numeric_limits<int32_t>::max()) {
		// More values than the sample count can hold: treated as an unreadable file.
		sf_close(file);
		return;
	}
	numSamples = static_cast<int32_t>(count);
	sampleRate = info.samplerate;
	samples.assign(static_cast<size_t>(numSamples), 0);
	// A short read leaves the rest of the values at zero.
	sf_read_short(file, samples.data(), numSamples);
	sf_close(file);

	// More than two channels go up as one mono stream of all their interleaved values.
	format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(bufferId, format, samples.data(), numSamples * 2, sampleRate);
}

OpenAL_Buffer::~OpenAL_Buffer() {
	alDeleteBuffers(1, &bufferId);
}
