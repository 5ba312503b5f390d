/*
 * Cuts a patch's pixels out of its nine-sliced source's kept buffer, row by row, after clipping
 * the rectangle to the source.
 */
#include "render/Patch.h"

#include "render/Texture_NineSliced.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

Patch::Patch(Texture_NineSliced* sourceTexture)
	: NodeResource(false), Texture("", false, false, sourceTexture->useMipmaps), source(sourceTexture) {}

void Patch::loadImageData() {
	// A source without kept pixels counts as 0 by 0, so all four bounds clamp to 0 and no row is
	// copied.
	const bool held = source->data != nullptr;
	const int sourceWidth = held ? source->width : 0;
	const int sourceHeight = held ? source->height : 0;
	const int left = std::clamp(x0, 0, sourceWidth);
	// Clamping right against left, and bottom against top, turns an inverted rectangle into a zero
	// size: x0 5 and x1 2 on a 10-wide source give left 5 and right 5.
	const int right = std::clamp(x1, left, sourceWidth);
	const int top = std::clamp(y0, 0, sourceHeight);
	const int bottom = std::clamp(y1, top, sourceHeight);

	width = right - left;
	height = bottom - top;
	channels = source->channels;
	numPixels = width * height;
	numBytes = numPixels * channels;
	// The previous load's buffer is freed first, so data must be null or come from malloc.
	free(data);
	// At least one byte, so that even an empty patch holds a buffer and counts as decoded.
	data = static_cast<unsigned char*>(malloc(static_cast<size_t>(std::max(numBytes, 1))));
	const size_t rowBytes = static_cast<size_t>(width * channels);
	for(int y = top; y < bottom; ++y) {
		// The offset assumes tightly packed source rows of sourceWidth pixels each.
		const unsigned char* from = source->data + (static_cast<size_t>(y) * sourceWidth + left) * channels;
		std::memcpy(data + static_cast<size_t>(y - top) * rowBytes, from, rowBytes);
	}
}
