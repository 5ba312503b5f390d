/*
 * Creates and destroys a GL frame buffer object and its attachments from the channel list, and
 * reads a texture channel back into memory. load makes the frame buffer, then for each channel a
 * texture or render buffer of the common size, attached at the channel's attachment point; unknown
 * channel types are skipped. unload frees the same objects and zeroes their ids, and resize is an
 * unload followed by a load. Every call needs a current GL context.
 */
#include "render/FrameBufferInterface.h"

#include <GL/glew.h>

#include <cstdlib>

FrameBufferInterface::FrameBufferInterface(const std::vector<FrameBufferChannel>& channelList, unsigned int w,
	unsigned int h, bool isAutoRelease)
	: NodeResource(isAutoRelease), channels(channelList), width(w), height(h), magFilter(GL_LINEAR),
	  minFilter(GL_LINEAR) {
	// Called by its qualified name, so no override is reached here or in the destructor.
	FrameBufferInterface::load();
}

FrameBufferInterface::~FrameBufferInterface() {
	if(loaded) {
		FrameBufferInterface::unload();
	}
}

void FrameBufferInterface::load() {
	// Loading again must not strand the objects of the previous load.
	if(loaded) {
		FrameBufferInterface::unload();
	}
	glGenFramebuffers(1, &frameBufferId);
	// The new frame buffer stays bound while attachments are added, because the attach calls act
	// on whatever is bound to GL_FRAMEBUFFER.
	glBindFramebuffer(GL_FRAMEBUFFER, frameBufferId);
	const GLsizei w = static_cast<GLsizei>(width);
	const GLsizei h = static_cast<GLsizei>(height);
	for(FrameBufferChannel& channel : channels) {
		if(channel.channelType == 0) {
			glGenTextures(1, &channel.id);
			glBindTexture(GL_TEXTURE_2D, channel.id);
			// Null data allocates width x height storage without filling it; format and dataType
			// must still form a pair GL accepts.
			glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(channel.internalFormat), w, h, 0, channel.format,
				channel.dataType, nullptr);
			// The filters are applied per texture only at load, so changing magFilter or minFilter
			// takes effect at the next load.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
			glFramebufferTexture2D(GL_FRAMEBUFFER, channel.attachmentType, GL_TEXTURE_2D, channel.id, 0);
		} else if(channel.channelType == 1) {
			glGenRenderbuffers(1, &channel.id);
			glBindRenderbuffer(GL_RENDERBUFFER, channel.id);
			glRenderbufferStorage(GL_RENDERBUFFER, channel.internalFormat, w, h);
			glFramebufferRenderbuffer(GL_FRAMEBUFFER, channel.attachmentType, GL_RENDERBUFFER, channel.id);
		}
	}
	// Unbinds, so later drawing goes to the default frame buffer again.
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	NodeResource::load();
}

void FrameBufferInterface::unload() {
	// GL ignores the name 0 in delete calls, which is why a second unload does no harm.
	glDeleteFramebuffers(1, &frameBufferId);
	frameBufferId = 0;
	for(FrameBufferChannel& channel : channels) {
		if(channel.channelType == 0) {
			glDeleteTextures(1, &channel.id);
			channel.id = 0;
		} else if(channel.channelType == 1) {
			glDeleteRenderbuffers(1, &channel.id);
			channel.id = 0;
		}
	}
	NodeResource::unload();
}

void FrameBufferInterface::resize(unsigned int w, unsigned int h) {
	if(w != width || h != height) {
		width = w;
		height = h;
		// A change in either dimension, for example 800x600 to 800x601, replaces every GL object,
		// so every id changes.
		unload();
		load();
	}
}

unsigned char* FrameBufferInterface::getPixelData(unsigned int channelIndex) {
	const FrameBufferChannel& channel = channels.at(channelIndex);
	glBindTexture(GL_TEXTURE_2D, channel.id);
	GLint w = 0;
	GLint h = 0;
	// The size is read from the texture itself, not from width and height.
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
	// Four bytes per RGBA pixel: a 640x480 texture needs 640*480*4 = 1228800 bytes.
	unsigned char* pixels = static_cast<unsigned char*>(malloc(static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
	// The buffer holds packed rows; a pack alignment left above 4 by someone else would overrun it.
	GLint previousAlignment = 4;
	glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	// Restores the caller's alignment, so other pixel reads are unaffected.
	glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
	return pixels;
}
