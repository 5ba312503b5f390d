#pragma once

// Small sound files for audio tests, written with libsndfile. Values are interleaved, frames = values /
// channels: 16-bit integers, or floats where full scale is 1 (a float format keeps values beyond it).

#include <cstdint>
#include <string>
#include <vector>

namespace SoundFile {

// WAV (16-bit PCM) or, for a path ending in ".ogg", Ogg Vorbis; false when libsndfile refuses.
bool write(const std::string& path, const std::vector<int16_t>& values, int channels, int sampleRate = 44100);
// In any libsndfile format (major type | subtype, e.g. SF_FORMAT_WAV | SF_FORMAT_FLOAT). channelMap names each
// channel's place (SF_CHANNEL_MAP_*) for formats that store one; empty stores none. False when refused.
bool writeFormat(const std::string& path, const std::vector<int16_t>& values, int channels, int format,
                 const std::vector<int>& channelMap = {}, int sampleRate = 44100);
bool writeFormat(const std::string& path, const std::vector<float>& values, int channels, int format,
                 const std::vector<int>& channelMap = {}, int sampleRate = 44100);
// Re-encodes a file with sox, in a process of its own, into the format its new name tells (e.g. ".ogg": Ogg
// Vorbis). For encodings that leak inside their library in this process, which would fail the leak check:
// libvorbisenc does so while it sets up a six-channel encoder. False when sox fails.
bool encodeWithSox(const std::string& from, const std::string& to);
// Every value of a file as libsndfile decodes it to floats (full scale 1); empty when it cannot be read.
std::vector<float> readFloat(const std::string& path);
// A sine tone of the given frames in every channel; amplitude is a ratio of full scale (0 to 1).
std::vector<int16_t> tone(int frames, int channels, double frequency, double amplitude);
// Distinct values 0, 1, 2, ... (wrapping at 16 bits), so a decode can be compared value by value.
std::vector<int16_t> ramp(int values);

} // namespace SoundFile
