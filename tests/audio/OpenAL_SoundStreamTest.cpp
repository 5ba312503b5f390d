// Streamed sounds: the chunks that play queues and the refills, measured in the mix of OpenAL Soft's wave
// backend for looping, ending and pausing; the stream's ownership of its ring, source and decoded file; and
// a stream without an audio device.

#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "core/Step.h"

#include "support/ALQuery.h"
#include "support/AudioFixture.h"
#include "support/SoundFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const int RATE = 44100;                 // Hz, of the fixtures and of the mix
const int CHUNK = 4410;                 // values per chunk, as audio assets use
const size_t EDGE_FRAMES = RATE / 1000; // 1 ms: how far a measured edge may move

// A mono tone of the given number of values.
void writeTone(const std::string& path, int values) {
	ASSERT_TRUE(SoundFile::write(path, SoundFile::tone(values, 1, 1000.0, 0.5), 1));
}

// Frames summed over all runs, from the given frame on.
size_t soundingFrames(const std::vector<Recording::Run>& runs, int64_t from = 0) {
	size_t total = 0;
	for(const Recording::Run& run : runs) {
		if(static_cast<int64_t>(run.end) > from) {
			total += run.end - std::max<size_t>(run.begin, static_cast<size_t>(from));
		}
	}
	return total;
}

class OpenAL_SoundStreamTest : public AudioFixture {
protected:
	// Where the silent gaps between the mix's runs start that the stream is to blame for: a stream holding the
	// given frames queued beyond what plays runs dry on its own only when the mixer, catching up, wrote more
	// than that between the updates (see Recording::mixerOutranUpdates). A gap overlapping `own` is the test's doing.
	// With a stop given, silence between the last run and the stop is a gap too.
	static std::vector<size_t> gapsOfTheStream(const Recording& mix, const std::vector<Recording::Run>& runs,
	                                           size_t heldFrames, Span own = {-1, -1}, const Span* stop = nullptr) {
		std::vector<size_t> found;
		const auto blame = [&](size_t start, int64_t end) {
			const bool ours = static_cast<int64_t>(start) <= own.to + static_cast<int64_t>(2 * EDGE_FRAMES) &&
			                  end >= own.from;
			if(!ours && !mix.mixerOutranUpdates(start, heldFrames)) {
				found.push_back(start);
			}
		};
		for(size_t i = 1; i < runs.size(); ++i) {
			blame(runs[i - 1].end, static_cast<int64_t>(runs[i].begin));
		}
		if(stop != nullptr && !runs.empty() && !stop->holds(runs.back().end, 2 * EDGE_FRAMES)) {
			blame(runs.back().end, stop->from);
		}
		return found;
	}
};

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
		const Span played = around([&] { stream->play(true); });
		int32_t lastPosition = -1;
		bool wrapped = false;
		// Left playing for 1.2 s of the mix, several times the file's length.
		const int64_t until = played.to + static_cast<int64_t>(1.2 * RATE);
		ASSERT_TRUE(pumpUntil(
		    [&] {
			    const int32_t position = stream->getCurrentSample();
			    EXPECT_LE(position, values - 1);
			    wrapped = wrapped || position < lastPosition;
			    lastPosition = position;
			    return mixedFrames() >= until;
		    },
		    {stream}));
		EXPECT_TRUE(wrapped) << "the position restarts after the end";
		EXPECT_TRUE(stream->streaming);
		const Span stopped = around([&] { stream->stop(); });
		pumpMixed(0.1, {});
		delete stream;

		const Recording mix = finishRecording();
		const auto runs = mix.runs();
		ASSERT_FALSE(runs.empty());
		EXPECT_TRUE(played.holds(runs.front().begin, 2 * EDGE_FRAMES)) << runs.front().begin;
		EXPECT_LE(static_cast<int64_t>(runs.back().end), stopped.to + static_cast<int64_t>(2 * EDGE_FRAMES));
		// Beyond the chunk playing, the four buffers in flight hold at least the rest of the file. The sound
		// lasts until the stop.
		EXPECT_EQ(gapsOfTheStream(mix, runs, static_cast<size_t>(values - CHUNK), {-1, -1}, &stopped),
		          std::vector<size_t>{});
	}
}

