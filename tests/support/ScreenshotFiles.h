#pragma once

// The engine's screenshots as tests find them: the files in "data/screenshots" and their pictures.

#include <filesystem>
#include <string>
#include <vector>

class ScreenshotFiles {
public:
	// A picture read back: 8-bit RGB, top row first, with each pixel's alpha beside it.
	struct Image {
		int width = 0;
		int height = 0;
		std::vector<unsigned char> rgb;
		std::vector<unsigned char> alpha;

		const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
	};

	// Leaves "data/screenshots" there and empty.
	static void clear();
	// The files in "data/screenshots", sorted by name; none while the folder is missing.
	static std::vector<std::filesystem::path> list();
	// Reads a screenshot: uncompressed 32-bit TGA, rows from the bottom up unless the header says otherwise.
	// An empty image (width 0) for a file that is not one or is cut short.
	static Image read(const std::filesystem::path& file);
};
