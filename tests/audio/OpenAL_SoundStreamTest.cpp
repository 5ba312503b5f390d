// Streamed sounds: the chunks that play queues and the refills, measured in the mix of OpenAL Soft's wave
// backend for looping, ending and pausing; the stream's ownership of its ring, source and decoded file; and
// a stream without an audio device.

#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "core/Step.h"

#include "support/ALQuery.h"
#include "support/AudioFixture.h"
#include "support/SoundFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using OpenAL_SoundStreamTest = AudioFixture;

namespace {

const int RATE = 44100;                 // Hz, of the fixtures and of the mix
const int CHUNK = 4410;                 // values per chunk, as audio assets use
const size_t EDGE_FRAMES = RATE / 1000; // 1 ms: how far a measured edge may move

// A mono tone of the given number of values.
void writeTone(const std::string& path, int values) {
	ASSERT_TRUE(SoundFile::write(path, SoundFile::tone(values, 1, 1000.0, 0.5), 1));
}

} // namespace

// The file is cut into full chunks and one final chunk with the rest, which counts as filled even when it is
// empty; play queues at most four buffers.
TEST_F(OpenAL_SoundStreamTest, playQueuesTheFirstChunks) {
	struct Case {
		int values;                      // in the file; -1: no file at all
		int ringSize;
		size_t expectRing;               // buffers made: a ring smaller than the four play starts is raised to 4
		unsigned expectChunks;
		std::vector<ALint> expectQueued; // bytes of each queued buffer, in ring order
	};
	const Case cases[] = {
		{10000, 4, 4, 2, {8820, 8820, 2360}},          // ends mid-chunk
		{8820, 4, 4, 2, {8820, 8820, 0}},              // ends exactly on a chunk: an empty final chunk
		{0, 4, 4, 0, {0}},                             // empty file: one empty chunk
		{-1, 4, 4, 0, {0}},                            // missing file: the same
		{30000, 5, 5, 6, {8820, 8820, 8820, 8820}},    // the fifth buffer of the ring is never queued
		{30000, 2, 4, 6, {8820, 8820, 8820, 8820}},    // a ring asked for with two buffers
	};
	for(const Case& c : cases) {
		SCOPED_TRACE("values " + std::to_string(c.values) + ", ring " + std::to_string(c.ringSize));
		const std::string path = "stream" + std::to_string(c.values) + ".wav";
		if(c.values >= 0) {
			writeTone(path, c.values);
		}
		OpenAL_SoundStream stream(path.c_str(), CHUNK, c.ringSize, "music");
		ASSERT_EQ(stream.bufferIds.size(), c.expectRing);
		EXPECT_EQ(stream.numBuffers, static_cast<int32_t>(c.expectRing));
		EXPECT_EQ(stream.numChunks, c.expectChunks);
		EXPECT_EQ(stream.getCurrentSample(), -1);

		stream.play(false);
		EXPECT_TRUE(stream.streaming);
		EXPECT_EQ(stream.nextChunk, c.expectQueued.size());
		EXPECT_EQ(sourceInt(stream.source->sourceId, AL_BUFFERS_QUEUED), static_cast<ALint>(c.expectQueued.size()));
		for(size_t i = 0; i < c.expectQueued.size(); ++i) {
			EXPECT_EQ(bufferInt(stream.bufferIds[i], AL_SIZE), c.expectQueued[i]) << "buffer " << i;
		}
		for(size_t i = c.expectQueued.size(); i < stream.bufferIds.size(); ++i) {
			EXPECT_EQ(bufferInt(stream.bufferIds[i], AL_SIZE), 0) << "buffer " << i << " was never filled";
		}
	}
}

TEST_F(OpenAL_SoundStreamTest, fillBufferGivesFullChunksThenTheRestThenNothing) {
	writeTone("stream.wav", 10000);
	OpenAL_SoundStream stream("stream.wav", CHUNK, 4, "music");
	const ALuint id = stream.bufferIds[0];
	const struct {
		int result;
		ALint bytes;
	} expected[] = {{1, 8820}, {1, 8820}, {1, 2360}, {0, 2360}};
	for(const auto& e : expected) {
		EXPECT_EQ(stream.fillBuffer(id), e.result);
		EXPECT_EQ(bufferInt(id, AL_SIZE), e.bytes);
	}
	EXPECT_EQ(stream.nextChunk, 3u);
	// The values uploaded are the file's own.
	ASSERT_EQ(stream.source->buffer->numSamples, 10000);
	EXPECT_EQ(stream.source->buffer->samples, SoundFile::tone(10000, 1, 1000.0, 0.5));
}