// A file of fewer chunks than the buffers in flight, or shorter than one chunk, loops as a long one does: a
// looping start fills all four buffers, wrapping as often as it takes, and so does every refill, so there is no
// break at the wraps. The file is a square wave, which never passes through 0: any silent frame between the
// first and the last sounding one is a gap.
TEST_F(OpenAL_SoundStreamTest, shortFileLoopsWithoutGaps) {
	struct Case {
		int frames;
		int channels;
	};
	const Case cases[] = {{441, 1}, {1000, 2}, {3000, 1}, {4510, 1}};
	for(const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.channels) + " channels");
		std::vector<int16_t> square(static_cast<size_t>(c.frames * c.channels));
		for(size_t i = 0; i < square.size(); ++i) {
			square[i] = (i / static_cast<size_t>(c.channels)) / 10 % 2 ? 12000 : -12000;
		}
		ASSERT_TRUE(SoundFile::write("short.wav", square, c.channels));
		auto* stream = new OpenAL_SoundStream("short.wav", CHUNK, 4, "music");
		stream->play(true);
		EXPECT_EQ(sourceInt(stream->source->sourceId, AL_BUFFERS_QUEUED), 4);
		pumpMixed(0.5, {stream});
		const Span stopped = around([&] { stream->stop(); });
		pumpMixed(0.05, {});
		delete stream;

		// The least the three buffers after the one playing hold, in frames: the chunks follow each other
		// round the file.
		const int chunkFrames = CHUNK / c.channels;
		std::vector<int> chunks(static_cast<size_t>(c.frames / chunkFrames), chunkFrames);
		chunks.push_back(c.frames % chunkFrames);
		size_t held = SIZE_MAX;
		for(size_t i = 0; i < chunks.size(); ++i) {
			size_t next = 0;
			for(size_t k = 1; k <= 3; ++k) {
				next += static_cast<size_t>(chunks[(i + k) % chunks.size()]);
			}
			held = std::min(held, next);
		}
		const Recording mix = finishRecording();
		const auto runs = mix.runs(1e-4f, 0.0);
		ASSERT_FALSE(runs.empty());
		// The sound lasts until the stop, and no longer. Three buffers of a short file hold little, so a busy
		// machine may let the mixer outrun the updates right before the stop as well as anywhere else.
		EXPECT_LE(static_cast<int64_t>(runs.back().end), stopped.to + static_cast<int64_t>(2 * EDGE_FRAMES));
		EXPECT_EQ(gapsOfTheStream(mix, runs, held, {-1, -1}, &stopped), std::vector<size_t>{});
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
		const int chunkFrames = CHUNK / (channels == 1 ? 1 : 2);
		const Span played = around([&] { stream->play(false); });
		int32_t highest = -1;
		ASSERT_TRUE(pumpUntil(
		    [&] {
			    highest = std::max(highest, stream->getCurrentSample());
			    return !stream->streaming && stream->source->state == AL_STOPPED;
		    },
		    {stream}));
		pumpMixed(0.1, {stream});
		EXPECT_FALSE(stream->streaming);
		EXPECT_EQ(stream->source->state, AL_STOPPED) << "nothing restarts it";
		EXPECT_LE(highest, values - 1) << "the position never passes the last value";
		delete stream;

		const Recording mix = finishRecording();
		EXPECT_TRUE(highest > CHUNK || mix.longestBetweenUpdates() >= frames - chunkFrames)
		    << "the position was seen past the first chunk, unless the mixer played the rest between two updates";
		const auto runs = mix.runs();
		ASSERT_FALSE(runs.empty());
		EXPECT_TRUE(played.holds(runs.front().begin, 2 * EDGE_FRAMES)) << runs.front().begin;
		EXPECT_NEAR(static_cast<double>(soundingFrames(runs)), frames, EDGE_FRAMES * runs.size());
		// Beyond the chunk playing, a full queue holds three more.
		EXPECT_EQ(gapsOfTheStream(mix, runs, static_cast<size_t>(3 * chunkFrames)), std::vector<size_t>{});
	}
}

