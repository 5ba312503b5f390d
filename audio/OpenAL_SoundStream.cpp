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

bool OpenAL_SoundStream::fillDue(size_t slot, bool wrap) {
	if(fillBuffer(bufferIds[slot]) == 0) {
		if(!wrap) {
			return false;
		}
		nextChunk = 0;
		if(fillBuffer(bufferIds[slot]) == 0) {
			return false;
		}
	}
	queue.push_back({slot, nextChunk - 1});
	return true;
}

ALint OpenAL_SoundStream::topUp(bool wrap) {
	ALint added = 0;
	for(size_t slot = 0; slot < static_cast<size_t>(BUFFERS_IN_FLIGHT); ++slot) {
		if(std::any_of(queue.begin(), queue.end(), [slot](const Queued& q) { return q.slot == slot; })) {
			continue;
		}
		if(!fillDue(slot, wrap)) {
			// A stream that does not loop has its final chunk in the queue: it drains from here.
			streaming = false;
			break;
		}
		alSourceQueueBuffers(source->sourceId, 1, &bufferIds[slot]);
		++added;
	}
	return added;
}

void OpenAL_SoundStream::endWithThisPass() {
	const auto isFinal = [this](const Queued& q) { return q.chunk >= numChunks; };
	const auto last = std::find_if(queue.begin(), queue.end(), isFinal); // the end of this pass
	if(last == queue.end() || last + 1 == queue.end()) {
		return;
	}
	ALint processed = 0;
	alGetSourcei(source->sourceId, AL_BUFFERS_PROCESSED, &processed);
	if(last - queue.begin() < processed) {
		// The final chunk has played: the pass heard is the next one, and it plays to its end.
		return;
	}
	// OpenAL takes only played buffers off a queue, so the source is stopped, which counts all of them as
	// played, and given back the ones up to the final chunk, to start where it was.
	recycle(processed);
	ALint offset = 0;
	alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
	alSourceStop(source->sourceId);
	std::vector<ALuint> unqueued(queue.size(), 0);
	alSourceUnqueueBuffers(source->sourceId, static_cast<ALsizei>(unqueued.size()), unqueued.data());
	queue.erase(std::find_if(queue.begin(), queue.end(), isFinal) + 1, queue.end());
	for(const Queued& q : queue) {
		alSourceQueueBuffers(source->sourceId, 1, &bufferIds[q.slot]);
	}
	alSourcei(source->sourceId, AL_SAMPLE_OFFSET, offset);
	nextChunk = numChunks + 1;
}

void OpenAL_SoundStream::play(bool loop) {
	const bool resuming = source->state == AL_PAUSED;
	if(resuming) {
		// Resume: a queue that is still there plays on; the chunks that are due fill what it lacks.
		ALint queued = 0;
		alGetSourcei(source->sourceId, AL_BUFFERS_QUEUED, &queued);
		ALint held = AL_PAUSED;
		alGetSourcei(source->sourceId, AL_SOURCE_STATE, &held);
		if(queued > 0 && held != AL_PAUSED) {
			// The source had run dry before the pause reached it, so all it holds has played; playing that
			// queue would start it over. It is taken off (pause stopped the streaming, so nothing is refilled).
			recycle(queued);
		} else if(!loop) {
			endWithThisPass();
		}
	} else {
		stop();
	}
	streaming = true;
	// The source may have run dry right at the end of the file: a looping stream wraps to chunk 0, one that
	// does not loop streams no more.
	topUp(loop);
	if(resuming && queue.empty()) {
		// All of the file has played: the stream ends here.
		stop();
		return;
	}
	if(!resuming) {
		// A start streams on even with all of a short file queued; its first update finds the end.
		streaming = true;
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
	queue.clear();
	nextChunk = 0;
	currentSample = 0;
	streaming = false;
}

int32_t OpenAL_SoundStream::getCurrentSample() {
	int64_t position = 0; // values
	ALint offset = -1; // stays so unless the source plays or is paused and OpenAL answers
	ALint held = AL_STOPPED;
	if(source->state == AL_PLAYING || source->state == AL_PAUSED) {
		alGetSourcei(source->sourceId, AL_SAMPLE_OFFSET, &offset);
		alGetSourcei(source->sourceId, AL_SOURCE_STATE, &held);
	}
	if(offset != -1) {
		// OpenAL's offset counts frames from the head of the queue, played buffers not yet taken off
		// included; the position counts values, two a frame in stereo. The queue may go on past the end of
		// the file into chunk 0, where the position starts again. A source that ran dry before an update
		// saw it reads offset 0, yet all its queue was heard.
		const bool ranDry = held == AL_STOPPED;
		int64_t ahead = static_cast<int64_t>(offset) * valuesPerFrame(); // values past the queue's head
		int32_t passed = currentSample;                                  // values at the start of a chunk
		for(const Queued& q : queue) {
			const int64_t length = chunkLength(q.chunk);
			if(!ranDry && ahead < length) {
				break;
			}
			ahead = ranDry ? 0 : ahead - length;
			passed = positionAfter(passed, q.chunk);
		}
		position = static_cast<int64_t>(passed) + ahead;
	} else {
		position = currentSample > 0 ? currentSample : currentSample - 1;
	}
	return static_cast<int32_t>(std::min<int64_t>(position, static_cast<int64_t>(decoded()->numSamples) - 1));
}

ALint OpenAL_SoundStream::recycle(ALint played) {
	for(ALint i = 0; i < played && !queue.empty(); ++i) {
		ALuint id = 0;
		alSourceUnqueueBuffers(source->sourceId, 1, &id);
		if(id == 0) {
			// Nothing came off.
			continue;
		}
		// The position moves on by what that buffer held, and back to the start after the final chunk: it
		// follows what was heard, not what was filled ahead of it.
		currentSample = positionAfter(currentSample, queue.front().chunk);
		queue.pop_front();
	}
	// A finished or paused stream only lets its played buffers leave the queue.
	return streaming ? topUp(source->looping) : 0;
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
