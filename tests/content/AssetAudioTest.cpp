// Audio assets: where "src" leads, simple or streamed sounds with their category, load forwarded, and the
// whole chain (sound, source, decoded buffer) freed with the asset.

#include "content/AssetAudio.h"

#include "audio/OpenAL_Buffer.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "support/ContentEngine.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/SrcCases.h"

#include <AL/al.h>
#include <sndfile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs at namespace scope, so the install happens during static initialisation, before any test.
// The bool only holds its result.
const bool engine = ContentEngine::install();

const char* const SCENE_WARNING = "Loaded audio without a src: SCENE substitution in effect.";

// Writes a mono 16-bit WAV of the given number of samples (a quiet ramp).
void writeWav(const std::string& path, int samples) {
	// Makes the parent folders first, so that sf_open can create a file under a folder that does
	// not exist yet.
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	SF_INFO info{};
	info.samplerate = 22050;
	info.channels = 1;
	info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	// In a void helper, ASSERT_NE returns only from the helper; the calling test carries on.
	ASSERT_NE(file, nullptr);
	std::vector<short> data(static_cast<size_t>(samples));
	for(int i = 0; i < samples; ++i) {
		// i % 100 keeps every sample from 0 to 99, a quiet ramp that repeats every 100 samples.
		data[static_cast<size_t>(i)] = static_cast<short>(i % 100);
	}
	sf_write_short(file, data.data(), samples);
	sf_close(file);
}

std::unique_ptr<AssetAudio> make(const std::string& json) {
	return std::unique_ptr<AssetAudio>(AssetAudio::create(parseJson(json), nullptr));
}

int decodedSamples(const AssetAudio& asset) {
	// Reads the sample count of the buffer under the sound's source. The tests use it to tell
	// which file was decoded.
	return asset.sound->source->buffer->numSamples;
}

} // namespace

// The decoded length tells which file was read: SCENE.ogg is two seconds of mono 44.1 kHz.
TEST(AssetAudio, srcLeadsIntoTheAudioFolderOrToTheSceneSound) {
	writeWav("assets/audio/fx/blip.wav", 1000);
	// 88200 is the two seconds of the scene sound at 44100 samples per second, and 1000 is the
	// length of the WAV written just above.
	for(const SrcCase& c : srcCases("audio", "NO_AUDIO", "fx/blip.wav", "88200", "0", "1000")) {
		SCOPED_TRACE(c.label);
		LogCapture log;
		auto asset = make(c.json);
		EXPECT_EQ(std::to_string(decodedSamples(*asset)), c.expected);
		EXPECT_EQ(log.warnings(), c.missing ? std::vector<std::string>{SCENE_WARNING} : std::vector<std::string>{});
	}
}

TEST(AssetAudio, streamAndCategoryChooseTheSound) {
	writeWav("assets/audio/song.wav", 500);
	struct Case {
		const char* json;
		bool streamed;
		const char* category;
	};
	// The last case shows that a null "stream" reads as false and a null "category" as an empty
	// name, not as the "other" default.
	const Case cases[] = {
		{R"({"src": "song.wav"})", false, "other"},
		{R"({"src": "song.wav", "category": "music"})", false, "music"},
		{R"({"src": "song.wav", "stream": true})", true, "other"},
		{R"({"src": "song.wav", "stream": true, "category": "voice"})", true, "voice"},
		{R"({"src": "song.wav", "stream": null, "category": null})", false, ""},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		auto asset = make(c.json);
		EXPECT_EQ(asset->sound->category, c.category);
		EXPECT_FALSE(asset->sound->autoRelease);
		EXPECT_EQ(decodedSamples(*asset), 500);
		auto* stream = dynamic_cast<OpenAL_SoundStream*>(asset->sound);
		EXPECT_EQ(stream != nullptr, c.streamed);
		EXPECT_EQ(dynamic_cast<OpenAL_SoundSimple*>(asset->sound) != nullptr, !c.streamed);
		if(stream != nullptr) {
			EXPECT_EQ(stream->samplesPerBuffer, 4410);
			EXPECT_EQ(stream->numBuffers, 4);
		}
	}
}

TEST(AssetAudio, loadAndUnloadReachTheSoundOnce) {
	// Even a file that does not exist still yields a sound, and load and unload are forwarded to
	// it.
	auto asset = make(R"({"src": "missing.ogg"})");
	asset->load();
	EXPECT_TRUE(asset->loaded);
	EXPECT_TRUE(asset->sound->loaded);
	asset->unload();
	EXPECT_FALSE(asset->loaded);
	EXPECT_FALSE(asset->sound->loaded);
}

// Sounds made without auto-release leave their source and buffer behind; the asset frees them itself.
TEST(AssetAudio, deletingTheAssetFreesTheSourceAndTheBufferOfBothKinds) {
	writeWav("assets/audio/song.wav", 500);
	for(const char* json : {R"({"src": "song.wav"})", R"({"src": "song.wav", "stream": true})"}) {
		SCOPED_TRACE(json);
		auto asset = make(json);
		ALuint source = asset->sound->source->sourceId;
		ALuint buffer = asset->sound->source->buffer->bufferId;
		ASSERT_TRUE(alIsSource(source));
		ASSERT_TRUE(alIsBuffer(buffer));
		// reset runs the asset's destructor. Afterwards both OpenAL ids must be invalid, for
		// simple and for streamed sounds alike.
		asset.reset();
		EXPECT_FALSE(alIsSource(source));
		EXPECT_FALSE(alIsBuffer(buffer));
	}
}