// A source left without updates plays its four buffers and stops. The next update refills the ring with the
// chunks that are due and starts it again, also when those are the last ones of a stream that does not loop:
// the file plays to its end, every chunk once.
TEST_F(OpenAL_SoundStreamTest, sourceThatRanDryPlaysOnFromTheChunksDue) {
	const int values = 5 * CHUNK + CHUNK / 2; // chunks 4 and 5 are left when the first four have played
	writeTone("stream.wav", values);
	auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
	const ALuint id = stream->source->sourceId;
	stream->play(false);
	ASSERT_TRUE(pumpUntil([&] { return sourceInt(id, AL_SOURCE_STATE) == AL_STOPPED; }, {}));
	EXPECT_EQ(sourceInt(id, AL_BUFFERS_PROCESSED), 4);
	EXPECT_EQ(stream->getCurrentSample(), 4 * CHUNK) << "all four chunks were heard";
	pumpMixed(0.05, {});
	const Span restarted = around([&] { updateNow({stream}); });
	EXPECT_FALSE(stream->streaming) << "the refill reached the end";
	EXPECT_EQ(stream->nextChunk, stream->numChunks + 1) << "and no chunk is due any more";
	ASSERT_TRUE(pumpUntil([&] { return stream->source->state == AL_STOPPED; }, {stream}));
	delete stream;

	const Recording mix = finishRecording();
	const auto runs = mix.runs();
	ASSERT_EQ(runs.size(), 2u) << "a gap where the source stood dry, then the rest";
	EXPECT_TRUE(restarted.holds(runs[1].begin, 2 * EDGE_FRAMES)) << runs[1].begin;
	EXPECT_NEAR(static_cast<double>(runs[0].end - runs[0].begin), 4 * CHUNK, EDGE_FRAMES);
	EXPECT_NEAR(static_cast<double>(runs[1].end - runs[1].begin), values - 4 * CHUNK, EDGE_FRAMES);
}

// A pause keeps the queue as it is, played buffers included: no chunk is skipped, and once the stream resumes
// the played buffers are refilled with the chunks that are due, so four are in flight again and the rest of
// the file plays without a break. A source that ran dry before the pause has played all it held: resuming
// fills the ring with the chunks that are due instead of playing that queue again.
TEST_F(OpenAL_SoundStreamTest, pauseAndResumeLoseNoChunk) {
	for(bool untilDry : {false, true}) {
		SCOPED_TRACE(untilDry ? "paused after its source ran dry" : "paused while it plays");
		writeTone("stream.wav", RATE); // one second, ten chunks
		auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
		const ALuint id = stream->source->sourceId;
		stream->play(false);
		// No updates: chunks finish playing and wait in the queue as processed; in the second case until the
		// source has played all four and stopped.
		ASSERT_TRUE(pumpUntil(
		    [&] {
			    return untilDry ? sourceInt(id, AL_SOURCE_STATE) == AL_STOPPED
			                    : sourceInt(id, AL_BUFFERS_PROCESSED) > 0;
		    },
		    {}));
		const Span paused = around([&] { stream->pause(); });
		// A mixer catching up can run the queue dry before the pause in the first case too.
		const bool ranDry = sourceInt(id, AL_SOURCE_STATE) != AL_PAUSED;
		EXPECT_EQ(stream->source->state, AL_PAUSED);
		EXPECT_FALSE(stream->streaming);
		ASSERT_GT(sourceInt(id, AL_BUFFERS_PROCESSED), 0);
		const uint32_t chunkDue = stream->nextChunk;
		pumpMixed(0.2, {stream});
		EXPECT_EQ(stream->source->state, AL_PAUSED);
		EXPECT_EQ(sourceInt(id, AL_BUFFERS_QUEUED), 4);
		EXPECT_EQ(stream->nextChunk, chunkDue);

		// Resuming plays on from the queue, and the next update refills what was played; a queue that ran dry
		// is refilled at once.
		const Span resumed = around([&] { stream->play(false); });
		EXPECT_EQ(stream->nextChunk, ranDry ? chunkDue + 4 : chunkDue);
		updateNow({stream});
		EXPECT_GT(stream->nextChunk, chunkDue);
		EXPECT_EQ(sourceInt(id, AL_BUFFERS_QUEUED), 4);
		ASSERT_TRUE(pumpUntil([&] { return stream->source->state == AL_STOPPED; }, {stream}));
		delete stream;

		const Recording mix = finishRecording();
		const auto runs = mix.runs();
		ASSERT_GE(runs.size(), 2u);
		EXPECT_NEAR(static_cast<double>(soundingFrames(runs)), static_cast<double>(RATE), EDGE_FRAMES * runs.size())
		    << "every chunk plays once";
		const Span pause = {paused.from, resumed.to};
		EXPECT_EQ(gapsOfTheStream(mix, runs, 3 * CHUNK, pause), std::vector<size_t>{});
		const auto silent = std::find_if(runs.begin() + 1, runs.end(), [&](const Recording::Run& run) {
			return static_cast<int64_t>(run.begin) + static_cast<int64_t>(2 * EDGE_FRAMES) >= resumed.from;
		});
		ASSERT_NE(silent, runs.end());
		EXPECT_GT(static_cast<double>(silent->begin - (silent - 1)->end), 0.15 * RATE) << "silent while paused";
	}
}

