#include "audio/OpenAL_Buffer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

// Where each channel of a file goes in the stereo mix, one letter per channel: L left, R right, C both sides,
// - neither (the low-frequency channel, which standard downmixes leave out).
using Places = std::string;

// The customary channel orders of files that name no places, by channel count. Every format but Ogg follows
// the WAV order: 3.0 (FL FR FC), quad (FL FR BL BR), 5.0 (FL FR FC BL BR), 5.1 (FL FR FC LFE BL BR),
// 6.1 (FL FR FC LFE BC SL SR), 7.1 (FL FR FC LFE BL BR SL SR). Ogg Vorbis and Opus put the centre between
// the fronts and the low-frequency channel last: L C R, FL FR RL RR, FL C FR RL RR, FL C FR RL RR LFE,
// FL C FR SL SR RC LFE, FL C FR SL SR RL RR LFE. Neither order goes beyond eight channels.
const char* const WAV_ORDER[] = {"", "C", "LR", "LRC", "LRLR", "LRCLR", "LRC-LR", "LRC-CLR", "LRC-LRLR"};
const char* const VORBIS_ORDER[] = {"", "C", "LR", "LCR", "LRLR", "LCRLR", "LCRLR-", "LCRLRC-", "LCRLRLR-"};

char placeOf(int position) {
	switch(position) {
	case SF_CHANNEL_MAP_LEFT:
	case SF_CHANNEL_MAP_FRONT_LEFT:
	case SF_CHANNEL_MAP_REAR_LEFT:
	case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
	case SF_CHANNEL_MAP_SIDE_LEFT:
	case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
	case SF_CHANNEL_MAP_TOP_REAR_LEFT:
		return 'L';
	case SF_CHANNEL_MAP_RIGHT:
	case SF_CHANNEL_MAP_FRONT_RIGHT:
	case SF_CHANNEL_MAP_REAR_RIGHT:
	case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
	case SF_CHANNEL_MAP_SIDE_RIGHT:
	case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
	case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
		return 'R';
	case SF_CHANNEL_MAP_LFE:
		return '-';
	default:
		return 'C'; // centres, mono, ambisonic and unnamed channels
	}
}

// The file's own channel map when it has one, else the customary order of its format; with neither, every
// channel feeds both sides.
Places placesOf(SNDFILE* file, const SF_INFO& info) {
	const size_t channels = static_cast<size_t>(info.channels);
	std::vector<int> map(channels, SF_CHANNEL_MAP_INVALID);
	if(sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(channels * sizeof(int))) == SF_TRUE) {
		Places places;
		for(int position : map) {
			places += placeOf(position);
		}
		return places;
	}
	const bool ogg = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
	const auto& order = ogg ? VORBIS_ORDER : WAV_ORDER;
	if(channels < std::size(order)) {
		return order[channels];
	}
	return Places(channels, 'C');
}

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
	const size_t channels = static_cast<size_t>(info.channels);
	// More than two channels are mixed down to stereo: each side is the mean of the channels that feed it,
	// so the mix never exceeds full scale, and the file keeps its length in frames.
	const size_t outChannels = channels == 1 ? 1 : 2;
	std::vector<float> leftWeights;
	std::vector<float> rightWeights;
	if(channels > 2) {
		const Places places = placesOf(file, info);
		auto feedsLeft = [](char p) { return p == 'L' || p == 'C'; };
		auto feedsRight = [](char p) { return p == 'R' || p == 'C'; };
		const auto left = static_cast<float>(std::count_if(places.begin(), places.end(), feedsLeft));
		const auto right = static_cast<float>(std::count_if(places.begin(), places.end(), feedsRight));
		for(char p : places) {
			leftWeights.push_back(feedsLeft(p) ? 1.0f / left : 0.0f);
			rightWeights.push_back(feedsRight(p) ? 1.0f / right : 0.0f);
		}
	}

	// Decoded as floats, chunk by chunk until the file ends: reading 16-bit values straight from libsndfile
	// wraps a floating-point coding's values beyond full scale and rounds a float file's to 0. The declared
	// frame count is not trusted for the size: a file may leave it unknown (a streamed FLAC reports the
	// largest count there is) or declare far more than it holds, and allocating it up front would take
	// gigabytes for a few bytes of file. What the file decodes is kept, up to the most frames whose byte
	// count the upload can take.
	const size_t chunkFrames = 4096;
	const size_t mostFrames = static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2) / outChannels;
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
		samples.resize((frames + gotFrames) * outChannels);
		int16_t* out = samples.data() + frames * outChannels;
		const float* in = chunk.data();
		if(channels <= 2) {
			for(size_t i = 0; i < gotFrames * channels; ++i) {
				out[i] = toSixteenBits(in[i]);
			}
		} else {
			for(size_t f = 0; f < gotFrames; ++f) {
				const float* frame = in + f * channels;
				float left = 0.0f;
				float right = 0.0f;
				for(size_t c = 0; c < channels; ++c) {
					left += leftWeights[c] * frame[c];
					right += rightWeights[c] * frame[c];
				}
				out[2 * f] = toSixteenBits(left);
				out[2 * f + 1] = toSixteenBits(right);
			}
		}
		frames += gotFrames;
	}
	sf_close(file);
	numSamples = static_cast<int32_t>(samples.size());
	sampleRate = info.samplerate;

	format = outChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	alBufferData(bufferId, format, samples.data(), numSamples * 2, sampleRate);
}

OpenAL_Buffer::~OpenAL_Buffer() {
	alDeleteBuffers(1, &bufferId);
}
