// Frame buffers against a real GL context: attachment sizes, pixels read back bottom row first, resizes,
// unloads and reloads that free their GL objects.

#include "render/FrameBufferInterface.h"

#include "support/EngineFixture.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const FrameBufferChannel colourTexture = {0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_UNSIGNED_BYTE, GL_RGBA, 0};
const FrameBufferChannel depthBuffer = {1, GL_DEPTH_COMPONENT, GL_DEPTH_ATTACHMENT, 0, GL_DEPTH_COMPONENT, 0};

GLint textureLevel0(GLuint id, GLenum name) {
	glBindTexture(GL_TEXTURE_2D, id);
	GLint value = -1;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
	return value;
}

GLint renderbufferParameter(GLuint id, GLenum name) {
	glBindRenderbuffer(GL_RENDERBUFFER, id);
	GLint value = -1;
	glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &value);
	return value;
}

// Clears one pixel of the bound frame buffer to a colour given in bytes.
void clearPixel(int x, int y, const unsigned char (&rgba)[4]) {
	glEnable(GL_SCISSOR_TEST);
	glScissor(x, y, 1, 1);
	glClearColor(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	glDisable(GL_SCISSOR_TEST);
}

Bytes pixelsOf(FrameBufferInterface& fb, size_t count) {
	unsigned char* raw = fb.getPixelData(0);
	Bytes out(raw, raw + count);
	free(raw);
	return out;
}

class FrameBufferInterfaceTest : public EngineFixture {};

} // namespace

// Construction loads: a frame buffer object with a texture and a render buffer of the requested size.
TEST_F(FrameBufferInterfaceTest, attachmentsHaveTheRequestedSize) {
	FrameBufferInterface fb({colourTexture, depthBuffer}, 5, 3, false);
	EXPECT_TRUE(fb.loaded);
	EXPECT_TRUE(glIsFramebuffer(fb.frameBufferId));
	EXPECT_EQ(5, textureLevel0(fb.channels[0].id, GL_TEXTURE_WIDTH));
	EXPECT_EQ(3, textureLevel0(fb.channels[0].id, GL_TEXTURE_HEIGHT));
	EXPECT_EQ(5, renderbufferParameter(fb.channels[1].id, GL_RENDERBUFFER_WIDTH));
	EXPECT_EQ(3, renderbufferParameter(fb.channels[1].id, GL_RENDERBUFFER_HEIGHT));

	glBindTexture(GL_TEXTURE_2D, fb.channels[0].id);
	GLint mag = 0;
	GLint min = 0;
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
	EXPECT_EQ(GL_LINEAR, mag);
	EXPECT_EQ(GL_LINEAR, min);

	glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
	EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
	GLint attached = 0;
	glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
	EXPECT_EQ(static_cast<GLint>(fb.channels[1].id), attached);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	fb.unload();
}

// Four pixels cleared to four colours come back as 16 bytes, bottom row first, left to right.
TEST_F(FrameBufferInterfaceTest, pixelDataComesBottomRowFirst) {
	FrameBufferInterface fb({colourTexture, depthBuffer}, 2, 2, false);
	const unsigned char bottomLeft[4] = {255, 0, 0, 255};
	const unsigned char bottomRight[4] = {0, 255, 0, 255};
	const unsigned char topLeft[4] = {0, 0, 255, 255};
	const unsigned char topRight[4] = {255, 255, 255, 0};
	glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
	glViewport(0, 0, 2, 2);
	clearPixel(0, 0, bottomLeft);
	clearPixel(1, 0, bottomRight);
	clearPixel(0, 1, topLeft);
	clearPixel(1, 1, topRight);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);

	const Bytes expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
	EXPECT_EQ(expected, pixelsOf(fb, 16));
	fb.unload();
}

// Rows of an odd width come back packed even when a pack alignment above 4 was left in force.
TEST_F(FrameBufferInterfaceTest, pixelDataIsPackedWhateverThePackAlignment) {
	FrameBufferInterface fb({colourTexture}, 3, 2, false);
	glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
	glViewport(0, 0, 3, 2);
	glClearColor(0, 0, 0, 0);
	glClear(GL_COLOR_BUFFER_BIT);
	const unsigned char white[4] = {255, 255, 255, 255};
	clearPixel(0, 1, white); // first pixel of the second row
	glBindFramebuffer(GL_FRAMEBUFFER, 0);

	glPixelStorei(GL_PACK_ALIGNMENT, 8);
	Bytes expected(24, 0);
	for(int i = 12; i < 16; ++i) {
		expected[static_cast<size_t>(i)] = 255;
	}
	EXPECT_EQ(expected, pixelsOf(fb, 24));
	GLint alignment = 0;
	glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
	EXPECT_EQ(8, alignment);
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	fb.unload();
}

