// The one audio device of the process: opened by the first audio object, shared by the later ones, closed
// by engine shut-down only when it was opened. The wave backend creates its file when the device opens and
// completes it when the device closes, so the file on disk tells whether and how the device was used.

#include "audio/NodeOpenAL.h"
#include "audio/OpenAL_Buffer.h"
#include "core/Tessary.h"

#include "support/AudioFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

using NodeOpenALTest = AudioFixture;

TEST_F(NodeOpenALTest, firstAudioObjectOpensTheDeviceAndLaterOnesShareIt) {
	ASSERT_FALSE(NodeOpenAL::inited);
	EXPECT_FALSE(fs::exists(wavePath()));

	auto* first = new OpenAL_Buffer(nullptr, false);
	ASSERT_TRUE(NodeOpenAL::inited);
	ALCdevice* device = NodeOpenAL::device;
	ALCcontext* context = NodeOpenAL::context;
	ASSERT_NE(device, nullptr);
	ASSERT_NE(context, nullptr);
	EXPECT_EQ(alcGetCurrentContext(), context);
	EXPECT_TRUE(fs::exists(wavePath())) << "the wave backend opened its file";
	ALCint frequency = 0;
	alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
	EXPECT_EQ(frequency, 44100);

	auto* second = new OpenAL_Buffer(nullptr, false);
	EXPECT_EQ(NodeOpenAL::device, device);
	EXPECT_EQ(NodeOpenAL::context, context);

	// The listener sits at the origin, at rest, looking down -z with +y up.
	ALfloat position[3] = {9, 9, 9};
	ALfloat velocity[3] = {9, 9, 9};
	ALfloat orientation[6] = {9, 9, 9, 9, 9, 9};
	alGetListener3f(AL_POSITION, &position[0], &position[1], &position[2]);
	alGetListener3f(AL_VELOCITY, &velocity[0], &velocity[1], &velocity[2]);
	alGetListenerfv(AL_ORIENTATION, orientation);
	EXPECT_EQ(alGetError(), AL_NO_ERROR);
	for(int i = 0; i < 3; ++i) {
		EXPECT_EQ(position[i], 0.0f);
		EXPECT_EQ(velocity[i], 0.0f);
	}
	const ALfloat expectedOrientation[6] = {0, 0, -1, 0, 1, 0};
	for(int i = 0; i < 6; ++i) {
		EXPECT_EQ(orientation[i], expectedOrientation[i]) << i;
	}
	delete second;
	delete first;
}

// A run of the engine that never makes an audio object leaves the audio system untouched: no device is
// opened, so the wave backend never creates its file.
TEST_F(NodeOpenALTest, runWithoutAudioObjectsNeverOpensTheDevice) {
	tessary::initialize("Driftwing test");
	tessary::destruct();

	EXPECT_FALSE(NodeOpenAL::inited);
	EXPECT_FALSE(fs::exists(wavePath()));
}

// With an audio object, shut-down closes the device: the file is complete and readable once it returns.
TEST_F(NodeOpenALTest, shutDownClosesTheDeviceThatWasOpened) {
	tessary::initialize("Driftwing test");
	auto* buffer = new OpenAL_Buffer(nullptr, false);
	delete buffer;
	ASSERT_TRUE(pumpUntil([] { return mixedFrames() > 0; }, {})) << "the mixer never started";
	const int64_t written = mixedFrames();
	tessary::destruct();

	EXPECT_FALSE(NodeOpenAL::inited);
	EXPECT_EQ(NodeOpenAL::device, nullptr);
	EXPECT_EQ(NodeOpenAL::context, nullptr);
	EXPECT_EQ(alcGetCurrentContext(), nullptr);
	const Recording mix = finishRecording();
	EXPECT_EQ(mix.sampleRate, 44100);
	EXPECT_GE(static_cast<int64_t>(mix.frames.size()), written) << "everything mixed before shut-down is in the file";
	EXPECT_EQ(mix.peak(), 0.0f) << "nothing was played";
}
