// Playback control, category gains, the position query and the ownership chain of sounds. The mixed result
// of playing is measured in OpenAL_SoundSimpleTest.

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_Sound.h"
#include "audio/OpenAL_Source.h"
#include "core/Step.h"

#include "support/ALQuery.h"
#include "support/AudioFixture.h"
#include "support/SoundFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using OpenAL_SoundTest = AudioFixture;

namespace {

// A sound on a new source and buffer of the file, all three with the same auto-release flag.
OpenAL_Sound* makeSound(const char* path, bool autoRelease, const std::string& category) {
	return new OpenAL_Sound(new OpenAL_Source(new OpenAL_Buffer(path, autoRelease), autoRelease), autoRelease,
	                        category);
}

} // namespace

TEST_F(OpenAL_SoundTest, categoryTableStartsWithFourFullGains) {
	const std::map<std::string, float> expected = {{"other", 1.0f}, {"music", 1.0f}, {"sfx", 1.0f}, {"voice", 1.0f}};
	EXPECT_EQ(OpenAL_Sound::categoryGains, expected);
}

// Play sets the source's gain to the sound's own gain times its category's; a category missing from the
// table is added with 0, so that sound is silent.
TEST_F(OpenAL_SoundTest, playSetsGainFromTheCategory) {
	struct Case {
		const char* category;
		float tableGain; // negative: the table entry is left as it is
		float ownGain;
		float expectGain;
	};
	const Case cases[] = {
		{"music", -1, 1.0f, 1.0f},
		{"sfx", -1, 0.5f, 0.5f},
		{"voice", 0.5f, 0.5f, 0.25f},
		{"ambient", -1, 1.0f, 0.0f},
	};
	const std::map<std::string, float> saved = OpenAL_Sound::categoryGains;
	for(const Case& c : cases) {
		SCOPED_TRACE(c.category);
		if(c.tableGain >= 0) {
			OpenAL_Sound::categoryGains[c.category] = c.tableGain;
		}
		OpenAL_Sound* sound = makeSound(nullptr, true, c.category);
		sound->gain = c.ownGain;
		sound->play(false);
		EXPECT_FLOAT_EQ(sourceFloat(sound->source->sourceId, AL_GAIN), c.expectGain);
		delete sound;
	}
	ASSERT_EQ(OpenAL_Sound::categoryGains.count("ambient"), 1u);
	EXPECT_EQ(OpenAL_Sound::categoryGains["ambient"], 0.0f);
	EXPECT_EQ(OpenAL_Sound::categoryGains.size(), 5u);
	OpenAL_Sound::categoryGains = saved;
}

TEST_F(OpenAL_SoundTest, playPauseAndStopMoveTheStateAndLoopFlag) {
	ASSERT_TRUE(SoundFile::write("tone.wav", SoundFile::tone(44100, 1, 440.0, 0.5), 1));
	OpenAL_Sound* sound = makeSound("tone.wav", true, "other");
	const ALuint id = sound->source->sourceId;

	sound->play(true);
	EXPECT_EQ(sound->source->state, AL_PLAYING);
	EXPECT_TRUE(sound->source->looping);
	EXPECT_EQ(sourceInt(id, AL_LOOPING), AL_TRUE);
	EXPECT_EQ(sourceInt(id, AL_SOURCE_STATE), AL_PLAYING);
	ASSERT_TRUE(pumpUntil([&] { return sourceInt(id, AL_SAMPLE_OFFSET) > 0; }, {})) << "the mixer got under way";

	// Pause clears the loop flag; a later play without loop resumes where it was and plays once.
	sound->pause();
	EXPECT_EQ(sound->source->state, AL_PAUSED);
	EXPECT_FALSE(sound->source->looping);
	EXPECT_EQ(sourceInt(id, AL_SOURCE_STATE), AL_PAUSED);
	const int32_t pausedAt = sound->getCurrentSample();
	EXPECT_GT(pausedAt, 0);
	sound->play(false);
	EXPECT_EQ(sourceInt(id, AL_LOOPING), AL_FALSE);
	EXPECT_FALSE(sound->source->looping);
	EXPECT_GE(sound->getCurrentSample(), pausedAt) << "resumed, not restarted";

	sound->stop();
	EXPECT_EQ(sound->source->state, AL_STOPPED);
	EXPECT_FALSE(sound->source->looping);
	EXPECT_EQ(sourceInt(id, AL_SOURCE_STATE), AL_STOPPED);
	delete sound;
}

// The position answers from the recorded state: -1 when stopped, the source's offset while playing, and a
// one-shot sound that has ended still reads as playing until the next update.
TEST_F(OpenAL_SoundTest, currentSampleFollowsTheRecordedState) {
	ASSERT_TRUE(SoundFile::write("blip.wav", SoundFile::tone(441, 1, 1000.0, 0.5), 1));
	OpenAL_Sound* sound = makeSound("blip.wav", true, "sfx");
	EXPECT_EQ(sound->getCurrentSample(), -1);

	sound->play(false);
	EXPECT_GE(sound->getCurrentSample(), 0);
	EXPECT_LT(sound->getCurrentSample(), 441);
	ASSERT_TRUE(pumpUntil([&] { return sourceInt(sound->source->sourceId, AL_SOURCE_STATE) == AL_STOPPED; }, {}))
	    << "the mixer played it to its end";
	EXPECT_EQ(sound->source->state, AL_PLAYING);
	EXPECT_EQ(sound->getCurrentSample(), 0) << "an ended source reports offset 0";
	sound->update(&tessary::step);
	EXPECT_EQ(sound->source->state, AL_STOPPED);
	EXPECT_EQ(sound->getCurrentSample(), -1);
	delete sound;
}

// Deleting a sound releases its source; made with auto-release, the uncounted source dies and takes its
// buffer with it. Without auto-release both survive for their owner to delete.
TEST_F(OpenAL_SoundTest, deletingASoundReleasesTheChain) {
	for(bool autoRelease : {true, false}) {
		SCOPED_TRACE("auto-release " + std::to_string(autoRelease));
		OpenAL_Sound* sound = makeSound(nullptr, autoRelease, "other");
		OpenAL_Source* source = sound->source;
		OpenAL_Buffer* buffer = source->buffer;
		const ALuint sourceId = source->sourceId;
		const ALuint bufferId = buffer->bufferId;

		delete sound;
		EXPECT_EQ(!alIsSource(sourceId), autoRelease);
		EXPECT_EQ(!alIsBuffer(bufferId), autoRelease);
		if(!autoRelease) {
			EXPECT_EQ(source->referenceCount, -1);
			EXPECT_EQ(buffer->referenceCount, 1);
			delete source;
			EXPECT_EQ(buffer->referenceCount, 0);
			delete buffer;
		}
	}
}
