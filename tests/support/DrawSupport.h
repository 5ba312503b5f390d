#pragma once

// Helpers for drawing tests in the real GL context: a one-colour screen rectangle as an engine mesh wired
// to a shader, one-colour textures from image files written on the spot, single-pixel read-back, and the
// window resized.

#include <array>
#include <string>
#include <vector>

class QuadMesh;
class Shader;
class Texture;

class DrawSupport {
public:
	// A quad over (x0, y0)-(x1, y1) at depth z (clip space under identity matrices), one colour, uv 0..1.
	// Uncounted and auto-released: the caller deletes it or hands it on.
	static QuadMesh* makeQuad(Shader* shader, float x0, float y0, float x1, float y1, float z,
		std::array<float, 4> rgba);
	// A loaded 1x1 texture (with mipmaps, so any filter samples it) whose one pixel has the given bytes,
	// 1 to 4 of them. Auto-released: the mesh it is pushed onto releases it.
	static Texture* makeTexture(const std::string& file, const std::vector<unsigned char>& pixel);
	// RGBA bytes of one pixel of the bound read frame buffer (origin bottom left).
	static std::array<int, 4> readPixel(int x, int y);
	// Gives the engine's window a new size and waits until it has it (a test failure if it never does).
	static void resizeWindow(int width, int height);
};
