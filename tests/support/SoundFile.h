#pragma once

// Small sound files for audio tests, written with libsndfile: WAV (16-bit PCM) or, for a path ending in
// ".ogg", Ogg Vorbis. Values are interleaved 16-bit samples, frames = values / channels.

#include <cstdint>
#include <string>
#include <vector>

namespace SoundFile {

// Writes the values; false when libsndfile refuses.
bool write(const std::string& path, const std::vector<int16_t>& values, int channels, int sampleRate = 44100);
// A sine tone of the given frames in every channel; amplitude is a ratio of full scale (0 to 1).
std::vector<int16_t> tone(int frames, int channels, double frequency, double amplitude);
// Distinct values 0, 1, 2, ... (wrapping at 16 bits), so a decode can be compared value by value.
std::vector<int16_t> ramp(int values);

} // namespace SoundFile
