#include "support/SoundFile.h"

#include <sndfile.h>

#include <cmath>

namespace SoundFile {

bool write(const std::string& path, const std::vector<int16_t>& values, int channels, int sampleRate) {
	const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
	SF_INFO info{};
	info.samplerate = sampleRate;
	info.channels = channels;
	info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if(file == nullptr) {
		return false;
	}
	const sf_count_t written = sf_write_short(file, values.data(), static_cast<sf_count_t>(values.size()));
	sf_close(file);
	return written == static_cast<sf_count_t>(values.size());
}

std::vector<int16_t> tone(int frames, int channels, double frequency, double amplitude) {
	std::vector<int16_t> values;
	values.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
	for(int i = 0; i < frames; ++i) {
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
		values[static_cast<size_t>(i)] = static_cast<int16_t>(i * 7 - 12000);
	}
	return values;
}

} // namespace SoundFile
