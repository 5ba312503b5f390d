// Simple sounds measured in the mix: OpenAL Soft's wave backend writes what was played to a WAV file, read
// back after the device closes. Silence in that mix is exactly 0, so a sounding stretch is found to the frame.

#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_Source.h"
#include "core/Step.h"

#include "support/AudioFixture.h"
#include "support/SoundFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using OpenAL_SoundSimpleTest = AudioFixture;

namespace {

const int RATE = 44100;              // Hz, of the fixtures and of the mix
const size_t EDGE_FRAMES = RATE / 1000; // 1 ms: how far a measured edge may move

// Writes a sine tone of the given seconds, the same in every channel.
void writeTone(const char* path, double seconds, int channels = 1) {
	ASSERT_TRUE(SoundFile::write(path, SoundFile::tone(static_cast<int>(seconds * RATE), channels, 1000.0, 0.5),
	                             channels));
}

// Frames summed over all runs.
size_t soundingFrames(const std::vector<Recording::Run>& runs) {
	size_t total = 0;
	for(const Recording::Run& run : runs) {
		total += run.end - run.begin;
	}
	return total;
}

} // namespace

TEST_F(OpenAL_SoundSimpleTest, buildsItsOwnChainFromThePath) {
	writeTone("tone.wav", 0.1);
	auto* sound = new OpenAL_SoundSimple("tone.wav", false, "music");
	OpenAL_Source* source = sound->source;
	ASSERT_NE(source, nullptr);
	OpenAL_Buffer* buffer = source->buffer;
	ASSERT_NE(buffer, nullptr);
	EXPECT_EQ(buffer->numSamples, 4410);
	EXPECT_EQ(buffer->referenceCount, 1);
	EXPECT_EQ(source->referenceCount, 0);
	EXPECT_FALSE(source->autoRelease);
	EXPECT_FALSE(buffer->autoRelease);
	EXPECT_EQ(sound->category, "music");
	EXPECT_EQ(sound->gain, 1.0f);
	EXPECT_EQ(sound->currentSample, 0);

	// Made without auto-release: the chain outlives the sound and is deleted by its owner.
	delete sound;
	EXPECT_TRUE(alIsSource(source->sourceId));
	EXPECT_TRUE(alIsBuffer(buffer->bufferId));
	delete source;
	delete buffer;
}

// Whatever its channels, a file plays for its own length: one of six channels is mixed down to stereo, not
// played as one mono stream of all its values. Each case has its own mix (the device reopens after
// finishRecording closed it).
TEST_F(OpenAL_SoundSimpleTest, toneFilePlayedOnceSoundsForItsLength) {
	for(int channels : {1, 6}) {
		SCOPED_TRACE(std::to_string(channels) + " channels");
		writeTone("tone.wav", 0.25, channels);
		auto* sound = new OpenAL_SoundSimple("tone.wav", true, "sfx");
		sound->play(false);
		// Once the mixer has played it to its end, an update reads it as stopped; the file then holds all of it.
		ASSERT_TRUE(pumpUntil([&] { return sound->source->state == AL_STOPPED; }, {sound}));
		EXPECT_EQ(sound->currentSample, -1);
		delete sound;

		const Recording mix = finishRecording();
		const auto runs = mix.runs();
		ASSERT_EQ(runs.size(), 1u);
		EXPECT_NEAR(static_cast<double>(runs[0].end - runs[0].begin), 0.25 * RATE, EDGE_FRAMES);
	}
}

// A looped tone sounds, repeat after repeat, from where the mixer was at play until where it was at stop.
TEST_F(OpenAL_SoundSimpleTest, loopedToneKeepsSoundingUntilStopped) {
	writeTone("tone.wav", 0.1);
	auto* sound = new OpenAL_SoundSimple("tone.wav", true, "music");
	const Span played = around([&] { sound->play(true); });
	ASSERT_TRUE(pumpUntil([&] { return sound->currentSample > 0; }, {sound})) << "the update keeps the playing offset";
	pumpMixed(0.8, {sound});
	EXPECT_EQ(sound->source->state, AL_PLAYING);
	const Span stopped = around([&] { sound->stop(); });
	pumpMixed(0.2, {});
	delete sound;

	const Recording mix = finishRecording();
	const auto runs = mix.runs();
	ASSERT_EQ(runs.size(), 1u) << "no gap between the repeats";
	// The mixer renders about 1 ms behind its clock.
	EXPECT_TRUE(played.holds(runs[0].begin, 2 * EDGE_FRAMES)) << runs[0].begin;
	EXPECT_TRUE(stopped.holds(runs[0].end, 2 * EDGE_FRAMES)) << runs[0].end;
	EXPECT_GT(runs[0].seconds(RATE), 0.8) << "eight repeats of the 0.1 s tone at least";
	EXPECT_LT(runs[0].end + static_cast<size_t>(0.1 * RATE), mix.frames.size()) << "silent after the stop";
}

