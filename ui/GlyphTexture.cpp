#include "ui/GlyphTexture.h"

#include "core/Tessary.h"

#include <GL/glew.h>
#include FT_BITMAP_H

#include <climits>
#include <cstdlib>
#include <cstring>

GlyphTexture::GlyphTexture(FT_Bitmap bitmap) : NodeResource(false), Texture("", true, false, true) {
	channels = 1;
	// A picture FreeType declined to render (too large for it) comes with its size but without pixels, and
	// one of more pixels than an int counts cannot be held: either is kept as an empty picture.
	const unsigned long long pixels = static_cast<unsigned long long>(bitmap.width) * bitmap.rows;
	if(bitmap.buffer != nullptr && pixels <= static_cast<unsigned long long>(INT_MAX)) {
		width = static_cast<int>(bitmap.width);
		height = static_cast<int>(bitmap.rows);
	}
	numPixels = width * height;
	numBytes = numPixels;
	// At least one byte, so an empty glyph still holds pixels and load never falls back to decoding a file.
	data = static_cast<unsigned char*>(calloc(numBytes > 0 ? static_cast<size_t>(numBytes) : 1, 1));
	if(numBytes == 0) {
		return;
	}

	// Outlines render to 8-bit grey, which is copied as it is. Bitmap fonts and fonts with embedded bitmap
	// strikes hand over 1-, 2- or 4-bit pictures whose rows are shorter than `width` bytes: those are widened
	// to one byte per pixel first, and their levels stretched to 0-255. Without the library the picture
	// stays blank.
	FT_Bitmap grey;
	FT_Bitmap_Init(&grey);
	const FT_Bitmap* source = &bitmap;
	int levels = 256;
	if(bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
		if(tessary::freetypeLibrary == nullptr || FT_Bitmap_Convert(tessary::freetypeLibrary, &bitmap, &grey, 1) != 0 ||
		   grey.width != bitmap.width || grey.rows != bitmap.rows || grey.buffer == nullptr) {
			if(tessary::freetypeLibrary != nullptr) {
				FT_Bitmap_Done(tessary::freetypeLibrary, &grey);
			}
			return;
		}
		source = &grey;
		levels = grey.num_grays;
	}

	// Rows may be padded (|pitch| > width) and run bottom up (pitch < 0, the buffer then starts with the
	// bottom row): each row is found by the pitch and only its first `width` bytes are taken.
	const long pitch = source->pitch;
	const unsigned char* top = source->buffer;
	if(pitch < 0) {
		top = source->buffer + static_cast<long>(height - 1) * -pitch;
	}
	// A row never holds more than |pitch| bytes (fewer than the width for 1-bit bitmaps): never read past it.
	const long rowBytes = pitch < 0 ? -pitch : pitch;
	const size_t copied = static_cast<size_t>(rowBytes < width ? rowBytes : width);
	std::memset(data, 0, static_cast<size_t>(numBytes));
	for(int row = 0; row < height; ++row) {
		std::memcpy(data + static_cast<size_t>(row) * width, top + row * pitch, copied);
	}
	if(levels >= 2 && levels < 256) {
		for(int i = 0; i < numBytes; ++i) {
			data[i] = static_cast<unsigned char>(data[i] * 255 / (levels - 1));
		}
	}
	if(source == &grey) {
		FT_Bitmap_Done(tessary::freetypeLibrary, &grey);
	}
}

void GlyphTexture::load() {
	if(!loaded) {
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glGenTextures(1, &textureId);
		glBindTexture(GL_TEXTURE_2D, textureId);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, data);
		glGenerateMipmap(GL_TEXTURE_2D);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
	}
	NodeLoadable::load();
}
