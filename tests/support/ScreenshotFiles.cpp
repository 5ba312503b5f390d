/*
 * Finds and decodes the engine's screenshots. clear and list work on data/screenshots under the
 * working directory. read turns one uncompressed 32-bit TGA into RGB and alpha arrays, top row
 * first.
 */
#include "support/ScreenshotFiles.h"

#include <algorithm>
#include <fstream>
#include <system_error>

void ScreenshotFiles::clear() {
	std::filesystem::remove_all("data/screenshots");
	std::filesystem::create_directory("data/screenshots");
}

std::vector<std::filesystem::path> ScreenshotFiles::list() {
	std::vector<std::filesystem::path> files;
	std::error_code ec;
	for(const auto& entry : std::filesystem::directory_iterator("data/screenshots", ec)) {
		files.push_back(entry.path());
	}
	std::sort(files.begin(), files.end());
	return files;
}

ScreenshotFiles::Image ScreenshotFiles::read(const std::filesystem::path& file) {
	std::ifstream in(file, std::ios::binary | std::ios::ate);
	// A file that cannot be opened yields zero bytes, which the header check below turns into an
	// empty image.
	std::vector<unsigned char> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
	in.seekg(0);
	in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	Image image;
	if(bytes.size() < 18 || bytes[2] != 2 || bytes[16] != 32) {
		return image;
	}
	// These are little-endian 16-bit fields: bytes 0x40 and 0x01 give 320.
	image.width = bytes[12] | (bytes[13] << 8);
	image.height = bytes[14] | (bytes[15] << 8);
	// Descriptor bit 5 set means rows are stored top first. Otherwise image row y comes from
	// stored row height - 1 - y.
	const bool topFirst = (bytes[17] & 0x20) != 0;
	const size_t pixels = static_cast<size_t>(image.width) * image.height;
	if(bytes.size() < 18 + pixels * 4) {
		return Image();
	}
	image.rgb.resize(pixels * 3);
	image.alpha.resize(pixels);
	for(int y = 0; y < image.height; ++y) {
		const int row = topFirst ? y : image.height - 1 - y;
		for(int x = 0; x < image.width; ++x) {
			const unsigned char* p = &bytes[18 + (static_cast<size_t>(row) * image.width + x) * 4];
			const size_t at = static_cast<size_t>(y) * image.width + x;
			// TGA stores each pixel as blue, green, red, alpha, so the first three are swapped
			// into RGB order.
			image.rgb[at * 3] = p[2];
			image.rgb[at * 3 + 1] = p[1];
			image.rgb[at * 3 + 2] = p[0];
			image.alpha[at] = p[3];
		}
	}
	return image;
}