// A stream paused at the end of its file goes on as its update would when it resumes: a looping one wraps to
// chunk 0 and plays on, one that does not loop ends, and no chunk plays twice. The file is three chunks (the
// final one empty), so play queues all of it; the source runs dry before any update, or after the update
// whose refill found the end, or the pause comes while the last chunks play.
TEST_F(OpenAL_SoundStreamTest, resumeAtTheEndWrapsOrEnds) {
	const int values = 3 * CHUNK;
	struct Case {
		const char* name;
		bool loop;
		bool refilledToTheEnd; // one update took a played chunk off and found the end of the data (or wrapped)
		bool untilDry;         // the pause comes once the source has run dry
	};
	const Case cases[] = {
		{"looping, ran dry before any update", true, false, true},
		{"looping, ran dry after it wrapped", true, true, true},
		{"not looping, ran dry before any update", false, false, true},
		{"not looping, ran dry after its refill found the end", false, true, true},
		{"not looping, paused while its last chunks play", false, true, false},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		writeTone("stream.wav", values);
		OpenAL_SoundStream* stream = nullptr;
		for(int attempt = 0;; ++attempt) {
			ASSERT_LT(attempt, 5) << "the mixer ran the queue dry before the update every time";
			stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
			stream->play(c.loop);
			if(!c.refilledToTheEnd) {
				break;
			}
			ASSERT_TRUE(pumpUntil([&] { return sourceInt(stream->source->sourceId, AL_BUFFERS_PROCESSED) > 0; }, {}));
			updateNow({stream});
			// The update must find the source still playing, or a stream that does not loop has ended before
			// the pause. When the mixer, catching up, played the whole queue first, the case is tried again.
			if(stream->source->state == AL_PLAYING) {
				EXPECT_EQ(stream->streaming, c.loop);
				break;
			}
			delete stream;
			finishRecording();
		}
		const ALuint id = stream->source->sourceId;
		if(c.untilDry) {
			ASSERT_TRUE(pumpUntil([&] { return sourceInt(id, AL_SOURCE_STATE) == AL_STOPPED; }, {}));
		}
		const Span paused = around([&] { stream->pause(); });
		pumpMixed(0.1, {stream});
		const Span resumed = around([&] { stream->play(c.loop); });
		if(c.loop) {
			EXPECT_TRUE(stream->streaming);
			EXPECT_EQ(sourceInt(id, AL_BUFFERS_QUEUED), 4);
			EXPECT_EQ(sourceInt(id, AL_SOURCE_STATE), AL_PLAYING);
			pumpMixed(0.6, {stream}); // two passes
			EXPECT_EQ(stream->source->state, AL_PLAYING);
		} else {
			EXPECT_TRUE(pumpUntil([&] { return !stream->streaming && stream->source->state == AL_STOPPED; }, {stream},
			                      3))
			    << "the stream ends";
			pumpMixed(0.1, {stream});
			EXPECT_EQ(stream->getCurrentSample(), -1);
		}
		const Span stopped = around([&] { stream->stop(); });
		pumpMixed(0.05, {});
		delete stream;

		const Recording mix = finishRecording();
		const auto runs = mix.runs();
		ASSERT_FALSE(runs.empty());
		if(c.loop) {
			EXPECT_GT(static_cast<double>(soundingFrames(runs, resumed.from)), 0.5 * RATE)
			    << "it plays on after the resume";
			// Beyond the chunk playing the ring holds two more and the empty final one.
			EXPECT_EQ(gapsOfTheStream(mix, runs, 2 * CHUNK, {paused.from, resumed.to}, &stopped),
			          std::vector<size_t>{});
		} else {
			EXPECT_NEAR(static_cast<double>(soundingFrames(runs)), values, EDGE_FRAMES * runs.size())
			    << "every chunk plays once";
		}
	}
}

