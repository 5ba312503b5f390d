// Writes the binary seed files of the fuzz corpora (small images and sound files) into the folder given as
// the only argument, as <folder>/<target>/<file>. The output is committed; run it again only to change a seed:
//   build-fuzz/WriteSeeds fuzz/corpus

#include <sndfile.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<unsigned char> gradient(int width, int height, int channels) {
	std::vector<unsigned char> pixels(static_cast<size_t>(width * height * channels));
	for(int y = 0; y < height; ++y) {
		for(int x = 0; x < width; ++x) {
			for(int c = 0; c < channels; ++c) {
				pixels[static_cast<size_t>((y * width + x) * channels + c)] =
				    static_cast<unsigned char>((x * 40 + y * 20 + c * 70) & 0xff);
			}
		}
	}
	return pixels;
}

// A nine-slice image: black guide pixels on the top row and left column mark the stretchable band.
std::vector<unsigned char> nineSlice(int size) {
	std::vector<unsigned char> pixels(static_cast<size_t>(size * size * 4), 200);
	for(int i = 0; i < size; ++i) {
		const bool band = i >= size / 3 && i < 2 * size / 3;
		for(int c = 0; c < 3; ++c) {
			pixels[static_cast<size_t>(i * 4 + c)] = band ? 0 : 200;            // top row
			pixels[static_cast<size_t>(i * size * 4 + c)] = band ? 0 : 200;     // left column
		}
	}
	return pixels;
}

bool writeSound(const std::string& path, int format, int channels) {
	SF_INFO info{};
	info.samplerate = 8000;
	info.channels = channels;
	info.format = format;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if(file == nullptr) {
		std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
		return false;
	}
	std::vector<short> samples(static_cast<size_t>(400 * channels));
	for(size_t i = 0; i < samples.size(); ++i) {
		samples[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i) * 0.3));
	}
	sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
	sf_close(file);
	return true;
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 2) {
		std::fprintf(stderr, "usage: WriteSeeds <corpus folder>\n");
		return 2;
	}
	const std::string root = argv[1];
	const std::string images = root + "/TextureFuzz/";
	const std::string sounds = root + "/SoundFuzz/";
	mkdir(root.c_str(), 0755);
	mkdir(images.c_str(), 0755);
	mkdir(sounds.c_str(), 0755);

	bool ok = true;
	stbi_write_tga_with_rle = 0;
	const auto rgb = gradient(4, 3, 3);
	const auto rgba = gradient(3, 2, 4);
	const auto grey = gradient(5, 2, 1);
	const auto greyAlpha = gradient(2, 2, 2);
	const auto sliced = nineSlice(9);
	ok &= stbi_write_png((images + "rgb.png").c_str(), 4, 3, 3, rgb.data(), 0) != 0;
	ok &= stbi_write_png((images + "grey.png").c_str(), 5, 2, 1, grey.data(), 0) != 0;
	ok &= stbi_write_png((images + "grey-alpha.png").c_str(), 2, 2, 2, greyAlpha.data(), 0) != 0;
	ok &= stbi_write_png((images + "nine-slice.png").c_str(), 9, 9, 4, sliced.data(), 0) != 0;
	ok &= stbi_write_jpg((images + "rgb.jpg").c_str(), 4, 3, 3, rgb.data(), 80) != 0;
	ok &= stbi_write_bmp((images + "rgba.bmp").c_str(), 3, 2, 4, rgba.data()) != 0;
	ok &= stbi_write_tga((images + "rgba.tga").c_str(), 3, 2, 4, rgba.data()) != 0;
	stbi_write_tga_with_rle = 1;
	ok &= stbi_write_tga((images + "rgb-rle.tga").c_str(), 4, 3, 3, rgb.data()) != 0;

	ok &= writeSound(sounds + "mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
	ok &= writeSound(sounds + "stereo-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2);
	ok &= writeSound(sounds + "mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1);
	ok &= writeSound(sounds + "stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
	// More than two channels are mixed down: by the customary order, and by the file's channel map.
	ok &= writeSound(sounds + "six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6);
	ok &= writeSound(sounds + "quad-map.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 4);
	return ok ? 0 : 1;
}
