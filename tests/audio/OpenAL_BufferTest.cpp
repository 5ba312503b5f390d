// Whole-file decoding into 16-bit values and the upload into one OpenAL buffer, from small files written
// here: WAV, FLAC and Ogg Vorbis with integer and floating-point codings, files with more than two channels
// (mixed down to stereo), and files that give no samples.

#include "audio/OpenAL_Buffer.h"

#include "support/ALQuery.h"
#include "support/AudioFixture.h"
#include "support/SoundFile.h"
#include "support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using OpenAL_BufferTest = AudioFixture;

TEST_F(OpenAL_BufferTest, decodesWavFilesWithTheirCountsFormatsAndUploadSizes) {
	struct Case {
		const char* name;
		int channels;
		int frames;
		int sampleRate;
		int expectValues;
		ALenum expectFormat;
		int expectBytes;
		int expectAlChannels;
	};
	const Case cases[] = {
		{"mono.wav", 1, 1000, 22050, 1000, AL_FORMAT_MONO16, 2000, 1},
		{"stereo.wav", 2, 1000, 48000, 2000, AL_FORMAT_STEREO16, 4000, 2},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::vector<int16_t> written = SoundFile::ramp(c.frames * c.channels);
		ASSERT_TRUE(SoundFile::write(c.name, written, c.channels, c.sampleRate));

		OpenAL_Buffer buffer(c.name, false);
		EXPECT_EQ(buffer.numSamples, c.expectValues);
		EXPECT_EQ(buffer.sampleRate, c.sampleRate);
		EXPECT_EQ(buffer.format, c.expectFormat);
		EXPECT_EQ(buffer.samples, written) << "every value decoded as written, interleaved";
		EXPECT_TRUE(alIsBuffer(buffer.bufferId));
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), c.expectBytes);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_CHANNELS), c.expectAlChannels);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_BITS), 16);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_FREQUENCY), c.sampleRate);
		EXPECT_EQ(buffer.referenceCount, 0);
		EXPECT_FALSE(buffer.autoRelease);
	}
}

TEST_F(OpenAL_BufferTest, decodesOggVorbis) {
	const int frames = 4410;
	const std::vector<int16_t> written = SoundFile::tone(frames, 2, 441.0, 0.5);
	ASSERT_TRUE(SoundFile::write("tone.ogg", written, 2));

	OpenAL_Buffer buffer("tone.ogg", true);
	ASSERT_EQ(buffer.numSamples, frames * 2);
	EXPECT_EQ(buffer.sampleRate, 44100);
	EXPECT_EQ(buffer.format, AL_FORMAT_STEREO16);
	EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), frames * 4);
	// Vorbis is lossy: the decoded tone stays within a few percent of the one written.
	double error = 0;
	double signal = 0;
	for(size_t i = 0; i < written.size(); ++i) {
		const double d = static_cast<double>(buffer.samples[i]) - written[i];
		error += d * d;
		signal += static_cast<double>(written[i]) * written[i];
	}
	EXPECT_LT(std::sqrt(error / signal), 0.05);
}

// Files that give no samples: the buffer still has its OpenAL name, holds nothing and plays as silence.
TEST_F(OpenAL_BufferTest, filesWithoutSamplesGiveAnEmptyBuffer) {
	ASSERT_TRUE(SoundFile::write("empty.wav", {}, 1));
	TempDir::writeFile("text.wav", "this is not a sound file\n");
	struct Case {
		const char* path;
		int expectRate;
	};
	const Case cases[] = {
		{nullptr, 0},
		{"missing.wav", 0},
		{"text.wav", 0},
		{"empty.wav", 44100},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.path == nullptr ? "null path" : c.path);
		OpenAL_Buffer buffer(c.path, false);
		EXPECT_NE(buffer.bufferId, 0u);
		EXPECT_TRUE(alIsBuffer(buffer.bufferId));
		EXPECT_EQ(buffer.numSamples, 0);
		EXPECT_EQ(buffer.sampleRate, c.expectRate);
		EXPECT_TRUE(buffer.samples.empty());
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), 0);
	}
}