// Looping is done by the refill: the chunk after the last is chunk 0, in the same update, so the mix never
// breaks at the wrap, whether the file ends mid-chunk or exactly on one (an empty chunk in the queue). Each
// case has its own mix: the device reopens with a fresh file after finishRecording closed it.
TEST_F(OpenAL_SoundStreamTest, loopedStreamWrapsWithoutGaps) {
	for(int values : {11025, 13230}) {
		SCOPED_TRACE("values " + std::to_string(values));
		writeTone("stream.wav", values);
		auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
		stream->play(true);
		int32_t lastPosition = -1;
		bool wrapped = false;
		for(int i = 0; i < 120; ++i) {
			pump(0.01, {stream});
			const int32_t position = stream->getCurrentSample();
			EXPECT_LE(position, values - 1);
			wrapped = wrapped || position < lastPosition;
			lastPosition = position;
		}
		EXPECT_TRUE(wrapped) << "the position restarts after the end";
		EXPECT_TRUE(stream->streaming);
		stream->stop();
		wait(0.1);
		delete stream;

		const Recording mix = finishRecording();
		const auto runs = mix.runs();
		ASSERT_EQ(runs.size(), 1u);
		// It was left playing for about 1.2 s, several times the file's length.
		EXPECT_GT(runs[0].seconds(RATE), 1.0);
	}
}

// A stream that does not loop plays its file once, for the file's own length whatever its channels (six are
// mixed down to stereo); the source then stops by itself and stays stopped. Each case has its own mix.
TEST_F(OpenAL_SoundStreamTest, streamWithoutLoopPlaysOnceAndStaysStopped) {
	const int frames = 11025;
	for(int channels : {1, 6}) {
		SCOPED_TRACE(std::to_string(channels) + " channels");
		ASSERT_TRUE(SoundFile::write("stream.wav", SoundFile::tone(frames, channels, 1000.0, 0.5), channels));
		auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
		const int32_t values = stream->source->buffer->numSamples;
		stream->play(false);
		int32_t highest = -1;
		for(int i = 0; i < 100; ++i) {
			pump(0.01, {stream});
			highest = std::max(highest, stream->getCurrentSample());
		}
		EXPECT_FALSE(stream->streaming);
		EXPECT_EQ(stream->source->state, AL_STOPPED);
		EXPECT_LE(highest, values - 1) << "the position never passes the last value";
		EXPECT_GT(highest, CHUNK);
		delete stream;

		const Recording mix = finishRecording();
		const auto runs = mix.runs();
		ASSERT_EQ(runs.size(), 1u);
		EXPECT_NEAR(static_cast<double>(runs[0].end - runs[0].begin), frames, EDGE_FRAMES);
	}
}

// A pause keeps the queue as it is, played buffers included: no chunk is skipped, and once the stream resumes
// the played buffers are refilled with the chunks that are due, so four are in flight again and the rest of
// the file plays without a break.
TEST_F(OpenAL_SoundStreamTest, pauseAndResumeLoseNoChunk) {
	writeTone("stream.wav", RATE); // one second, ten chunks
	auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
	stream->play(false);
	pump(0.05, {stream});
	// No update for a while: chunks finish playing and wait in the queue as processed.
	wait(0.25);
	stream->pause();
	EXPECT_EQ(stream->source->state, AL_PAUSED);
	EXPECT_FALSE(stream->streaming);
	const ALuint id = stream->source->sourceId;
	ASSERT_GT(sourceInt(id, AL_BUFFERS_PROCESSED), 0);
	const uint32_t chunkDue = stream->nextChunk;
	pump(0.2, {stream});
	EXPECT_EQ(stream->source->state, AL_PAUSED);
	EXPECT_EQ(sourceInt(id, AL_BUFFERS_QUEUED), 4);
	EXPECT_EQ(stream->nextChunk, chunkDue);

	// Resuming plays on from the queue; the next update refills what was played.
	stream->play(false);
	EXPECT_EQ(stream->nextChunk, chunkDue);
	stream->update(&tessary::step);
	EXPECT_GT(stream->nextChunk, chunkDue);
	EXPECT_EQ(sourceInt(id, AL_BUFFERS_QUEUED), 4);
	pump(1.0, {stream});
	EXPECT_EQ(stream->source->state, AL_STOPPED);
	delete stream;

	const Recording mix = finishRecording();
	const auto runs = mix.runs();
	ASSERT_EQ(runs.size(), 2u);
	EXPECT_GT(static_cast<double>(runs[1].begin - runs[0].end), 0.15 * RATE) << "silent while paused";
	EXPECT_NEAR(static_cast<double>((runs[0].end - runs[0].begin) + (runs[1].end - runs[1].begin)),
	            static_cast<double>(RATE), 2 * EDGE_FRAMES);
}

