// The engine's standard frame buffer: an RGBA colour texture and a depth render buffer at the size of
// the window the test's configuration asks for.

#include "render/StandardFrameBuffer.h"

#include "support/EngineFixture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct WindowCase {
	int width;  // pixels
	int height; // pixels
};

class StandardFrameBufferTest : public EngineFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
	void SetUp() override {
		writeConfig("{\"fullscreen\": false, \"resolution\": {\"x\": " + std::to_string(GetParam().width) +
			", \"y\": " + std::to_string(GetParam().height) + "}, \"fps\": 60}");
		EngineFixture::SetUp();
	}
};

} // namespace

// The buffer takes the window's size, has its two attachments of that size even for a 1 x 1 window, is
// complete, and reads back what is drawn into it.
TEST_P(StandardFrameBufferTest, matchesTheWindowWithColourAndDepth) {
	int windowWidth = 0;
	int windowHeight = 0;
	glfwGetWindowSize(glfwGetCurrentContext(), &windowWidth, &windowHeight);
	ASSERT_EQ(GetParam().width, windowWidth);
	ASSERT_EQ(GetParam().height, windowHeight);
	const GLint w = GetParam().width;
	const GLint h = GetParam().height;

	StandardFrameBuffer fb(false);
	EXPECT_EQ(static_cast<unsigned>(w), fb.width);
	EXPECT_EQ(static_cast<unsigned>(h), fb.height);
	ASSERT_EQ(2u, fb.channels.size());
	EXPECT_EQ(0, fb.channels[0].channelType);
	EXPECT_EQ(static_cast<unsigned>(GL_COLOR_ATTACHMENT0), fb.channels[0].attachmentType);
	EXPECT_EQ(1, fb.channels[1].channelType);
	EXPECT_EQ(static_cast<unsigned>(GL_DEPTH_ATTACHMENT), fb.channels[1].attachmentType);

	GLint value = 0;
	glBindTexture(GL_TEXTURE_2D, fb.channels[0].id);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
	EXPECT_EQ(w, value);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
	EXPECT_EQ(h, value);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &value);
	EXPECT_GT(value, 0);
	glBindRenderbuffer(GL_RENDERBUFFER, fb.channels[1].id);
	glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &value);
	EXPECT_EQ(w, value);
	glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &value);
	EXPECT_EQ(h, value);
	glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &value);
	EXPECT_GT(value, 0);

	glBindFramebuffer(GL_FRAMEBUFFER, fb.frameBufferId);
	EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
	glViewport(0, 0, w, h);
	glClearColor(1, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	unsigned char* pixels = fb.getPixelData(0);
	// Last pixel: the top-right corner.
	const size_t last = (static_cast<size_t>(w) * static_cast<size_t>(h) - 1) * 4;
	EXPECT_EQ(255, pixels[last]);
	EXPECT_EQ(0, pixels[last + 1]);
	EXPECT_EQ(255, pixels[last + 2]);
	EXPECT_EQ(255, pixels[last + 3]);
	free(pixels);
	fb.unload();
}

INSTANTIATE_TEST_SUITE_P(Windows, StandardFrameBufferTest,
	::testing::Values(WindowCase{800, 600}, WindowCase{1, 1}),
	[](const ::testing::TestParamInfo<WindowCase>& info) {
		return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
	});