// A looping stream resumed without looping ends with the pass it is in, as a simple sound does, though its
// queue already went on into the next pass: paused in its last full chunk, or in a file shorter than a chunk
// (every buffer in flight holds all of it), it plays the rest of the file and stops. Each case has its own mix.
TEST_F(OpenAL_SoundStreamTest, loopingStreamResumedWithoutLoopEndsWithItsPass) {
	struct Case {
		int values;
		int pauseAfter; // values heard
	};
	const Case cases[] = {{6 * CHUNK + 1000, 5 * CHUNK + 200}, {3000, 1000}};
	for(const Case& c : cases) {
		SCOPED_TRACE("values " + std::to_string(c.values));
		writeTone("stream.wav", c.values);
		auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
		stream->play(true);
		ASSERT_TRUE(pumpUntil([&] { return stream->getCurrentSample() > c.pauseAfter; }, {stream}));
		stream->pause();
		const int32_t position = stream->getCurrentSample();
		const Span resumed = around([&] { stream->play(false); });
		EXPECT_EQ(stream->getCurrentSample(), position) << "it resumes where it was";
		ASSERT_TRUE(pumpUntil([&] { return stream->source->state == AL_STOPPED; }, {stream}));
		pumpMixed(0.05, {stream});
		delete stream;

		const Recording mix = finishRecording();
		const auto runs = mix.runs();
		// When the pause came after a wrap was heard, the pass it is in is the next one, and it plays whole.
		EXPECT_NEAR(static_cast<double>(soundingFrames(runs, resumed.from)), c.values - position,
		            EDGE_FRAMES * runs.size());
	}
}

// Play while playing starts again from the beginning; pause of a stream that is not playing does nothing.
TEST_F(OpenAL_SoundStreamTest, playWhilePlayingRestarts) {
	writeTone("stream.wav", RATE);
	OpenAL_SoundStream stream("stream.wav", CHUNK, 4, "music");
	stream.pause();
	EXPECT_EQ(stream.source->state, AL_STOPPED);

	stream.play(false);
	ASSERT_TRUE(pumpUntil([&] { return stream.getCurrentSample() > CHUNK; }, {&stream}));
	const Span restarted = around([&] { stream.play(false); });
	EXPECT_EQ(stream.nextChunk, 4u);
	EXPECT_EQ(stream.currentSample, 0);
	// From the start again: no further than the mixer has come since.
	const int32_t position = stream.getCurrentSample();
	EXPECT_LE(position, mixedFrames() - restarted.from);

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

		const Span resumed = around([&] {
			stream.play(false);
			stream.update(&tessary::step);
			stream.pause();
		});
		ASSERT_GE(stream.currentSample, frame / (CHUNK / perFrame) * CHUNK) << "the chunks played were counted";
		// Resumed for a moment: no further on than the mixer came meanwhile.
		EXPECT_GE(stream.getCurrentSample(), frame * perFrame);
		EXPECT_LE(stream.getCurrentSample(), (frame + resumed.to - resumed.from) * perFrame);
	}
}

