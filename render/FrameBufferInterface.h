#pragma once

// An off-screen GL frame buffer object built from a list of channel descriptions (textures or render
// buffers), all of one size. It owns its GL objects: made by load (at construction), freed by unload;
// a resize to a new size replaces them all, so users fetch channel 0's texture id after each resize.

#include "core/NodeResource.h"
#include "render/FrameBufferChannel.h"

#include <vector>

class FrameBufferInterface : public NodeResource {
public:
	unsigned int frameBufferId = 0;          // GLuint: the frame buffer object; 0 after unload
	std::vector<FrameBufferChannel> channels; // attachments in attachment order; channel 0 is the colour texture
	unsigned int width;                       // pixels
	unsigned int height;                      // pixels
	int magFilter;                            // GLint: magnification filter of the channel textures
	int minFilter;                            // GLint: minification filter of the channel textures

	// Stores the channels and size and loads at once: a GL context must be current.
	FrameBufferInterface(const std::vector<FrameBufferChannel>& channels, unsigned int width, unsigned int height,
		bool autoRelease);
	// Frees what is still loaded, so a forgotten unload does not leak GL objects.
	~FrameBufferInterface() override;
	// One owner per set of GL objects.
	FrameBufferInterface(const FrameBufferInterface&) = delete;
	FrameBufferInterface& operator=(const FrameBufferInterface&) = delete;

	// Creates the frame buffer and every attachment; a load over a loaded buffer frees the old objects first.
	void load() override;
	// Deletes the frame buffer and its attachments and zeroes their ids; harmless when already unloaded.
	void unload() override;

	// Rebuilds every GL object at the new size; nothing happens when the size is unchanged.
	void resize(unsigned int width, unsigned int height);

	// The pixels of a texture channel as RGBA bytes, bottom row first (GL's order); malloc'd, the caller
	// frees them with free(). Leaves the channel's texture bound to GL_TEXTURE_2D. An index past the
	// channel list throws std::out_of_range.
	unsigned char* getPixelData(unsigned int channelIndex);
};
