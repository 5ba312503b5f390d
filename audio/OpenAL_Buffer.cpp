#include "audio/OpenAL_Buffer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A decoded value (full scale 1) as a 16-bit one. Floating-point codings (float files, and Vorbis, whose
// output overshoots on loud sources) can go beyond full scale: such values stay at full scale of their sign
// instead of wrapping to the other. A NaN has no sign and reads as silence.
int16_t toSixteenBits(float value) {
	if(std::isnan(value)) {
		return 0;
	}
	// Integer codings come as value / 32768, so this gives a 16-bit file's own values back exactly.
	const float scaled = value * 32768.0f;
	if(scaled >= 32767.0f) {
		return 32767;
	}
	if(scaled <= -32768.0f) {
		return -32768;
	}
	return static_cast<int16_t>(std::lrint(scaled));
}

} // namespace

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
	// Decoded as floats, chunk by chunk until the file ends: reading 16-bit values straight from libsndfile
	// wraps a floating-point coding's values beyond full scale and rounds a float file's to 0. The declared
	// frame count is not trusted for the size: a file may leave it unknown (a streamed FLAC reports the
	// largest count there is) or declare far more than it holds, and allocating it up front would take
	// gigabytes for a few bytes of file. What the file decodes is kept, up to the most frames whose byte
	// count the upload can take.
	const size_t channels = static_cast<size_t>(info.channels);
	const size_t chunkFrames = 4096;
	const size_t mostFrames = static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2) / channels;
	std::vector<float> chunk(chunkFrames * channels);
	size_t frames = 0;
	for(;;) {
		const size_t want = std::min(chunkFrames, mostFrames - frames);
		if(want == 0) {
			break;
		}
		const sf_count_t got = sf_readf_float(file, chunk.data(), static_cast<sf_count_t>(want));
		if(got <= 0) {
			break;
		}
		const size_t gotFrames = static_cast<size_t>(got);
		for(size_t i = 0; i < gotFrames * channels; ++i) {
			samples.push_back(toSixteenBits(chunk[i]));
		}
		frames += gotFrames;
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