// OpenAL takes only whole frames: in a stereo file (six channels are mixed down to stereo) a chunk asked for
// with an odd number of values is cut at whole frames, and one smaller than a frame is one frame. Every
// upload is taken, and the chunks together hold every value of the file once.
TEST_F(OpenAL_SoundStreamTest, chunksAreWholeFrames) {
	const int frames = 5000;
	struct Case {
		int channels;
		int asked;          // values per chunk
		int32_t expectChunk; // values per chunk used
	};
	const Case cases[] = {
		{2, 4411, 4410}, {2, 4410, 4410}, {2, 3, 2}, {2, 1, 2}, {6, 4411, 4410}, {1, 4411, 4411}, {1, 1, 1},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.asked) + " values a chunk");
		ASSERT_TRUE(SoundFile::write("stream.wav", SoundFile::tone(frames, c.channels, 1000.0, 0.5), c.channels));
		OpenAL_SoundStream stream("stream.wav", c.asked, 4, "music");
		const int32_t values = stream.source->buffer->numSamples;
		const ALint frameBytes = c.channels == 1 ? 2 : 4;
		EXPECT_EQ(stream.samplesPerBuffer, c.expectChunk);
		EXPECT_EQ(stream.numChunks, static_cast<uint32_t>(values / c.expectChunk));

		const ALuint id = stream.bufferIds[0];
		alGetError();
		int64_t bytes = 0;
		uint32_t fills = 0;
		while(stream.fillBuffer(id) == 1 && fills <= stream.numChunks) {
			if(alGetError() != AL_NO_ERROR) {
				ADD_FAILURE() << "chunk " << fills << " refused";
				break;
			}
			const ALint size = bufferInt(id, AL_SIZE);
			EXPECT_EQ(size % frameBytes, 0) << "chunk " << fills;
			bytes += size;
			++fills;
		}
		EXPECT_EQ(fills, stream.numChunks + 1) << "full chunks and the final one";
		EXPECT_EQ(bytes, 2 * static_cast<int64_t>(values));

		// Play starts up to four of them.
		stream.play(false);
		EXPECT_EQ(alGetError(), AL_NO_ERROR);
		EXPECT_EQ(sourceInt(stream.source->sourceId, AL_BUFFERS_QUEUED),
		          static_cast<ALint>(std::min<uint32_t>(4, stream.numChunks + 1)));
		stream.stop();
	}
}

// A stereo stream cut into chunks of an odd number of values plays the whole file, once, each channel on its
// own side: a value lost or played twice between two chunks would swap the sides from there on.
TEST_F(OpenAL_SoundStreamTest, oddChunksOfAStereoFilePlayTheFileOnce) {
	const int frames = 11025; // 0.25 s, five chunks
	const std::vector<int16_t> tone = SoundFile::tone(frames, 1, 1000.0, 0.5);
	std::vector<int16_t> leftOnly(2 * static_cast<size_t>(frames), 0);
	for(size_t f = 0; f < tone.size(); ++f) {
		leftOnly[2 * f] = tone[f];
	}
	ASSERT_TRUE(SoundFile::write("stream.wav", leftOnly, 2));
	auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK + 1, 4, "music");
	const Span played = around([&] { stream->play(false); });
	ASSERT_TRUE(pumpUntil([&] { return !stream->streaming && stream->source->state == AL_STOPPED; }, {stream}));
	delete stream;

	const Recording mix = finishRecording();
	const auto runs = mix.runs();
	ASSERT_FALSE(runs.empty()) << "the stream played nothing";
	EXPECT_TRUE(played.holds(runs.front().begin, 2 * EDGE_FRAMES)) << runs.front().begin;
	EXPECT_NEAR(static_cast<double>(soundingFrames(runs)), frames, EDGE_FRAMES * runs.size());
	EXPECT_EQ(gapsOfTheStream(mix, runs, static_cast<size_t>(3 * CHUNK / 2)), std::vector<size_t>{});
	// The left side of the mix carries the tone all along, the right side next to nothing.
	const std::vector<float> sides = SoundFile::readFloat(wavePath());
	ASSERT_EQ(sides.size(), 2 * mix.frames.size()) << "a stereo mix";
	for(const Recording::Run& run : runs) {
		double left = 0;
		double right = 0;
		for(size_t f = run.begin; f < run.end; ++f) {
			left += static_cast<double>(sides[2 * f]) * sides[2 * f];
			right += static_cast<double>(sides[2 * f + 1]) * sides[2 * f + 1];
		}
		EXPECT_GT(left, 100 * right) << "run from " << run.begin << " to " << run.end;
	}
}

