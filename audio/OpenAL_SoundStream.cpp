#include "audio/OpenAL_SoundStream.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"

#include <algorithm>

namespace {

// Play starts this many buffers of the ring; later ones are never queued.
const int32_t BUFFERS_IN_FLIGHT = 4;

} // namespace

OpenAL_SoundStream::OpenAL_SoundStream(const char* path, int32_t valuesPerBuffer, int32_t ringSize,
                                       const std::string& soundCategory)
    : NodeResource(false),
      OpenAL_Sound(new OpenAL_Source(nullptr, false), false, soundCategory),
      numBuffers(std::max(ringSize, BUFFERS_IN_FLIGHT)),
      samplesPerBuffer(valuesPerBuffer),
      bufferIds(static_cast<size_t>(numBuffers), 0) {
	alGenBuffers(static_cast<ALsizei>(bufferIds.size()), bufferIds.data());
	source->buffer = new OpenAL_Buffer(path, false);
	source->buffer->incrementReferenceCount();
	// OpenAL refuses data that ends inside a frame, so every chunk is whole frames: the final chunk then is
	// too, since the file is.
	if(samplesPerBuffer > 0) {
		const int32_t perFrame = valuesPerFrame();
		samplesPerBuffer = std::max(perFrame, samplesPerBuffer - samplesPerBuffer % perFrame);
	}
	numChunks = samplesPerBuffer > 0 ? static_cast<uint32_t>(source->buffer->numSamples / samplesPerBuffer) : 0;
}

OpenAL_SoundStream::~OpenAL_SoundStream() {
	// Stopping unqueues every buffer, so the whole ring can be deleted.
	stop();
	alDeleteBuffers(static_cast<ALsizei>(bufferIds.size()), bufferIds.data());
	// The source and the decoded file were made here without auto-release, so no release would ever free
	// them: delete both, the source first (it releases its count on the file).
	OpenAL_Buffer* file = source->buffer;
	delete source;
	source = nullptr;
	delete file;
}

OpenAL_Buffer* OpenAL_SoundStream::decoded() {
	return source->buffer;
}

int32_t OpenAL_SoundStream::valuesPerFrame() {
	return decoded()->format == AL_FORMAT_STEREO16 ? 2 : 1;
}

int64_t OpenAL_SoundStream::chunkLength(uint32_t chunk) {
	if(chunk < numChunks) {
		return samplesPerBuffer;
	}
	return static_cast<int64_t>(decoded()->numSamples) - static_cast<int64_t>(numChunks) * samplesPerBuffer;
}

int32_t OpenAL_SoundStream::positionAfter(int32_t position, uint32_t chunk) {
	return chunk >= numChunks ? 0 : position + static_cast<int32_t>(chunkLength(chunk));
}

int32_t OpenAL_SoundStream::fillBuffer(ALuint bufferId) {
	OpenAL_Buffer* file = decoded();
	if(nextChunk > numChunks) {
		return 0;
	}
	const int64_t length = chunkLength(nextChunk); // values in this chunk
	const size_t start = static_cast<size_t>(nextChunk) * static_cast<size_t>(samplesPerBuffer);
	const int16_t* data = length > 0 ? file->samples.data() + start : nullptr;
	alBufferData(bufferId, file->format, data, static_cast<ALsizei>(length * 2), file->sampleRate);
	++nextChunk;
	return 1;
}

bool OpenAL_SoundStream::fillDue(ALuint bufferId, bool wrap) {
	if(fillBuffer(bufferId) == 0) {
		if(!wrap) {
			return false;
		}
		nextChunk = 0;
		if(fillBuffer(bufferId) == 0) {
			return false;
		}
	}
	queuedChunks.push_back(nextChunk - 1);
	return true;
}

void OpenAL_SoundStream::play(bool loop) {
	const bool resuming = source->state == AL_PAUSED;
	bool refill = true;
	if(resuming) {
		// Resume: a queue that is still there plays on; an empty one is refilled from where it stopped.
		ALint queued = 0;
		alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
		ALint held = AL_PAUSED;
		alGetSourcei(source->sourceId, AL_SOURCE_STATE, &held);
		if(queued > 0 && held != AL_PAUSED) {
			// The source had run dry before the pause reached it, so all it holds has played; playing that
			// queue would start it over. It is taken off, and the chunks that are due fill the ring instead.
			recycle(queued);
			queued = 0;
		}
		refill = queued <= 0;
	} else {
		stop();
	}
	streaming = true;
	if(refill) {
		// A start stops at the end of the file. A resume goes on as the update would: the source may have
		// run dry right at the end, so a looping stream wraps to chunk 0, and one that does not loop streams
		// no more.
		ALsizei filled = 0;
		while(filled < BUFFERS_IN_FLIGHT) {
			if(!fillDue(bufferIds[static_cast<size_t>(filled)], resuming && loop)) {
				streaming = !resuming;
				break;
			}
			++filled;
		}
		if(filled == 0 && resuming) {
			// All of the file has played: the stream ends here.
			stop();
			return;
		}
		alSourceQueueBuffers(source->sourceId, filled, bufferIds.data());
	}
	OpenAL_Sound::play(false);
	source->looping = loop;
}

