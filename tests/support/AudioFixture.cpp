/*
 * Points OpenAL Soft's wave backend at a temporary folder kept for the whole process, and lets
 * tests read back the mix it writes and measure it. The folder and its configuration are made at
 * the first call to outputFolder, which SetUp makes before any device can open. SetUp and TearDown
 * close the device and delete the mix, so each test records only its own. finishRecording closes
 * the device, reads the WAV with libsndfile, folds its channels into one value per frame, and
 * takes the mixer positions that updateNow noted. Recording's methods then look for sounding runs,
 * level and peak, and check silent gaps against those noted positions.
 */
#include "support/AudioFixture.h"

#include "audio/NodeOpenAL.h"
#include "core/NodeUpdatable.h"
#include "core/Step.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// The process's own folder for the OpenAL configuration and the mix, removed at exit.
class OutputFolder {
public:
	// mkdtemp fills in the trailing XXXXXX in place, which is why the pattern is a writable
	// string; the configuration written next sends the wave driver's output to mix.wav in the new
	// folder.
	OutputFolder() {
		std::string pattern = (fs::temp_directory_path() / "driftwing-audio-XXXXXX").string();
		if(mkdtemp(pattern.data()) == nullptr) {
			throw std::runtime_error("mkdtemp failed");
		}
		dir = pattern;
		const std::string conf = dir + "/alsoft.conf";
		std::ofstream out(conf);
		out << "[general]\ndrivers=wave\n[wave]\nfile=" << dir << "/mix.wav\n";
		out.close();
		// OpenAL Soft reads its configuration once, at its first use in the process.
		setenv("ALSOFT_CONF", conf.c_str(), 1);
	}
	~OutputFolder() {
		std::error_code ec;
		fs::remove_all(dir, ec);
	}
	std::string dir;
};

// A function-local static is built at its first call and destroyed at exit, so the configuration
// exists before OpenAL Soft is first used and the folder goes when the process ends.
OutputFolder& outputFolder() {
	static OutputFolder folder;
	return folder;
}

// The mix rate the engine asks for.
const int MIX_RATE = 44100;

} // namespace

// A loud frame extends the last run when it lies at most merge frames past that run's end;
// otherwise it starts a new run. For example, at 44100 Hz the default 0.005 s gives 220 frames, so
// with a run ending at 1000 and the next loud frame at 1200 (200 frames on), the run grows to end
// at 1201.
std::vector<Recording::Run> Recording::runs(float floor, double mergeSeconds) const {
	const size_t merge = static_cast<size_t>(mergeSeconds * sampleRate);
	std::vector<Run> found;
	for(size_t i = 0; i < frames.size(); ++i) {
		if(std::fabs(frames[i]) <= floor) {
			continue;
		}
		if(!found.empty() && i - found.back().end <= merge) {
			found.back().end = i + 1;
		} else {
			found.push_back({i, i + 1});
		}
	}
	return found;
}

