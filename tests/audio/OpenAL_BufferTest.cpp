// Whole-file decoding into 16-bit values and the upload into one OpenAL buffer, from small files written
// here: WAV with one, two and four channels, Ogg Vorbis, and files that give no samples.

#include "audio/OpenAL_Buffer.h"

#include "support/ALQuery.h"
#include "support/AudioFixture.h"
#include "support/SoundFile.h"
#include "support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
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
		{"stereo.wav", 2, 1000, 44100, 2000, AL_FORMAT_STEREO16, 4000, 2},
		// More than two channels go up as one mono stream of every interleaved value.
		{"quad.wav", 4, 1000, 48000, 4000, AL_FORMAT_MONO16, 8000, 1},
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
	SF_INFO info{};
	info.samplerate = 8000;
	info.channels = 2;
	info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
	SNDFILE* out = sf_open("tone.flac", SFM_WRITE, &info);
	ASSERT_NE(out, nullptr);
	ASSERT_EQ(sf_write_short(out, written.data(), static_cast<sf_count_t>(written.size())),
		static_cast<sf_count_t>(written.size()));
	sf_close(out);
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