void OpenAL_SoundStream::pause() {
	if(source->state != AL_PLAYING) {
		return;
	}
	alSourcePause(source->sourceId);
	source->looping = false;
	source->state = AL_PAUSED;
	streaming = false;
}

void OpenAL_SoundStream::stop() {
	alSourceStop(source->sourceId);
	source->looping = false;
	source->state = AL_STOPPED;
	ALint queued = 0;
	alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
	queued = std::min<ALint>(queued, static_cast<ALint>(bufferIds.size()));
	if(queued > 0) {
		std::vector<ALuint> unqueued(static_cast<size_t>(queued), 0);
		alSourceUnqueueBuffers(source->sourceId, queued, unqueued.data());
	}
	queuedChunks.clear();
	nextChunk = 0;
	currentSample = 0;
	streaming = false;
}

int32_t OpenAL_SoundStream::getCurrentSample() {
	int64_t position = 0; // values
	ALint offset = -1;
	if(source->state == AL_PLAYING || source->state == AL_PAUSED) {
		alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
	}
	if(offset != -1 && (source->state == AL_PLAYING || source->state == AL_PAUSED)) {
		// OpenAL's offset counts frames from the head of the queue, played buffers not yet taken off
		// included; the position counts values, two a frame in stereo. The queue may go on past the end of
		// the file into chunk 0, where the position starts again.
		int64_t ahead = static_cast<int64_t>(offset) * valuesPerFrame(); // values past the queue's head
		int32_t passed = currentSample;                                  // values at the start of a chunk
		for(uint32_t chunk : queuedChunks) {
			const int64_t length = chunkLength(chunk);
			if(ahead < length) {
				break;
			}
			ahead -= length;
			passed = positionAfter(passed, chunk);
		}
		position = static_cast<int64_t>(passed) + ahead;
	} else {
		position = currentSample > 0 ? currentSample : currentSample - 1;
	}
	return static_cast<int32_t>(std::min<int64_t>(position, static_cast<int64_t>(decoded()->numSamples) - 1));
}

ALint OpenAL_SoundStream::recycle(ALint played) {
	ALint requeued = 0;
	for(ALint i = 0; i < played; ++i) {
		ALuint id = 0;
		alSourceUnqueueBuffers(source->sourceId, 1, &id);
		if(id == 0) {
			// Nothing came off.
			continue;
		}
		// The position moves on by what that buffer held, and back to the start after the final chunk: it
		// follows what was heard, not what was filled ahead of it.
		if(!queuedChunks.empty()) {
			currentSample = positionAfter(currentSample, queuedChunks.front());
			queuedChunks.pop_front();
		}
		if(!streaming) {
			// A finished or paused stream: the played buffer leaves the queue and nothing is refilled.
			continue;
		}
		if(!fillDue(id, source->looping)) {
			// A stream that does not loop has played its final chunk into the queue: it drains from here.
			streaming = false;
			continue;
		}
		alSourceQueueBuffers(source->sourceId, 1, &id);
		++requeued;
	}
	return requeued;
}

void OpenAL_SoundStream::update(Step* step) {
	const bool paused = source->state == AL_PAUSED;
	OpenAL_Sound::update(step);
	if(paused) {
		// A paused stream keeps its whole queue, played buffers included: they are refilled with the chunks
		// that are due once it resumes, so no chunk is skipped and the ring is full again. It stays paused
		// even when OpenAL reports its source stopped: the source ran dry just before the pause reached it.
		source->state = AL_PAUSED;
		return;
	}

	ALint processed = 0;
	alGetSourcei(source->sourceId, AL_BUFFERS_PROCESSED, &processed);
	const ALint requeued = recycle(processed);

	if(!streaming && requeued == 0) {
		// Nothing more to play: the queue drains and the source stops by itself.
		return;
	}
	// The steps came too slowly and the source ran out of queued data, before this update or while it was
	// refilling: start it again. The buffers it held from before it stopped have all played, so they are
	// taken off and refilled first, or the restart would play them again. (OpenAL counts every buffer of a
	// stopped source as processed, the ones just queued too, so they are told apart by that count.) The
	// chunks just queued, the last ones of a stream that does not loop included, all play.
	ALint state = source->state;
	alGetSourcei(source->sourceId, AL_SOURCE_STATE, &state);
	if(state != AL_PLAYING) {
		ALint queued = 0;
		alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
		recycle(queued - requeued);
		alSourcePlay(source->sourceId);
		// Recorded as it now is, so that a pause straight after is not taken for one of a stopped stream.
		source->update(step);
	}
}
