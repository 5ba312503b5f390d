#pragma once

// Audio tests against the real OpenAL Soft: its wave backend mixes everything this process plays into a WAV
// file, which a test reads back after closing the device (the file's header is written at close). Each test
// starts with the device closed and the file gone, in a fresh temporary working folder; the next audio
// object made opens the device again. The device is real-time: the mix is as long as the time it was open.

#include "support/TempDir.h"

#include <gtest/gtest.h>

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
};

class AudioFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// The file the wave backend writes for this process.
	static std::string wavePath();
	// Closes the device, which finishes the file, and reads it.
	Recording finishRecording();
	// Makes every later opening of the device fail until the test ends: a folder takes the file's path.
	void blockDevice();
	// Calls update on the nodes about every 5 ms, for the given seconds of real time.
	static void pump(double seconds, std::initializer_list<NodeUpdatable*> nodes);
	// Real-time wait without updates.
	static void wait(double seconds);

	std::unique_ptr<TempDir> temp; // the working folder of the test; fixtures are written into it
};