TEST_F(OpenAL_SoundSimpleTest, pausedToneResumesWithoutLosingAnything) {
	writeTone("tone.wav", 1.0);
	auto* sound = new OpenAL_SoundSimple("tone.wav", true, "other");
	sound->play(false);
	// Pause as soon as the mixer is under way, well inside the tone (long enough that a mixer catching up
	// cannot finish it first).
	ASSERT_TRUE(pumpUntil([&] { return sound->currentSample > 0; }, {sound}));
	sound->pause();
	pumpMixed(0.3, {sound});
	EXPECT_EQ(sound->source->state, AL_PAUSED);
	EXPECT_GT(sound->currentSample, 0) << "a paused sound keeps its offset";
	sound->play(false);
	ASSERT_TRUE(pumpUntil([&] { return sound->source->state == AL_STOPPED; }, {sound}));
	delete sound;

	const Recording mix = finishRecording();
	const auto runs = mix.runs();
	ASSERT_EQ(runs.size(), 2u);
	EXPECT_GT(static_cast<double>(runs[1].begin - runs[0].end), 0.2 * RATE) << "silent while paused";
	EXPECT_NEAR(static_cast<double>(soundingFrames(runs)), 1.0 * RATE, 2 * EDGE_FRAMES);
}

// The category's gain scales the sound: 0.5 is about -6 dB against 1. A category outside the table is silent.
// Each sound starts once the one before has ended in the mix.
TEST_F(OpenAL_SoundSimpleTest, categoryGainScalesTheMix) {
	const std::map<std::string, float> saved = OpenAL_Sound::categoryGains;
	OpenAL_Sound::categoryGains["sfx"] = 0.5f;
	writeTone("tone.wav", 0.2);
	auto* full = new OpenAL_SoundSimple("tone.wav", true, "other");
	auto* half = new OpenAL_SoundSimple("tone.wav", true, "sfx");
	auto* unknown = new OpenAL_SoundSimple("tone.wav", true, "ambient");

	for(OpenAL_SoundSimple* sound : {full, unknown, half}) {
		sound->play(false);
		EXPECT_TRUE(pumpUntil([&] { return sound->source->state == AL_STOPPED; }, {sound}))
		    << sound->category << " did play";
	}
	delete full;
	delete half;
	delete unknown;
	OpenAL_Sound::categoryGains = saved;

	const Recording mix = finishRecording();
	const auto runs = mix.runs();
	ASSERT_EQ(runs.size(), 2u) << "the unknown category adds nothing";
	EXPECT_GT(static_cast<double>(runs[1].begin - runs[0].end), 0.2 * RATE - EDGE_FRAMES)
	    << "its 0.2 s lie between the others";
	// Compare the middles of the two tones.
	const size_t margin = static_cast<size_t>(0.02 * RATE);
	const double fullRms = mix.rms(runs[0].begin + margin, runs[0].end - margin);
	const double halfRms = mix.rms(runs[1].begin + margin, runs[1].end - margin);
	ASSERT_GT(fullRms, 0.01);
	EXPECT_NEAR(20.0 * std::log10(halfRms / fullRms), -6.02, 0.2);
}

// Without an audio device OpenAL answers nothing: the ids stay 0, an update reads the sound as stopped and
// its position as -1.
TEST_F(OpenAL_SoundSimpleTest, withoutDeviceTheSoundReadsAsStopped) {
	writeTone("tone.wav", 0.1);
	blockDevice();
	auto* sound = new OpenAL_SoundSimple("tone.wav", true, "sfx");
	EXPECT_EQ(NodeOpenAL::device, nullptr);
	EXPECT_EQ(sound->source->sourceId, 0u);
	EXPECT_EQ(sound->source->buffer->bufferId, 0u);
	sound->play(true);
	EXPECT_EQ(sound->getCurrentSample(), 0) << "recorded as playing; OpenAL gave no offset";
	sound->update(&tessary::step);
	EXPECT_EQ(sound->source->state, AL_STOPPED);
	EXPECT_EQ(sound->currentSample, -1);
	EXPECT_EQ(sound->getCurrentSample(), -1);
	delete sound;
}
