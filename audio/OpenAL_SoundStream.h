#pragma once

// A sound for long files: the file is decoded whole at construction, then fed to the source in chunks of a
// fixed number of 16-bit values through a small ring of OpenAL buffers, refilled once per step. Looping is
// done by the refill (after the last chunk comes chunk 0 again). Owns the ring, its source and the decoded
// file; the destructor frees all three.

#include "audio/OpenAL_Sound.h"

#include <cstdint>
#include <deque>
#include <vector>

class OpenAL_Buffer;

class OpenAL_SoundStream : public OpenAL_Sound {
public:
	int32_t numBuffers;             // OpenAL buffers in the ring; a smaller number asked for is raised to 4,
	                                // the buffers play starts
	int32_t samplesPerBuffer;       // 16-bit values per chunk (interleaved values, not frames); for a stereo
	                                // file the number asked for is rounded down to whole frames (raised to one
	                                // frame when smaller), since OpenAL takes no part of a frame
	std::vector<ALuint> bufferIds;  // the ring; deleted by the destructor
	uint32_t nextChunk = 0;         // index of the next chunk to copy into a buffer
	uint32_t numChunks = 0;         // full chunks in the decoded file; chunk numChunks is the final one, with
	                                // the rest (possibly none)
	bool streaming = false;         // buffers are refilled and requeued, and a source that ran dry restarts

	// The decoded file becomes the source's buffer, but its own OpenAL buffer is never attached.
	OpenAL_SoundStream(const char* path, int32_t samplesPerBuffer, int32_t numBuffers, const std::string& category);
	~OpenAL_SoundStream() override;

	// Counts of values: the chunks played since the start or the last wrap plus the source's offset in the
	// queue (in frames, so twice that many values in stereo), back to 0 where the queue passes the end of the
	// file; -1 for a stream at its start; never past the last value of the file.
	int32_t getCurrentSample() override;
	// Resumes a paused stream where it was; otherwise starts again from chunk 0. Either way the four buffers
	// in flight are filled with the chunks that are due, wrapping to chunk 0 when looping, so a short file
	// loops with as much queued as a long one. A paused stream whose queue has all played goes on from the
	// chunks that are due; one that does not loop and has nothing left ends (stops) instead. A stream resumed
	// without looping ends with the pass it is in: the start of the next pass, queued while it looped, is
	// taken off again.
	void play(bool loop) override;
	void pause() override;
	// Empties the queue and rewinds to chunk 0.
	void stop() override;
	// Copies the next chunk into the buffer: 1 when filled (the final, shorter chunk too, even when empty),
	// 0 when the data is exhausted.
	virtual int32_t fillBuffer(ALuint bufferId);

	// Unqueues the buffers the source has played, refills and requeues them while streaming, and restarts
	// a source that ran dry. A paused stream's queue is left as it is. A stream that does not loop stops
	// streaming when its data runs out, and its next chunk stays past the final one until play or stop.
	void update(Step* step) override;

private:
	struct Queued {
		size_t slot;    // index of the buffer in the ring
		uint32_t chunk; // the chunk it holds
	};
	std::deque<Queued> queue; // the buffers queued on the source, head first

	OpenAL_Buffer* decoded(); // the decoded file, held in the source
	int32_t valuesPerFrame(); // 2 for a stereo file, else 1
	int64_t chunkLength(uint32_t chunk); // values in that chunk: the final one holds the rest
	// The position (values) once the chunk has played from it: past its end, or 0 after the final chunk.
	int32_t positionAfter(int32_t position, uint32_t chunk);
	// Fills that buffer of the ring with the chunk that is due and notes it as the newest of the queue; when
	// the data is exhausted, wraps to chunk 0 if asked to. False when nothing was filled.
	bool fillDue(size_t slot, bool wrap);
	// Fills each of the four buffers in flight that is not queued with the chunk that is due (wrapping to
	// chunk 0 when asked to) and queues it; streaming ends when the data runs out first. Returns how many
	// were queued.
	ALint topUp(bool wrap);
	// Takes that many played buffers off the head of the queue, counting them in the position, and while
	// streaming tops the queue up again (wrapping when looping). Returns how many were queued.
	ALint recycle(ALint played);
	// For a paused stream about to resume without looping: when its queue goes on past the final chunk into
	// the next pass and the final chunk has not played yet, the source is stopped and given back the queue up
	// to the final chunk, at the offset it was at. Nothing is filled after it.
	void endWithThisPass();
};
