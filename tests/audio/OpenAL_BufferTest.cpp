// Whole-file decoding into 16-bit values and the upload into one OpenAL buffer, from small files written
// here: WAV with one, two and four channels, Ogg Vorbis, and files that give no samples.

#include "audio/OpenAL_Buffer.h"

#include "support/AudioFixture.h"
#include "support/SoundFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using OpenAL_BufferTest = AudioFixture;

namespace {

ALint bufferProperty(ALuint id, ALenum property) {
	ALint value = -1;
	alGetBufferi(id, property, &value);
	return value;
}

} // namespace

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
		EXPECT_EQ(bufferProperty(buffer.bufferId, AL_SIZE), c.expectBytes);
		EXPECT_EQ(bufferProperty(buffer.bufferId, AL_CHANNELS), c.expectAlChannels);
		EXPECT_EQ(bufferProperty(buffer.bufferId, AL_BITS), 16);
		EXPECT_EQ(bufferProperty(buffer.bufferId, AL_FREQUENCY), c.sampleRate);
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
	EXPECT_EQ(bufferProperty(buffer.bufferId, AL_SIZE), frames * 4);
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
		EXPECT_EQ(bufferProperty(buffer.bufferId, AL_SIZE), 0);
	}
}

TEST_F(OpenAL_BufferTest, destructorDeletesTheOpenALBuffer) {
	auto* buffer = new OpenAL_Buffer(nullptr, false);
	const ALuint id = buffer->bufferId;
	ASSERT_TRUE(alIsBuffer(id));
	delete buffer;
	EXPECT_FALSE(alIsBuffer(id));
}
