#pragma once

// Audio tests against the real OpenAL Soft: its wave backend mixes everything this process plays into a WAV
// file, which a test reads back after closing the device (the file's header is written at close). Each test
// starts with the device closed and the file gone, in a fresh temporary working folder; the next audio
// object made opens the device again. The device is real-time: the mix is as long as the time it was open.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class NodeUpdatable;

// The mix read back: one value per frame, the mean of the output channels.
struct Recording {
	int sampleRate = 0;        // Hz
	std::vector<float> frames; // full scale is 1

	// A run of sounding frames: [begin, end).
	struct Run {
		size_t begin;
		size_t end;
		double seconds(int rate) const { return static_cast<double>(end - begin) / rate; }
	};
	// Runs of frames whose magnitude is above the floor; quieter stretches shorter than mergeSeconds (the
	// zero crossings of a tone) do not split a run.
	std::vector<Run> runs(float floor = 1e-4f, double mergeSeconds = 0.005) const;
	// Root mean square of the frames [begin, end).
	double rms(size_t begin, size_t end) const;
	// Largest magnitude of all frames.
	float peak() const;

	// Where the mixer was at each update the test noted while this was mixed, in frames (see
	// AudioFixture::updateNow).
	std::vector<int64_t> updates;
	// Whether a silent gap that starts at the given frame can be the mixer's catching up rather than the
	// fault of a stream: one that holds the given frames queued beyond what is playing at each update runs
	// dry only when the mixer writes that much with no update's refill in between, that is after the last
	// update but one before the gap.
	bool mixerOutranUpdates(size_t gapStart, size_t heldFrames) const;
	// The most frames the mixer wrote between two noted updates.
	int64_t longestBetweenUpdates() const;
};

class AudioFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// The file the wave backend writes for this process.
	static std::string wavePath();
	// Closes the device, which finishes the file, and reads it with the updates noted meanwhile.
	Recording finishRecording();
	// Makes every later opening of the device fail until the test ends: a folder takes the file's path.
	void blockDevice();
	// Frames the mixer has written to the file so far (OpenAL Soft's device clock): the frame of the mix that
	// a sound started or stopped now begins at. 0 without a device.
	static int64_t mixedFrames();
	// The mix positions around a call: what it starts or stops lands at a frame in [from, to].
	struct Span {
		int64_t from;
		int64_t to;
		bool holds(size_t frame, size_t slack) const {
			return static_cast<int64_t>(frame) + static_cast<int64_t>(slack) >= from &&
			       static_cast<int64_t>(frame) <= to + static_cast<int64_t>(slack);
		}
	};
	template <typename Call> static Span around(Call call) {
		const int64_t from = mixedFrames();
		call();
		return {from, mixedFrames()};
	}

	// The wave backend mixes by the wall clock in a thread of its own: on a loaded machine it runs late and
	// then catches up, writing a stretch of the mix at once. So waits are for a condition, or for the mixer to
	// have written so much, with a generous deadline of real time, never for a fixed time.

	// Holds the mixer still (OpenAL Soft's device pause) and lets it go on again: while held nothing is mixed,
	// so sounds started meanwhile begin at the same frame of the mix, and positions read meanwhile agree. The
	// wave backend leaves its file without a valid header after a hold: a test that holds reads no mix back.
	static void holdMixer();
	static void releaseMixer();

	// Updates the nodes (noting where the mixer was, see Recording::updates) until done() holds, about every
	// 5 ms; false when it still does not after the given seconds of real time.
	bool pumpUntil(const std::function<bool()>& done, std::initializer_list<NodeUpdatable*> nodes,
	               double deadline = 30);
	// Updates the nodes until the mixer has written the given seconds of the mix more.
	void pumpMixed(double seconds, std::initializer_list<NodeUpdatable*> nodes);
	// One update of the nodes, noting where the mixer was.
	void updateNow(std::initializer_list<NodeUpdatable*> nodes);

	std::unique_ptr<TempDir> temp; // the working folder of the test; fixtures are written into it

private:
	std::vector<int64_t> updateFrames; // mixedFrames at each noted update since the device opened
};
