#pragma once

// A reference-counted GL 2D texture made from an image file (decoded with stb_image, 1 to 4 channels) or
// from the colour channel of a frame buffer. The GL texture exists while loaded; the pixels, when kept,
// survive an unload so a later load re-uploads them, and can be saved as an uncompressed TGA.

#include "core/NodeResource.h"

#include <string>

class FrameBufferInterface;

class Texture : public virtual NodeResource {
public:
	std::string src;               // image file path relative to the working directory; "" for a frame-buffer texture
	int width = 0;                 // pixels per row
	int height = 0;                // rows
	int channels = 0;              // bytes per pixel, 1 to 4
	int numPixels = 0;             // width x height
	int numBytes = 0;              // numPixels x channels
	unsigned int textureId = 0;    // GLuint: the GL texture while loaded; 0 after unload
	bool storeData;                // keep the pixels after each upload
	unsigned char* data = nullptr; // pixels, first image row first, rows packed without gaps; malloc'd, owned
	                               // here and freed with free() by unloadImageData or the destructor
	bool useMipmaps;               // build mipmaps after each upload

	// Remembers the file and flags; nothing is read or uploaded before load.
	Texture(const std::string& src, bool storeData, bool autoRelease, bool useMipmaps);
	// Takes a copy of the frame buffer's colour channel (4 channels, kept, auto-released, no mipmaps);
	// uploaded at load.
	explicit Texture(FrameBufferInterface* frameBuffer);
	~Texture() override;
	// One owner per pixel buffer and GL texture.
	Texture(const Texture&) = delete;
	Texture& operator=(const Texture&) = delete;

	// Decodes the file when no pixels are held, uploads, then drops the pixels unless they are kept.
	void load() override;
	// Deletes the GL texture; kept pixels stay.
	void unload() override;

	// Decodes src into data with the file's own channel count. A file that cannot be read or decoded is
	// logged and replaced by one opaque white pixel, so the texture stays usable.
	virtual void loadImageData();
	// Frees the pixels.
	virtual void unloadImageData();
	// Writes the kept pixels to "data/images/" + filename as an uncompressed TGA, rows in held order.
	virtual void saveImageData(const std::string& filename);
	// Makes a new GL texture name and uploads the pixels into it.
	virtual void bufferData();

	// Allocates level 0 from data (and the mipmaps when asked); the texture must have a name. Grey and
	// grey-with-alpha pictures are sampled as grey in red, green and blue, with their alpha (or 1).
	void bufferDataFirst();
	// Replaces the pixels of the existing texture without reallocating it (the texture must be loaded and
	// data must not exceed the allocated size).
	void refresh();
};