// The position follows what is heard. A simple sound of the same file, started at the same frame of the mix,
// is the reference: with the mixer held still between steps, both agree to the value, through the final,
// shorter chunk, across every wrap of a looping stream, and to the end of one that does not loop, mono and
// stereo; before each update (the queue may run past the end of the file) and after it.
TEST_F(OpenAL_SoundStreamTest, positionFollowsWhatIsHeard) {
	struct Case {
		int channels;
		bool loop;
	};
	const Case cases[] = {{1, true}, {2, true}, {1, false}, {2, false}};
	for(const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.channels) + " channels, " + (c.loop ? "looping" : "once"));
		const int perFrame = c.channels; // values
		const int chunkFrames = CHUNK / perFrame;
		const int frames = 5 * chunkFrames + 1000; // a short final chunk
		ASSERT_TRUE(SoundFile::write("stream.wav", SoundFile::tone(frames, c.channels, 1000.0, 0.5), c.channels));
		// Beyond the chunk playing, a stream holds at least two full chunks and the final one queued after
		// an update: when the mixer writes more than that before the next, the stream may run dry and fall
		// behind the reference, which says nothing about the position. The case is then tried again, as it is
		// when updates so far apart stepped over the end of the file without a look at the final chunk.
		const int64_t heldFrames = 2 * chunkFrames + 1000;
		bool measured = false;
		int32_t highestSeen = -1; // the highest position of the last attempt
		for(int attempt = 0; attempt < 5 && !measured; ++attempt) {
			auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
			auto* reference = new OpenAL_SoundSimple("stream.wav", true, "music");
			const auto heard = [&] {
				const int32_t offset = reference->getCurrentSample();
				return offset < 0 ? -1 : offset * perFrame;
			};
			holdMixer();
			reference->play(c.loop);
			stream->play(c.loop);
			int64_t lastUpdate = mixedFrames();
			const int64_t until = lastUpdate + (c.loop ? 5 * frames / 2 : frames + chunkFrames);
			bool outran = false;
			int32_t highest = -1;
			while(!outran && lastUpdate < until) {
				releaseMixer();
				const int64_t from = mixedFrames();
				ASSERT_TRUE(pumpUntil([&] { return mixedFrames() >= from + 1500; }, {}));
				holdMixer();
				const int64_t at = mixedFrames();
				outran = at - lastUpdate > heldFrames;
				if(outran) {
					break;
				}
				if(sourceInt(reference->source->sourceId, AL_SOURCE_STATE) == AL_PLAYING) {
					EXPECT_EQ(stream->getCurrentSample(), heard()) << "before the update, at frame " << at;
				}
				updateNow({stream, reference});
				lastUpdate = at;
				EXPECT_EQ(stream->getCurrentSample(), heard()) << "after the update, at frame " << at;
				highest = std::max(highest, stream->getCurrentSample());
			}
			releaseMixer();
			highestSeen = highest;
			if(!outran && highest > frames * perFrame - CHUNK) {
				measured = true;
				EXPECT_EQ(stream->source->state, c.loop ? AL_PLAYING : AL_STOPPED);
			}
			delete stream;
			delete reference;
			NodeOpenAL::closeOpenAL();
		}
		EXPECT_TRUE(measured) << "on every attempt the mixer outran the updates or no update came near the end of "
		                         "the file; the last saw up to " << highestSeen;
	}
}

// The stream made its ring, its source and the decoded file; deleting it frees all of them.
TEST_F(OpenAL_SoundStreamTest, destructorFreesRingSourceAndDecodedFile) {
	writeTone("stream.wav", 10000);
	auto* stream = new OpenAL_SoundStream("stream.wav", CHUNK, 4, "music");
	stream->play(true);
	pumpMixed(0.05, {stream});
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
// so the ids stay 0, nothing counts as played and the refill loop never runs. Play fills the four buffers in
// flight, the three chunks of the file and chunk 0 again, as it would with a device.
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
	EXPECT_EQ(stream->nextChunk, 1u);
	for(int i = 0; i < 5; ++i) {
		stream->update(&tessary::step);
	}
	EXPECT_EQ(stream->source->state, AL_STOPPED);
	EXPECT_EQ(stream->currentSample, 0);
	EXPECT_EQ(stream->nextChunk, 1u);
	EXPECT_EQ(stream->getCurrentSample(), -1);
	stream->stop();
	delete stream;
}
