/*
 * Helpers for tests that draw in the engine's GL context: a quad mesh wired to a shader, a
 * one-pixel texture written with stb and then loaded, reading back a single pixel, and a window
 * resize that polls until the new size is in place.
 */
#include "support/DrawSupport.h"

#include "core/Tessary.h"
#include "render/QuadMesh.h"
#include "render/Texture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <thread>

QuadMesh* DrawSupport::makeQuad(Shader* shader, float x0, float y0, float x1, float y1, float z,
	std::array<float, 4> c) {
	auto* mesh = new QuadMesh();
	// The corners run counterclockwise from the bottom left, each with its uv in p[2] and p[3];
	// every vertex faces +z.
	const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
	for(const auto& p : corners) {
		mesh->pushVert(Vertex(p[0], p[1], z, c[0], c[1], c[2], c[3], 0, 0, 1, p[2], p[3]));
	}
	mesh->configureDefaultVertexAttributes(shader);
	return mesh;
}

Texture* DrawSupport::makeTexture(const std::string& file, const std::vector<unsigned char>& pixel) {
	const int channels = static_cast<int>(pixel.size());
	// The image is one pixel wide, so the channel count also gives the row stride in bytes.
	EXPECT_NE(0, stbi_write_png(file.c_str(), 1, 1, channels, pixel.data(), channels));
	auto* texture = new Texture(file, false, true, true);
	texture->load();
	return texture;
}

std::array<int, 4> DrawSupport::readPixel(int x, int y) {
	unsigned char p[4] = {0, 0, 0, 0};
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
	return {p[0], p[1], p[2], p[3]};
}

void DrawSupport::resizeWindow(int width, int height) {
	glfwSetWindowSize(tessary::window, width, height);
	// The X server takes its time on a loaded machine: wait generously.
	const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	// Polling events lets GLFW take in the size the window system reports; FAIL returns from this
	// void function.
	while(std::chrono::steady_clock::now() < until) {
		glfwPollEvents();
		int w = 0, h = 0;
		glfwGetWindowSize(tessary::window, &w, &h);
		if(w == width && h == height) {
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	FAIL() << "the window did not take the size " << width << " x " << height;
}
