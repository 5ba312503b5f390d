#include "audio/OpenAL_Buffer.h"

#include <sndfile.h>

#include <algorithm>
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
	if(info.channels <= 0) {
		sf_close(file);
		return;
	}
	// Decoded chunk by chunk until the file ends. The declared frame count is not trusted for the size: a
	// file may leave it unknown (a streamed FLAC reports the largest count there is) or declare far more
	// than it holds, and allocating it up front would take gigabytes for a few bytes of file. What the file
	// decodes is kept, up to the most values whose byte count the upload can take.
	const size_t chunk = static_cast<size_t>(info.channels) * 4096;
	const size_t most = static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2); // bytes fit the upload size
	for(;;) {
		const size_t start = samples.size();
		const size_t want = std::min(chunk, most - start);
		if(want == 0) {
			break;
		}
		samples.resize(start + want);
		const sf_count_t got = sf_read_short(file, samples.data() + start, static_cast<sf_count_t>(want));
		samples.resize(start + static_cast<size_t>(std::max<sf_count_t>(got, 0)));
		if(got <= 0) {
			break;
		}
	}
	sf_close(file);
	numSamples = static_cast<int32_t>(samples.size());
	sampleRate = info.samplerate;

	// More than two channels go up as one mono stream of all their interleaved values.
	format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(bufferId, format, samples.data(), numSamples * 2, sampleRate);
}

OpenAL_Buffer::~OpenAL_Buffer() {
	alDeleteBuffers(1, &bufferId);
}
