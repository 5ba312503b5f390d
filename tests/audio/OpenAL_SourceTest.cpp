// A source's OpenAL set-up, its count on the buffer it plays, and its state poll.

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Source.h"
#include "core/Step.h"

#include "support/ALQuery.h"
#include "support/AudioFixture.h"
#include "support/SoundFile.h"

#include <gtest/gtest.h>

using OpenAL_SourceTest = AudioFixture;

// The buffer is made without auto-release so this test deletes it itself once the source is gone.
// The source counts itself as one holder of the buffer while it exists, so the count reads 1 here
// and 0 after its destructor.
TEST_F(OpenAL_SourceTest, constructorMakesAListenerRelativeSourceOnTheBuffer) {
	auto* buffer = new OpenAL_Buffer(nullptr, false);
	auto* source = new OpenAL_Source(buffer, false);

	ASSERT_TRUE(alIsSource(source->sourceId));
	EXPECT_EQ(source->buffer, buffer);
	EXPECT_EQ(buffer->referenceCount, 1);
	EXPECT_EQ(source->referenceCount, 0);
	EXPECT_FALSE(source->positional);
	EXPECT_FALSE(source->looping);
	EXPECT_EQ(source->state, AL_STOPPED);

	EXPECT_EQ(sourceInt(source->sourceId, AL_BUFFER), static_cast<ALint>(buffer->bufferId));
	EXPECT_EQ(sourceInt(source->sourceId, AL_SOURCE_RELATIVE), AL_TRUE);
	EXPECT_EQ(sourceInt(source->sourceId, AL_LOOPING), AL_FALSE);
	EXPECT_EQ(sourceFloat(source->sourceId, AL_PITCH), 1.0f);
	EXPECT_EQ(sourceFloat(source->sourceId, AL_GAIN), 1.0f);
	EXPECT_EQ(sourceFloat(source->sourceId, AL_ROLLOFF_FACTOR), 1.0f);
	// Each array is seeded with 9 so that a query that wrote nothing fails the checks below
	// instead of passing by chance.
	ALfloat position[3] = {9, 9, 9};
	ALfloat velocity[3] = {9, 9, 9};
	ALfloat direction[3] = {9, 9, 9};
	alGetSource3f(source->sourceId, AL_POSITION, &position[0], &position[1], &position[2]);
	alGetSource3f(source->sourceId, AL_VELOCITY, &velocity[0], &velocity[1], &velocity[2]);
	alGetSource3f(source->sourceId, AL_DIRECTION, &direction[0], &direction[1], &direction[2]);
	for(int i = 0; i < 3; ++i) {
		EXPECT_EQ(position[i], 0.0f);
		EXPECT_EQ(velocity[i], 0.0f);
		// The expected direction is (1, 0, 0): only the x component is 1.
		EXPECT_EQ(direction[i], i == 0 ? 1.0f : 0.0f);
	}
	EXPECT_EQ(alGetFloat(AL_DOPPLER_FACTOR), 1.0f);
	// Checked last so that an error raised by the set-up or by any query above still shows here.
	EXPECT_EQ(alGetError(), AL_NO_ERROR);

	delete source;
	EXPECT_EQ(buffer->referenceCount, 0);
	delete buffer;
}

TEST_F(OpenAL_SourceTest, sourceWithoutBufferHasNone) {
	// With a null buffer, AL_BUFFER reads 0, the value OpenAL reports for a source with no buffer
	// attached.
	OpenAL_Source source(nullptr, false);
	EXPECT_EQ(source.buffer, nullptr);
	EXPECT_EQ(sourceInt(source.sourceId, AL_BUFFER), 0);
}

// The destructor deletes the OpenAL source and releases its buffer, which the release deletes only when the
// buffer was made with auto-release and nobody else counts it.
TEST_F(OpenAL_SourceTest, destructorReleasesItsBuffer) {
	// otherHolders is written into referenceCount before the source is made. A value of 1 stands
	// for another owner that still counts the buffer.
	struct Case {
		bool bufferAutoRelease;
		int otherHolders;
		bool expectBufferDeleted;
	};
	const Case cases[] = {
		{true, 0, true},
		{true, 1, false},
		{false, 0, false},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE("auto-release " + std::to_string(c.bufferAutoRelease) + ", other holders " +
		             std::to_string(c.otherHolders));
		auto* buffer = new OpenAL_Buffer(nullptr, c.bufferAutoRelease);
		// Set before the source adds its own count. The source's destructor takes that count back,
		// which leaves this value for the check after the delete.
		buffer->referenceCount = c.otherHolders;
		const ALuint bufferId = buffer->bufferId;
		auto* source = new OpenAL_Source(buffer, true);
		const ALuint sourceId = source->sourceId;

		delete source;
		EXPECT_FALSE(alIsSource(sourceId));
		EXPECT_EQ(!alIsBuffer(bufferId), c.expectBufferDeleted);
		// A surviving buffer is still this test's to delete. In the first case it is already gone
		// and must not be touched.
		if(!c.expectBufferDeleted) {
			EXPECT_EQ(buffer->referenceCount, c.otherHolders);
			delete buffer;
		}
	}
}

TEST_F(OpenAL_SourceTest, updatePollsThePlaybackState) {
	ASSERT_TRUE(SoundFile::write("blip.wav", SoundFile::tone(441, 1, 1000.0, 0.5), 1));
	auto* buffer = new OpenAL_Buffer("blip.wav", true);
	OpenAL_Source source(buffer, true);

	// Looped, it plays until it is told to end; then it ends by itself after the pass under way.
	alSourcei(source.sourceId, AL_LOOPING, AL_TRUE);
	alSourcePlay(source.sourceId);
	EXPECT_EQ(source.state, AL_STOPPED) << "the field holds the last known state until an update";
	source.update(&tessary::step);
	EXPECT_EQ(source.state, AL_PLAYING);
	// With looping off, the pass under way finishes and the mixer stops the source. The field
	// keeps AL_PLAYING until the next update polls OpenAL.
	alSourcei(source.sourceId, AL_LOOPING, AL_FALSE);
	ASSERT_TRUE(pumpUntil([&] { return sourceInt(source.sourceId, AL_SOURCE_STATE) == AL_STOPPED; }, {}));
	EXPECT_EQ(source.state, AL_PLAYING);
	source.update(&tessary::step);
	EXPECT_EQ(source.state, AL_STOPPED);
}
