#include "ui/GlyphTexture.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

GlyphTexture::GlyphTexture(FT_Bitmap bitmap) : NodeResource(false), Texture("", true, false, true) {
	width = static_cast<int>(bitmap.width);
	height = static_cast<int>(bitmap.rows);
	channels = 1;
	numPixels = width * height;
	numBytes = numPixels;
	// At least one byte, so an empty glyph still holds pixels and load never falls back to decoding a file.
	data = static_cast<unsigned char*>(malloc(numBytes > 0 ? static_cast<size_t>(numBytes) : 1));
	if(numBytes == 0 || bitmap.buffer == nullptr) {
		return;
	}
	// Rows may be padded (|pitch| > width) and run bottom up (pitch < 0, the buffer then starts with the
	// bottom row): each row is found by the pitch and only its first `width` bytes are taken.
	const long pitch = bitmap.pitch;
	const unsigned char* top = bitmap.buffer;
	if(pitch < 0) {
		top = bitmap.buffer + static_cast<long>(height - 1) * -pitch;
	}
	// A row never holds more than |pitch| bytes (fewer than the width for 1-bit bitmaps): never read past it.
	const long rowBytes = pitch < 0 ? -pitch : pitch;
	const size_t copied = static_cast<size_t>(rowBytes < width ? rowBytes : width);
	std::memset(data, 0, static_cast<size_t>(numBytes));
	for(int row = 0; row < height; ++row) {
		std::memcpy(data + static_cast<size_t>(row) * width, top + row * pitch, copied);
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