TEST_F(OpenAL_BufferTest, destructorDeletesTheOpenALBuffer) {
	auto* buffer = new OpenAL_Buffer(nullptr, false);
	const ALuint id = buffer->bufferId;
	ASSERT_TRUE(alIsBuffer(id));
	delete buffer;
	EXPECT_FALSE(alIsBuffer(id));
}

// FLAC files carry their length in the header, where a streamed file leaves it unknown (0) and a hostile one
// can declare a billion frames over a few bytes: either way exactly the frames the file holds are decoded
// (nothing is sized from the declared count).
TEST_F(OpenAL_BufferTest, flacLengthComesFromTheDataNotTheHeader) {
	const int frames = 3000;
	const std::vector<int16_t> written = SoundFile::ramp(frames * 2);
	ASSERT_TRUE(SoundFile::writeFormat("tone.flac", written, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}, 8000));
	const std::string flac = TempDir::readFile("tone.flac");
	ASSERT_EQ(flac.substr(0, 4), "fLaC");

	struct Case {
		const char* name;
		uint64_t declaredFrames; // the 36-bit total of the stream-info block
	};
	const Case cases[] = {{"unknown length", 0}, {"a billion frames declared", 1000000000}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The total's top 4 bits end byte 21; its low 32 bits are bytes 22 to 25, big-endian.
		std::string patched = flac;
		patched[21] = static_cast<char>((patched[21] & 0xF0) | ((c.declaredFrames >> 32) & 0x0F));
		for(int i = 0; i < 4; ++i) {
			patched[22 + i] = static_cast<char>((c.declaredFrames >> (24 - 8 * i)) & 0xFF);
		}
		TempDir::writeFile("patched.flac", patched);

		OpenAL_Buffer buffer("patched.flac", false);
		EXPECT_EQ(buffer.numSamples, frames * 2);
		EXPECT_EQ(buffer.samples, written);
		EXPECT_EQ(buffer.sampleRate, 8000);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), frames * 4);
	}
}