// The same size rebuilds nothing (same names, drawn pixels kept); a new size rebuilds at that size.
TEST_F(FrameBufferInterfaceTest, resizeRebuildsOnlyForANewSize) {
	FrameBufferInterface fb({colourTexture, depthBuffer}, 2, 2, false);
	glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
	glViewport(0, 0, 2, 2);
	glClearColor(0, 1, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	const GLuint frameBuffer = fb.frameBufferId;
	const GLuint colour = fb.channels[0].id;
	const GLuint depth = fb.channels[1].id;

	fb.resize(2, 2);
	EXPECT_EQ(frameBuffer, fb.frameBufferId);
	EXPECT_EQ(colour, fb.channels[0].id);
	EXPECT_EQ(depth, fb.channels[1].id);
	const Bytes green = {0, 255, 0, 255};
	EXPECT_EQ(green, pixelsOf(fb, 4));

	for(const auto& size : {std::pair<unsigned, unsigned>{4, 2}, std::pair<unsigned, unsigned>{4, 7}}) {
		fb.resize(size.first, size.second);
		EXPECT_EQ(size.first, fb.width);
		EXPECT_EQ(size.second, fb.height);
		EXPECT_EQ(static_cast<GLint>(size.first), textureLevel0(fb.channels[0].id, GL_TEXTURE_WIDTH));
		EXPECT_EQ(static_cast<GLint>(size.second), textureLevel0(fb.channels[0].id, GL_TEXTURE_HEIGHT));
		EXPECT_EQ(static_cast<GLint>(size.second), renderbufferParameter(fb.channels[1].id, GL_RENDERBUFFER_HEIGHT));
		EXPECT_TRUE(glIsFramebuffer(fb.frameBufferId));
	}
	fb.unload();
}

// Unload deletes every object and zeroes the ids (a channel of an unknown kind keeps its id); a second
// unload is harmless; a load brings working objects back.
TEST_F(FrameBufferInterfaceTest, unloadZeroesTheIdsAndLoadRebuilds) {
	const FrameBufferChannel unknown = {2, 0, 0, 0, 0, 77};
	FrameBufferInterface fb({colourTexture, depthBuffer, unknown}, 2, 2, false);
	const GLuint frameBuffer = fb.frameBufferId;
	const GLuint colour = fb.channels[0].id;
	const GLuint depth = fb.channels[1].id;

	fb.unload();
	fb.unload();
	EXPECT_FALSE(fb.loaded);
	EXPECT_EQ(0u, fb.frameBufferId);
	EXPECT_EQ(0u, fb.channels[0].id);
	EXPECT_EQ(0u, fb.channels[1].id);
	EXPECT_EQ(77u, fb.channels[2].id);
	EXPECT_FALSE(glIsFramebuffer(frameBuffer));
	EXPECT_FALSE(glIsTexture(colour));
	EXPECT_FALSE(glIsRenderbuffer(depth));

	fb.load();
	EXPECT_TRUE(fb.loaded);
	EXPECT_EQ(2, textureLevel0(fb.channels[0].id, GL_TEXTURE_WIDTH));
	EXPECT_TRUE(glIsRenderbuffer(fb.channels[1].id));
	fb.unload();
}

// Loading a loaded frame buffer replaces its objects instead of stranding the old ones.
TEST_F(FrameBufferInterfaceTest, loadingALoadedFrameBufferFreesTheOldObjects) {
	FrameBufferInterface fb({colourTexture}, 2, 2, false);
	const GLuint frameBuffer = fb.frameBufferId;
	const GLuint colour = fb.channels[0].id;
	fb.load();
	ASSERT_TRUE(glIsTexture(fb.channels[0].id));
	if(fb.channels[0].id != colour) {
		EXPECT_FALSE(glIsTexture(colour));
	}
	if(fb.frameBufferId != frameBuffer) {
		EXPECT_FALSE(glIsFramebuffer(frameBuffer));
	}
	fb.unload();
}

// Deleting a frame buffer that is still loaded frees its GL objects.
TEST_F(FrameBufferInterfaceTest, destructionFreesWhatIsStillLoaded) {
	auto* fb = new FrameBufferInterface({colourTexture, depthBuffer}, 2, 2, true);
	const GLuint frameBuffer = fb->frameBufferId;
	const GLuint colour = fb->channels[0].id;
	const GLuint depth = fb->channels[1].id;
	EXPECT_TRUE(fb->decrementAndDelete()); // auto-released and uncounted: the release deletes it
	EXPECT_FALSE(glIsFramebuffer(frameBuffer));
	EXPECT_FALSE(glIsTexture(colour));
	EXPECT_FALSE(glIsRenderbuffer(depth));
}

// Reading a channel that does not exist is an out-of-range error.
TEST_F(FrameBufferInterfaceTest, pixelDataOfAMissingChannelIsOutOfRange) {
	FrameBufferInterface empty({}, 1, 1, false);
	EXPECT_THROW(empty.getPixelData(0), std::out_of_range);
	FrameBufferInterface one({colourTexture}, 1, 1, false);
	EXPECT_THROW(one.getPixelData(1), std::out_of_range);
	one.unload();
	empty.unload();
}
