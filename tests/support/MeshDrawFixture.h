#pragma once

// An engine with an 8 x 8 window and an off-screen frame buffer of that size, for drawing meshes in a real
// GL context and reading the pixels back. Shaders are small GLSL files written into the test's folder.

#include "support/EngineFixture.h"

#include <cstdint>
#include <string>
#include <vector>

class MeshInterface;
class NodeRenderable;
class RenderOptions;
class Shader;
class StandardFrameBuffer;

class MeshDrawFixture : public EngineFixture {
public:
	static uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

protected:
	static constexpr int SIZE = 8; // frame buffer width and height, pixels

	// RGBA packed as 0xRRGGBBAA, bottom row first (GL's read-back order): pixel (x, y) at y * SIZE + x.
	using Image = std::vector<uint32_t>;

	void SetUp() override;
	void TearDown() override;

	// A loaded file shader whose vertex stage passes position (straight to clip space), colour, normal and UV
	// through as fragColor (vec4), fragNormal (vec3) and fragUV (vec2); the fragment stage writes
	// outColor = the given expression. Owned by the fixture, deleted at tear-down.
	Shader* makeShader(const std::string& outColorExpression);

	// Clears the frame buffer to opaque black, points the mesh's attributes at the options' shader (when asked
	// and one is set), renders the mesh with them and reads every pixel back.
	Image draw(MeshInterface* mesh, RenderOptions& options, bool configureAttributes = true);
	Image draw(MeshInterface* mesh, Shader* shader);
	// Clears the frame buffer to opaque black, renders the node with a fresh matrix stack and the options and
	// reads every pixel back.
	Image render(NodeRenderable* node, RenderOptions& options);

	// An all-opaque-black image.
	static Image black();
	// Sets the pixels x0 <= x < x1, y0 <= y < y1 (y counted from the bottom) to colour.
	static void fillRect(Image& image, int x0, int y0, int x1, int y1, uint32_t colour);

	StandardFrameBuffer* frameBuffer = nullptr; // deleted at tear-down
	std::vector<Shader*> shaders;               // made by makeShader, deleted at tear-down

private:
	int shaderCount = 0;
};