// The sum stops at the last frame but is divided by the full range, so frames past the end count
// as silence; an empty or reversed range gives 0.
double Recording::rms(size_t begin, size_t end) const {
	double sum = 0;
	for(size_t i = begin; i < end && i < frames.size(); ++i) {
		sum += static_cast<double>(frames[i]) * frames[i];
	}
	return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

float Recording::peak() const {
	float p = 0;
	for(float v : frames) {
		p = std::max(p, std::fabs(v));
	}
	return p;
}

void AudioFixture::SetUp() {
	outputFolder();
	NodeOpenAL::closeOpenAL();
	updateFrames.clear();
	std::error_code ec;
	// This removes either a mix left by an earlier test or the folder that blockDevice put in its
	// place.
	fs::remove_all(wavePath(), ec);
	temp = std::make_unique<TempDir>();
}

void AudioFixture::TearDown() {
	NodeOpenAL::closeOpenAL();
	std::error_code ec;
	fs::remove_all(wavePath(), ec);
	temp.reset();
}

std::string AudioFixture::wavePath() {
	return outputFolder().dir + "/mix.wav";
}

// The header is written only when the device closes, so the device must be closed before the file
// is read; a missing file is reported without stopping the test.
Recording AudioFixture::finishRecording() {
	NodeOpenAL::closeOpenAL();
	Recording recording;
	// The next mix starts from frame 0 again.
	recording.updates.swap(updateFrames);
	SF_INFO info{};
	SNDFILE* file = sf_open(wavePath().c_str(), SFM_READ, &info);
	if(file == nullptr) {
		ADD_FAILURE() << "no mix was written to " << wavePath();
		return recording;
	}
	std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
	sf_readf_float(file, interleaved.data(), info.frames);
	sf_close(file);
	recording.sampleRate = info.samplerate;
	recording.frames.resize(static_cast<size_t>(info.frames));
	for(size_t f = 0; f < recording.frames.size(); ++f) {
		float sum = 0;
		for(int c = 0; c < info.channels; ++c) {
			sum += interleaved[f * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
		}
		// For example, a stereo frame of 0.5 and -0.1 becomes 0.2.
		recording.frames[f] = sum / static_cast<float>(info.channels);
	}
	return recording;
}

// Once a folder holds the file's path, the wave backend cannot create its file and opening the
// device fails; the next SetUp or TearDown removes the folder.
void AudioFixture::blockDevice() {
	NodeOpenAL::closeOpenAL();
	std::error_code ec;
	fs::remove_all(wavePath(), ec);
	fs::create_directory(wavePath());
}

// The SOFT extensions are looked up by name, and a missing function or rate is reported as a
// failure, not thrown. Rounding up turns the clock back into a frame count: at 44100 Hz one frame
// is about 22675.7 ns, and a clock of 22675 ns gives (999967500 + 999999999) / 1e9 = 1.
int64_t AudioFixture::mixedFrames() {
	if(NodeOpenAL::device == nullptr) {
		return 0;
	}
	auto getInteger64 =
	    reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(NodeOpenAL::device, "alcGetInteger64vSOFT"));
	ALCint rate = 0;
	alcGetIntegerv(NodeOpenAL::device, ALC_FREQUENCY, 1, &rate);
	ALCint64SOFT nanoseconds = 0;
	if(getInteger64 == nullptr || rate <= 0) {
		ADD_FAILURE() << "OpenAL Soft gives no device clock";
		return 0;
	}
	getInteger64(NodeOpenAL::device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
	// The clock counts whole frames in nanoseconds, rounded down.
	return (nanoseconds * rate + 999999999) / 1000000000;
}

// ASSERT_NE can only return from this void function, so a missing pause function skips the call.
void AudioFixture::holdMixer() {
	auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(NodeOpenAL::device, "alcDevicePauseSOFT"));
	ASSERT_NE(pause, nullptr) << "OpenAL Soft cannot pause its device";
	pause(NodeOpenAL::device);
}

void AudioFixture::releaseMixer() {
	auto resume =
	    reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(NodeOpenAL::device, "alcDeviceResumeSOFT"));
	ASSERT_NE(resume, nullptr) << "OpenAL Soft cannot resume its device";
	resume(NodeOpenAL::device);
}

// The position is noted before the nodes update, so each entry is where the mixer stood when that
// refill began.
void AudioFixture::updateNow(std::initializer_list<NodeUpdatable*> nodes) {
	updateFrames.push_back(mixedFrames());
	for(NodeUpdatable* node : nodes) {
		node->update(&tessary::step);
	}
}

// done() is checked before the first sleep, so a condition that already holds returns at once;
// with no nodes this only waits.
bool AudioFixture::pumpUntil(const std::function<bool()>& done, std::initializer_list<NodeUpdatable*> nodes,
                             double deadline) {
	const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline);
	while(!done()) {
		if(std::chrono::steady_clock::now() > end) {
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
		if(nodes.size() > 0) {
			updateNow(nodes);
		}
	}
	return true;
}

void AudioFixture::pumpMixed(double seconds, std::initializer_list<NodeUpdatable*> nodes) {
	// The target is counted at MIX_RATE: 0.5 s means 22050 frames past the current position.
	const int64_t until = mixedFrames() + static_cast<int64_t>(seconds * MIX_RATE);
	EXPECT_TRUE(pumpUntil([until] { return mixedFrames() >= until; }, nodes))
	    << "the mixer did not write " << seconds << " s of the mix";
}

// Relies on updates being in rising order. upper_bound finds the first update after the gap, and
// the one two places before it is the last update but one at or before the gap. For example, with
// updates {100, 500, 900}, gapStart 950 and heldFrames 400, that update is 500, and 950 - 500 =
// 450 >= 400 gives true.
bool Recording::mixerOutranUpdates(size_t gapStart, size_t heldFrames) const {
	const auto after = std::upper_bound(updates.begin(), updates.end(), static_cast<int64_t>(gapStart));
	if(after - updates.begin() < 2) {
		// Not even two updates before the gap: only the queue that play made stood between.
		return true;
	}
	return static_cast<int64_t>(gapStart) - *(after - 2) >= static_cast<int64_t>(heldFrames);
}

// With fewer than two updates there is no gap to measure, and the result is 0.
int64_t Recording::longestBetweenUpdates() const {
	int64_t longest = 0;
	for(size_t i = 1; i < updates.size(); ++i) {
		longest = std::max(longest, updates[i] - updates[i - 1]);
	}
	return longest;
}