// Full scale of a 16-bit file decodes to the very same values, in every container that stores 16-bit integers.
TEST_F(OpenAL_BufferTest, sixteenBitFilesKeepFullScaleValues) {
	const std::vector<int16_t> written = {-32768, -32767, -16384, -1, 0, 1, 16383, 32766, 32767, -32768};
	const std::pair<const char*, int> formats[] = {{"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
	                                               {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}};
	for(const auto& [name, format] : formats) {
		SCOPED_TRACE(name);
		ASSERT_TRUE(SoundFile::writeFormat("full.snd", written, 2, format));
		OpenAL_Buffer buffer("full.snd", false);
		EXPECT_EQ(buffer.samples, written);
	}
}

// Codings other than 16-bit integers are read as floats (full scale 1) and scaled to 16 bits, clamped: a float
// WAV can hold values beyond full scale (they read as full scale, not wrapped) and even infinities and NaN (a
// NaN, having no sign, is silence). FLAC has no floating-point coding; its deepest, 24 bits, is written here
// from known floats and comes back at the nearest 16-bit value.
TEST_F(OpenAL_BufferTest, floatAndDeepCodingsScaleAndClampToSixteenBits) {
	const float inf = std::numeric_limits<float>::infinity();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const std::vector<float> beyond = {0.5f, -0.25f, 1.0f / 32768, -1.0f / 32768, 0.999f, 1.0f, -1.0f,
	                                   1.5f, -2.0f, inf, -inf, nan};
	const std::vector<int16_t> clamped = {16384, -8192, 1, -1, 32735, 32767, -32768, 32767, -32768, 32767, -32768, 0};
	struct Case {
		const char* name;
		int format;
		std::vector<float> written;
		std::vector<int16_t> expect;
	};
	const Case cases[] = {
		{"float WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, beyond, clamped},
		{"double WAV", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, beyond, clamped},
		{"24-bit FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
		 {0.5f, -0.25f, 12345.0f / 32768, -1.0f / 32768, 32767.0f / 32768, -1.0f},
		 {16384, -8192, 12345, -1, 32767, -32768}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(SoundFile::writeFormat("coded.snd", c.written, 1, c.format, {}, 8000));
		OpenAL_Buffer buffer("coded.snd", false);
		EXPECT_EQ(buffer.samples, c.expect);
		EXPECT_EQ(buffer.numSamples, static_cast<int32_t>(c.expect.size()));
		EXPECT_EQ(buffer.format, AL_FORMAT_MONO16);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), static_cast<ALint>(c.expect.size() * 2));
	}
}

// A Vorbis encoder's output overshoots full scale on a loud source (here a sine at +3 dBFS): those values read
// as full scale of their own sign, so no decoded value turns against the source (a wrap would click).
TEST_F(OpenAL_BufferTest, loudVorbisClampsInsteadOfWrapping) {
	const int frames = 8820;
	std::vector<float> source(frames);
	for(int i = 0; i < frames; ++i) {
		source[static_cast<size_t>(i)] = 1.4125f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
	}
	ASSERT_TRUE(SoundFile::writeFormat("loud.ogg", source, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
	const std::vector<float> decoded = SoundFile::readFloat("loud.ogg");
	ASSERT_EQ(decoded.size(), source.size());
	ASSERT_GT(*std::max_element(decoded.begin(), decoded.end()), 1.0f) << "the fixture is beyond full scale";

	OpenAL_Buffer buffer("loud.ogg", false);
	ASSERT_EQ(buffer.samples.size(), source.size());
	int atFullScale = 0;
	int turned = 0;
	for(size_t i = 0; i < source.size(); ++i) {
		const int16_t v = buffer.samples[i];
		if(std::fabs(source[i]) > 0.5f && (v > 0) != (source[i] > 0)) {
			++turned;
		}
		if(decoded[i] >= 1.0f) {
			atFullScale += v == 32767;
		} else if(decoded[i] <= -1.0f) {
			atFullScale += v == -32768;
		}
	}
	EXPECT_EQ(turned, 0);
	EXPECT_EQ(atFullScale, std::count_if(decoded.begin(), decoded.end(), [](float d) { return std::fabs(d) >= 1.0f; }));
	EXPECT_GT(atFullScale, 1000);
}

namespace {

// Amplitude (full scale 1) of a sine of the given frequency in one channel of interleaved 16-bit values,
// measured over frames [begin, begin + count), which must hold whole periods of it.
double toneAmplitude(const std::vector<int16_t>& values, int channels, int channel, double frequency, int rate,
                     size_t begin, size_t count) {
	double sine = 0;
	double cosine = 0;
	for(size_t f = begin; f < begin + count; ++f) {
		const double v = values[f * static_cast<size_t>(channels) + static_cast<size_t>(channel)] / 32768.0;
		const double phase = 2.0 * M_PI * frequency * static_cast<double>(f) / rate;
		sine += v * std::sin(phase);
		cosine += v * std::cos(phase);
	}
	return 2.0 * std::hypot(sine, cosine) / static_cast<double>(count);
}

} // namespace

// More than two channels mix down to stereo, keeping the file's length: each output side is the mean of the
// channels on that side and the centre ones; the low-frequency channel is left out. Where a channel sits
// comes from the file's channel map, else from its format's customary order for that count: Ogg Vorbis has its
// own, every other format the WAV order; beyond eight channels there is none and every channel feeds both sides.
// Each channel here carries its own tone, so the tone's amplitude on each side shows where the channel went.
// sox encodes the Vorbis fixtures (see SoundFile::encodeWithSox).
TEST_F(OpenAL_BufferTest, moreThanTwoChannelsMixDownToStereo) {
	const int wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
	const int vorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
	struct Case {
		const char* name;
		int format;
		const char* places;    // per channel: L left, R right, C both, - neither (low-frequency)
		std::vector<int> map;  // stored in the file when given
		double tolerance;      // of a measured amplitude
		int rate = 44100;      // Hz
	};
	const Case cases[] = {
		{"WAV 3.0", wav, "LRC", {}, 0.005},
		{"WAV quad", wav, "LRLR", {}, 0.005},
		{"WAV 5.0", wav, "LRCLR", {}, 0.005},
		{"WAV 5.1", wav, "LRC-LR", {}, 0.005},
		{"WAV 6.1", wav, "LRC-CLR", {}, 0.005},
		{"WAV 7.1", wav, "LRC-LRLR", {}, 0.005},
		{"WAV 10 channels", wav, "CCCCCCCCCC", {}, 0.005},
		{"FLAC 5.1", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "LRC-LR", {}, 0.005},
		{"WAVEX with a map", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, "LRC-",
		 {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_LFE}, 0.005},
		{"CAF with a map", SF_FORMAT_CAF | SF_FORMAT_PCM_16, "CLRC",
		 {SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_CENTER}, 0.005},
		{"Vorbis 3.0", vorbis, "LCR", {}, 0.02},
		{"Vorbis quad", vorbis, "LRLR", {}, 0.02},
		{"Vorbis 5.0", vorbis, "LCRLR", {}, 0.02},
		{"Vorbis 5.1", vorbis, "LCRLR-", {}, 0.02},
		{"Vorbis 6.1", vorbis, "LCRLRC-", {}, 0.02},
		{"Vorbis 7.1", vorbis, "LCRLRLR-", {}, 0.02},
		{"Vorbis 10 channels", vorbis, "CCCCCCCCCC", {}, 0.02},
		{"Opus 5.1", SF_FORMAT_OGG | SF_FORMAT_OPUS, "LCRLR-", {}, 0.02, 48000}, // Opus takes no 44.1 kHz
	};
	const double amplitude = 0.5; // of every channel's tone
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string places = c.places;
		const int channels = static_cast<int>(places.size());
		const int frames = c.rate / 5; // 0.2 s
		auto frequency = [](int channel) { return 400.0 + 300.0 * channel; }; // whole periods in 0.1 s
		std::vector<float> written;
		for(int f = 0; f < frames; ++f) {
			for(int ch = 0; ch < channels; ++ch) {
				written.push_back(static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency(ch) * f / c.rate)));
			}
		}
		const std::string path = c.format == vorbis ? "many.ogg" : "many.snd";
		if(c.format == vorbis) {
			ASSERT_TRUE(SoundFile::writeFormat("many.wav", written, channels, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
			ASSERT_TRUE(SoundFile::encodeWithSox("many.wav", path));
		} else {
			ASSERT_TRUE(SoundFile::writeFormat(path, written, channels, c.format, c.map, c.rate));
		}

		OpenAL_Buffer buffer(path.c_str(), false);
		ASSERT_EQ(buffer.numSamples, frames * 2) << "the file's length, in stereo";
		EXPECT_EQ(buffer.format, AL_FORMAT_STEREO16);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_SIZE), frames * 4);
		EXPECT_EQ(bufferInt(buffer.bufferId, AL_CHANNELS), 2);

		auto left = [](char p) { return p == 'L' || p == 'C'; };
		auto right = [](char p) { return p == 'R' || p == 'C'; };
		const double feedsLeft = static_cast<double>(std::count_if(places.begin(), places.end(), left));
		const double feedsRight = static_cast<double>(std::count_if(places.begin(), places.end(), right));
		for(int ch = 0; ch < channels; ++ch) {
			SCOPED_TRACE("channel " + std::to_string(ch));
			const char p = places[static_cast<size_t>(ch)];
			const double expectLeft = left(p) ? amplitude / feedsLeft : 0.0;
			const double expectRight = right(p) ? amplitude / feedsRight : 0.0;
			// The middle 0.1 s, away from a lossy coder's edges.
			const size_t begin = static_cast<size_t>(c.rate / 20);
			const size_t count = static_cast<size_t>(c.rate / 10);
			EXPECT_NEAR(toneAmplitude(buffer.samples, 2, 0, frequency(ch), c.rate, begin, count), expectLeft, c.tolerance);
			EXPECT_NEAR(toneAmplitude(buffer.samples, 2, 1, frequency(ch), c.rate, begin, count), expectRight,
			            c.tolerance);
		}
	}
}
