/*
 * Writes and reads small sound files through libsndfile for audio tests. Every writer goes through
 * writeAll. It opens the file with create (format, rate, channel count and an optional channel
 * map), writes the interleaved values with the overload that matches their type, then closes the
 * file. Success means every value was written. encodeWithSox runs a separate sox process, and tone
 * and ramp build the values to write.
 */
#include "support/SoundFile.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>

namespace SoundFile {

namespace {

// Opens the file for writing with its channel map set; null when libsndfile refuses either.
SNDFILE* create(const std::string& path, int channels, int format, const std::vector<int>& channelMap,
                int sampleRate) {
	SF_INFO info{};
	info.samplerate = sampleRate;
	info.channels = channels;
	info.format = format;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	// The channel map is set right after opening, before any sample is written. A refusal closes
	// the file and counts as failure.
	if(file != nullptr && !channelMap.empty() &&
	   sf_command(file, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(channelMap.data()),
	              static_cast<int>(channelMap.size() * sizeof(int))) != SF_TRUE) {
		sf_close(file);
		return nullptr;
	}
	return file;
}

sf_count_t writeValues(SNDFILE* file, const std::vector<int16_t>& values) {
	// Counts are in values, not frames: libsndfile's item writers take samples across all
	// channels.
	return sf_write_short(file, values.data(), static_cast<sf_count_t>(values.size()));
}

sf_count_t writeValues(SNDFILE* file, const std::vector<float>& values) {
	return sf_write_float(file, values.data(), static_cast<sf_count_t>(values.size()));
}

template <typename Value>
bool writeAll(const std::string& path, const std::vector<Value>& values, int channels, int format,
              const std::vector<int>& channelMap, int sampleRate) {
	SNDFILE* file = create(path, channels, format, channelMap, sampleRate);
	if(file == nullptr) {
		return false;
	}
	const sf_count_t written = writeValues(file, values);
	sf_close(file);
	// A short write, e.g. 900 of 1000 values, returns false even though the file stays on disk.
	return written == static_cast<sf_count_t>(values.size());
}

} // namespace

bool write(const std::string& path, const std::vector<int16_t>& values, int channels, int sampleRate) {
	// The suffix test is case sensitive: "a.ogg" gives Ogg Vorbis, while "a.OGG" and "a.wav" give
	// 16-bit WAV.
	const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
	const int format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
	return writeFormat(path, values, channels, format, {}, sampleRate);
}

bool writeFormat(const std::string& path, const std::vector<int16_t>& values, int channels, int format,
                 const std::vector<int>& channelMap, int sampleRate) {
	return writeAll(path, values, channels, format, channelMap, sampleRate);
}

bool writeFormat(const std::string& path, const std::vector<float>& values, int channels, int format,
                 const std::vector<int>& channelMap, int sampleRate) {
	return writeAll(path, values, channels, format, channelMap, sampleRate);
}

bool encodeWithSox(const std::string& from, const std::string& to) {
	const std::string command = "sox '" + from + "' '" + to + "'";
	// Only an exit status of 0 counts as success; each path is wrapped in single quotes for the
	// shell.
	return std::system(command.c_str()) == 0;
}

std::vector<float> readFloat(const std::string& path) {
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	std::vector<float> values;
	if(file == nullptr) {
		return values;
	}
	std::vector<float> frame(static_cast<size_t>(info.channels));
	// Reads one frame at a time into a buffer holding one value per channel, and stops at the
	// first short read.
	while(sf_readf_float(file, frame.data(), 1) == 1) {
		values.insert(values.end(), frame.begin(), frame.end());
	}
	sf_close(file);
	return values;
}

std::vector<int16_t> tone(int frames, int channels, double frequency, double amplitude) {
	std::vector<int16_t> values;
	values.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
	for(int i = 0; i < frames; ++i) {
		// The phase always assumes 44100 frames per second. An amplitude of 0.5 gives a peak of
		// lround(16383.5) = 16384.
		const double v = amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / 44100.0);
		for(int c = 0; c < channels; ++c) {
			values.push_back(static_cast<int16_t>(std::lround(v)));
		}
	}
	return values;
}

std::vector<int16_t> ramp(int count) {
	std::vector<int16_t> values(static_cast<size_t>(count));
	for(int i = 0; i < count; ++i) {
		// Values step by 7 from -12000: i = 0 gives -12000 and i = 1 gives -11993.
		values[static_cast<size_t>(i)] = static_cast<int16_t>(i * 7 - 12000);
	}
	return values;
}

} // namespace SoundFile