// Play while playing starts again from the beginning; pause of a stream that is not playing does nothing.
TEST_F(OpenAL_SoundStreamTest, playWhilePlayingRestarts) {
	writeTone("stream.wav", RATE);
	OpenAL_SoundStream stream("stream.wav", CHUNK, 4, "music");
	stream.pause();
	EXPECT_EQ(stream.source->state, AL_STOPPED);

	stream.play(false);
	pump(0.3, {&stream});
	EXPECT_GT(stream.getCurrentSample(), CHUNK);
	stream.play(false);
	EXPECT_LT(stream.getCurrentSample(), CHUNK);
	EXPECT_EQ(stream.nextChunk, 4u);
	EXPECT_EQ(stream.currentSample, 0);

	stream.stop();
	EXPECT_EQ(stream.getCurrentSample(), -1);
	EXPECT_EQ(sourceInt(stream.source->sourceId, AL_BUFFERS_QUEUED), 0);
	EXPECT_EQ(stream.nextChunk, 0u);
	EXPECT_FALSE(stream.streaming);
}

// The position counts values, where OpenAL's offset counts frames: a stereo stream (six channels play as
// stereo too) moves two values a frame. A paused stream is moved to a known frame of its queue, past the
// first chunks; then it resumes for one update, which takes the chunks played off the queue, and pauses again.
TEST_F(OpenAL_SoundStreamTest, currentSampleCountsValuesForMonoAndStereo) {
	const ALint frame = 5000; // past one mono chunk of 4410 frames, two stereo ones of 2205
	for(int channels : {1, 2, 6}) {
		SCOPED_TRACE(std::to_string(channels) + " channels");
		ASSERT_TRUE(SoundFile::write("stream.wav", SoundFile::tone(RATE, channels, 1000.0, 0.5), channels));
		OpenAL_SoundStream stream("stream.wav", CHUNK, 4, "music");
		const int32_t perFrame = channels == 1 ? 1 : 2; // values
		const ALuint id = stream.source->sourceId;
		stream.play(false);
		stream.pause();
		alSourcei(id, AL_SAMPLE_OFFSET, frame);
		ASSERT_EQ(sourceInt(id, AL_SAMPLE_OFFSET), frame);
		EXPECT_EQ(stream.getCurrentSample(), frame * perFrame);

		stream.play(false);
		stream.update(&tessary::step);
		stream.pause();
		ASSERT_GE(stream.currentSample, frame / (CHUNK / perFrame) * CHUNK) << "the chunks played were counted";
		// Resumed for a moment: a few milliseconds further on (a busy machine may take longer).
		EXPECT_GE(stream.getCurrentSample(), frame * perFrame);
		EXPECT_LT(stream.getCurrentSample(), (frame + RATE / 10) * perFrame);
	}
}

// The stream made its ring, its source and the decoded file; deleting it frees all of them.
TEST_F(OpenAL_SoundStreamTest, destructorFreesRingSourceAndDecodedFile) {
	writeTone("stream.wav", 10000);
	auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
	stream->play(true);
	pump(0.05, {stream});
	const ALuint sourceId = stream->source->sourceId;
	const ALuint fileId = stream->source->buffer->bufferId;
	const std::vector<ALuint> ring = stream->bufferIds;

	delete stream;
	EXPECT_FALSE(alIsSource(sourceId));
	EXPECT_FALSE(alIsBuffer(fileId));
	for(ALuint id : ring) {
		EXPECT_FALSE(alIsBuffer(id)) << id;
	}
	// Leaks of the source or the decoded file show up in the sanitizer run.
}

// Without an audio device OpenAL answers nothing; every value the stream asks OpenAL for starts out as "none",
// so the ids stay 0, nothing counts as played and the refill loop never runs.
TEST_F(OpenAL_SoundStreamTest, withoutDeviceEverythingStaysAtRest) {
	writeTone("stream.wav", 10000);
	blockDevice();
	auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
	EXPECT_EQ(NodeOpenAL::device, nullptr);
	EXPECT_EQ(stream->source->sourceId, 0u);
	EXPECT_EQ(stream->source->buffer->bufferId, 0u);
	for(ALuint id : stream->bufferIds) {
		EXPECT_EQ(id, 0u);
	}
	EXPECT_EQ(stream->source->buffer->numSamples, 10000) << "the file is still decoded";

	stream->play(true);
	EXPECT_EQ(stream->nextChunk, 3u);
	for(int i = 0; i < 5; ++i) {
		stream->update(&tessary::step);
	}
	EXPECT_EQ(stream->source->state, AL_STOPPED);
	EXPECT_EQ(stream->currentSample, 0);
	EXPECT_EQ(stream->nextChunk, 3u);
	EXPECT_EQ(stream->getCurrentSample(), -1);
	stream->stop();
	delete stream;
}
