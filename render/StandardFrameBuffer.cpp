#include "render/StandardFrameBuffer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

StandardFrameBuffer::StandardFrameBuffer(bool isAutoRelease) : FrameBufferInterface({}, 1, 1, isAutoRelease) {
	channels.push_back({0, GL_RGBA, GL_COLOR_ATTACHMENT0, GL_BYTE, GL_RGBA, 0});
	channels.push_back({1, GL_DEPTH_COMPONENT, GL_DEPTH_ATTACHMENT, 0, GL_DEPTH_COMPONENT, 0});
	int w = 0;
	int h = 0;
	glfwGetWindowSize(glfwGetCurrentContext(), &w, &h);
	// Always rebuild: the attachments were added after the first load, so even a 1 x 1 window needs them.
	width = static_cast<unsigned int>(w);
	height = static_cast<unsigned int>(h);
	unload();
	load();
}
