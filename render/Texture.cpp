#include "render/Texture.h"

#include "core/Log.h"
#include "render/FrameBufferInterface.h"

#include <GL/glew.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// The one GL format per channel count, used as internal format and as upload format.
GLenum formatForChannels(int channels) {
	switch(channels) {
	case 1: return GL_RED;
	case 2: return GL_RG;
	case 3: return GL_RGB;
	case 4: return GL_RGBA;
	default: throw std::runtime_error("Invalid number of image channels");
	}
}

// Grey images are held in one channel and grey-with-alpha images in two (GL_RED, GL_RG), which GL samples
// as (grey, 0, 0, 1) and (grey, alpha, 0, 1): red, and without their alpha. Reading the grey into red,
// green and blue, and the alpha (or 1) into alpha, makes them draw as the pictures they are; the stored
// channels, and so the kept pixels, saved files and read-backs, stay as they are.
void setSwizzleForChannels(int channels) {
	if(channels == 1 || channels == 2) {
		const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, channels == 2 ? GL_GREEN : GL_ONE};
		glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
	}
}

// Rows of 1 to 3 byte pixels are packed without padding, which GL's default unpack alignment of 4 would
// misread (a sheared image and a read past the end of the buffer). Uploads use an alignment of 1 and
// give the caller's setting back afterwards.
class TightUnpack {
public:
	TightUnpack() {
		glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	}
	~TightUnpack() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }
	TightUnpack(const TightUnpack&) = delete;
	TightUnpack& operator=(const TightUnpack&) = delete;

private:
	GLint previous = 4;
};

} // namespace

Texture::Texture(const std::string& source, bool keepData, bool isAutoRelease, bool mipmaps)
	: NodeResource(isAutoRelease), src(source), storeData(keepData), useMipmaps(mipmaps) {}

Texture::Texture(FrameBufferInterface* frameBuffer)
	: NodeResource(true), src(""), storeData(true), useMipmaps(false) {
	width = static_cast<int>(frameBuffer->width);
	height = static_cast<int>(frameBuffer->height);
	channels = 4;
	numPixels = width * height;
	numBytes = numPixels * channels;
	data = frameBuffer->getPixelData(0);
}

Texture::~Texture() {
	Texture::unload();
	free(data);
	data = nullptr;
}

void Texture::load() {
	if(!loaded) {
		if(data == nullptr) {
			loadImageData();
		}
		bufferData();
		if(!storeData) {
			unloadImageData();
		}
	}
	NodeResource::load();
}

void Texture::unload() {
	if(loaded) {
		Log::info("Unloading texture: " + src);
		glDeleteTextures(1, &textureId);
		textureId = 0;
	}
	NodeResource::unload();
}

void Texture::loadImageData() {
	int w = 0;
	int h = 0;
	int n = 0;
	unsigned char* pixels = stbi_load(src.c_str(), &w, &h, &n, 0);
	const char* reason = pixels == nullptr ? stbi_failure_reason() : nullptr;
	if(pixels != nullptr && (w <= 0 || h <= 0)) {
		// The decoder accepts some headers that declare no rows or columns; nothing can be drawn or cut
		// from such an image, and readers of the first row would step outside the pixels.
		free(pixels);
		pixels = nullptr;
		reason = "the image has no pixels";
	}
	if(pixels == nullptr) {
		Log::error("Texture \"" + src + "\" could not be decoded: " + (reason != nullptr ? reason : "unknown reason"));
		// One opaque white pixel: drawn through any tint it shows the tint, and it can be uploaded.
		pixels = static_cast<unsigned char*>(malloc(4));
		std::memset(pixels, 255, 4);
		w = 1;
		h = 1;
		n = 4;
	}
	free(data);
	data = pixels;
	width = w;
	height = h;
	channels = n;
	numPixels = width * height;
	numBytes = numPixels * channels;
}

void Texture::unloadImageData() {
	free(data);
	data = nullptr;
}

void Texture::saveImageData(const std::string& filename) {
	const std::string path = "data/images/" + filename;
	if(data == nullptr || channels < 1 || channels > 4 || width <= 0 || height <= 0) {
		// Nothing (or nothing writable) is held: there is no picture to save.
		Log::error("Texture \"" + path + "\" not saved");
		return;
	}
	// The files are uncompressed, with the rows in the order they are held; stb's writer would otherwise
	// run-length encode and write the last held row first.
	const int previousRle = stbi_write_tga_with_rle;
	stbi_write_tga_with_rle = 0;
	stbi_flip_vertically_on_write(1);
	const int written = stbi_write_tga(path.c_str(), width, height, channels, data);
	stbi_flip_vertically_on_write(0);
	stbi_write_tga_with_rle = previousRle;
	if(written != 0) {
		Log::info("Texture \"" + path + "\" saved");
	} else {
		Log::error("Texture \"" + path + "\" not saved");
	}
}

void Texture::bufferData() {
	glGenTextures(1, &textureId);
	bufferDataFirst();
}

void Texture::bufferDataFirst() {
	glBindTexture(GL_TEXTURE_2D, textureId);
	const GLenum format = formatForChannels(channels);
	{
		TightUnpack unpack;
		glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, data);
	}
	setSwizzleForChannels(channels);
	if(useMipmaps) {
		glGenerateMipmap(GL_TEXTURE_2D);
	}
}

void Texture::refresh() {
	glBindTexture(GL_TEXTURE_2D, textureId);
	const GLenum format = formatForChannels(channels);
	{
		TightUnpack unpack;
		glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, data);
	}
	if(useMipmaps) {
		glGenerateMipmap(GL_TEXTURE_2D);
	}
}
