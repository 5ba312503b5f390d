#pragma once

// One mesh vertex exactly as the GL vertex buffer holds it: twelve packed floats, 48 bytes (position,
// colour, normal, texture coordinates). The attribute offsets of MeshInterface depend on this layout.

#include <cstddef>

struct Vertex {
	float x = 0.0f;     // position, model units
	float y = 0.0f;
	float z = 0.0f;
	float red = 1.0f;   // colour, 0 to 1 per channel
	float green = 1.0f;
	float blue = 1.0f;
	float alpha = 1.0f;
	float nx = 0.0f;    // normal (not normalised here)
	float ny = 0.0f;
	float nz = 0.0f;
	float u = 0.0f;     // texture coordinates; v = 0 is the first image row
	float v = 0.0f;

	Vertex() = default;
	// A white vertex with no normal and texture coordinates (0, 0).
	Vertex(float x, float y, float z) : x(x), y(y), z(z) {}
	Vertex(float x, float y, float z, float red, float green, float blue, float alpha, float nx, float ny, float nz,
		float u, float v)
		: x(x), y(y), z(z), red(red), green(green), blue(blue), alpha(alpha), nx(nx), ny(ny), nz(nz), u(u), v(v) {}
};

// The vertex buffer is uploaded straight from a list of these.
static_assert(sizeof(Vertex) == 48, "Vertex must be 12 packed floats");
static_assert(offsetof(Vertex, red) == 12, "colour at byte 12");
static_assert(offsetof(Vertex, nx) == 28, "normal at byte 28");
static_assert(offsetof(Vertex, u) == 40, "texture coordinates at byte 40");
