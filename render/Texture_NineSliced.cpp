#include "render/Texture_NineSliced.h"

#include "render/Patch.h"

#include <algorithm>

namespace {

// A pixel is part of a guide when its last byte (alpha, or blue or grey without alpha) is 255.
bool isGuide(const unsigned char* pixel, int channels) {
	return pixel[channels - 1] == 0xFF;
}

// Scans `count` pixels `step` bytes apart, from the third to the second last, for the first run of guide
// pixels. The first and last pixels are never scanned, so the corner patches keep at least one pixel.
// Without a guide the band is everything scanned: start 2, end count - 1. Lines of 3 pixels or fewer are
// not scanned: start and end stay 2.
void scanGuide(const unsigned char* first, int count, size_t step, int channels, int& start, int& end) {
	start = 2;
	end = 2;
	bool found = false;
	for(int i = 2; i < count - 1; ++i) {
		const bool guide = isGuide(first + static_cast<size_t>(i) * step, channels);
		if(!found) {
			if(guide) {
				start = i;
				found = true;
			}
		} else if(!guide) {
			break;
		}
		end = i + 1;
	}
}

} // namespace

Texture_NineSliced::Texture_NineSliced(const std::string& source, bool isAutoRelease, bool mipmaps)
	: NodeResource(isAutoRelease), Texture(source, true, isAutoRelease, mipmaps) {
	for(Patch*& patch : patches) {
		patch = new Patch(this);
	}
}

Texture_NineSliced::~Texture_NineSliced() {
	for(Patch*& patch : patches) {
		delete patch;
		patch = nullptr;
	}
}

void Texture_NineSliced::load() {
	const bool wasLoaded = loaded;
	Texture::load();
	if(wasLoaded) {
		return;
	}
	findGuides();
	placePatches();
	for(Patch* patch : patches) {
		patch->load();
	}
}

void Texture_NineSliced::unload() {
	if(loaded) {
		for(Patch* patch : patches) {
			patch->unload();
		}
	}
	Texture::unload();
}

void Texture_NineSliced::findGuides() {
	if(data == nullptr || channels < 1) {
		hStart = hEnd = vStart = vEnd = 2;
		return;
	}
	const size_t pixelBytes = static_cast<size_t>(channels);
	scanGuide(data, width, pixelBytes, channels, hStart, hEnd);
	scanGuide(data, height, pixelBytes * static_cast<size_t>(width), channels, vStart, vEnd);
}

void Texture_NineSliced::placePatches() {
	const int columns[4] = {1, hStart, hEnd, width};
	const int rows[4] = {1, vStart, vEnd, height};
	for(int row = 0; row < 3; ++row) {
		for(int column = 0; column < 3; ++column) {
			Patch* patch = patches[row * 3 + column];
			// An image one pixel wide or high has nothing right of its guide column: its patches are empty
			// rather than reaching past the image.
			patch->x0 = std::min(columns[column], width);
			patch->x1 = std::max(patch->x0, std::min(columns[column + 1], width));
			patch->y0 = std::min(rows[row], height);
			patch->y1 = std::max(patch->y0, std::min(rows[row + 1], height));
		}
	}
}
