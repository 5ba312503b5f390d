// The render surface drawing textures over a real 8 x 8 window, read back from the window's back buffer:
// orientation, drawing to the window whatever frame buffer is bound, the blend and depth state around a
// draw, mipmaps for the default filter, reloading after an unload, the shader's count, and a surface
// without a shader.

#include "render/RenderSurface.h"

#include "core/Tessary.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int SIZE = 8; // window width and height, pixels

using Colour = std::vector<uint8_t>; // RGBA bytes

const Colour RED = {255, 0, 0, 255};
const Colour GREEN = {0, 255, 0, 255};
const Colour BLUE = {0, 0, 255, 255};
const Colour WHITE = {255, 255, 255, 255};

class RenderSurfaceTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
		int width = 0;
		int height = 0;
		glfwGetFramebufferSize(tessary::window, &width, &height);
		ASSERT_GE(width, SIZE);
		ASSERT_GE(height, SIZE);
		glViewport(0, 0, SIZE, SIZE);
	}

	void TearDown() override {
		for(GLuint texture : textures) {
			glDeleteTextures(1, &texture);
		}
		EngineFixture::TearDown();
	}

	// A loaded file shader that samples unit 0 at the vertex UVs and places vertices straight in clip space.
	// Not auto-released: the test deletes it.
	static Shader* makeShader() {
		TempDir::writeFile("surface.vert", "#version 150\nin vec3 aVertexPosition;\nin vec2 aVertexUVs;\n"
			"out vec2 uv;\nvoid main(){\n\tuv = aVertexUVs;\n\tgl_Position = vec4(aVertexPosition, 1.0);\n}");
		TempDir::writeFile("surface.frag", "#version 150\nuniform sampler2D image;\nin vec2 uv;\n"
			"out vec4 outColor;\nvoid main(){\n\toutColor = texture(image, uv);\n}");
		auto* shader = new Shader("surface", false, false);
		shader->load();
		return shader;
	}

	// A texture with level 0 only, rows given bottom row first (GL's order); deleted at tear-down.
	GLuint makeTexture(int width, int height, const std::vector<Colour>& texels) {
		std::vector<uint8_t> bytes;
		for(const Colour& texel : texels) {
			bytes.insert(bytes.end(), texel.begin(), texel.end());
		}
		GLuint texture = 0;
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
		glBindTexture(GL_TEXTURE_2D, 0);
		textures.push_back(texture);
		return texture;
	}

	// The window's back buffer under the viewport, bottom row first.
	static std::vector<Colour> readWindow() {
		GLint bound = 0;
		glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glReadBuffer(GL_BACK);
		std::vector<uint8_t> bytes(SIZE * SIZE * 4);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
		glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
		std::vector<Colour> pixels;
		for(size_t i = 0; i < bytes.size(); i += 4) {
			pixels.push_back(Colour(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i) + 4));
		}
		return pixels;
	}

	static void clearWindow(float r, float g, float b) {
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glClearColor(r, g, b, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	}

	static std::vector<Colour> filled(const Colour& colour) { return std::vector<Colour>(SIZE * SIZE, colour); }

	std::vector<GLuint> textures;
};

} // namespace

// A 2 x 2 texture with one colour per quadrant, drawn without filtering, fills the matching quarters of the
// viewport: its first (bottom) row along the bottom, its first texel at the bottom left.
TEST_F(RenderSurfaceTest, QuadrantsLandTheRightWayUp) {
	Shader* shader = makeShader();
	const GLuint texture = makeTexture(2, 2, {RED, GREEN, BLUE, WHITE});
	auto* surface = new RenderSurface(shader);
	surface->magFilter = GL_NEAREST;
	surface->minFilter = GL_NEAREST;
	clearWindow(0, 0, 0);

	surface->render(texture);

	std::vector<Colour> expected;
	for(int y = 0; y < SIZE; ++y) {
		for(int x = 0; x < SIZE; ++x) {
			const bool right = x >= SIZE / 2;
			const bool top = y >= SIZE / 2;
			expected.push_back(top ? (right ? WHITE : BLUE) : (right ? GREEN : RED));
		}
	}
	EXPECT_EQ(readWindow(), expected);
	delete surface;
	delete shader;
}

// With an off-screen frame buffer bound, the surface still draws to the window and leaves the frame buffer
// alone; frame buffer 0 stays bound.
TEST_F(RenderSurfaceTest, DrawsToTheWindowWhileAFrameBufferIsBound) {
	Shader* shader = makeShader();
	const GLuint texture = makeTexture(1, 1, {GREEN});
	auto* surface = new RenderSurface(shader);
	StandardFrameBuffer frameBuffer(false);
	clearWindow(0, 0, 0);
	glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer.frameBufferId);
	glClearColor(1, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);

	surface->render(texture);

	GLint bound = -1;
	glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
	EXPECT_EQ(bound, 0);
	EXPECT_EQ(readWindow(), filled(GREEN));
	uint8_t* offScreen = frameBuffer.getPixelData(0);
	EXPECT_EQ(Colour(offScreen, offScreen + 4), (Colour{255, 0, 255, 255}));
	free(offScreen);
	frameBuffer.unload();
	delete surface;
	delete shader;
}

// Whatever the state before, the draw itself is neither blended nor depth-tested (a blend that keeps the
// destination and a depth test that rejects everything would both leave the clear colour); afterwards
// blending is on and depth testing as before.
TEST_F(RenderSurfaceTest, BlendAndDepthStateAroundADraw) {
	Shader* shader = makeShader();
	const GLuint texture = makeTexture(1, 1, {GREEN});
	auto* surface = new RenderSurface(shader);
	glBlendFunc(GL_ZERO, GL_ONE);
	glDepthFunc(GL_LESS);
	glClearDepth(0.0);

	for(bool blend : {false, true}) {
		for(bool depth : {false, true}) {
			SCOPED_TRACE(std::string(blend ? "blend" : "no blend") + (depth ? ", depth" : ", no depth"));
			clearWindow(0, 0, 0);
			blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
			depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);

			surface->render(texture);

			EXPECT_EQ(readWindow(), filled(GREEN));
			EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
			EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), depth ? GL_TRUE : GL_FALSE);
		}
	}
	delete surface;
	delete shader;
}

// With the default mipmap minification filter the surface builds the texture's mipmaps; a texture with only
// level 0 would otherwise be incomplete and sample as black.
TEST_F(RenderSurfaceTest, DefaultFilterBuildsMipmaps) {
	Shader* shader = makeShader();
	const GLuint texture = makeTexture(4, 4, std::vector<Colour>(16, BLUE));
	auto* surface = new RenderSurface(shader);
	ASSERT_EQ(surface->minFilter, GL_LINEAR_MIPMAP_LINEAR);
	clearWindow(0, 0, 0);

	surface->render(texture);

	EXPECT_EQ(readWindow(), filled(BLUE));
	GLint levelOneWidth = 0;
	glBindTexture(GL_TEXTURE_2D, texture);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
	EXPECT_EQ(levelOneWidth, 2);
	delete surface;
	delete shader;
}

// Unloading frees the quad's GL objects and the shader's program; the next draw rebuilds both and points
// the new vertex array at the shader again.
TEST_F(RenderSurfaceTest, DrawsAgainAfterAnUnload) {
	Shader* shader = makeShader();
	const GLuint texture = makeTexture(1, 1, {RED});
	auto* surface = new RenderSurface(shader);

	surface->unload();
	EXPECT_FALSE(surface->loaded);
	EXPECT_EQ(surface->vaoId, 0u);
	EXPECT_EQ(surface->vboId, 0u);
	EXPECT_EQ(surface->iboId, 0u);
	EXPECT_EQ(shader->programId, -1);

	clearWindow(0, 0, 0);
	surface->render(texture);
	EXPECT_TRUE(surface->loaded);
	EXPECT_NE(shader->programId, -1);
	EXPECT_EQ(readWindow(), filled(RED));
	delete surface;
	delete shader;
}

// The surface holds one count on its shader and gives it back when destroyed, unloading the shader with
// its own GL objects.
TEST_F(RenderSurfaceTest, ShaderCountedOnceAndUnloadedWithTheSurface) {
	Shader* shader = makeShader();
	auto* surface = new RenderSurface(shader);
	EXPECT_EQ(surface->shader, shader);
	EXPECT_EQ(shader->referenceCount, 1);
	delete surface;
	EXPECT_EQ(shader->referenceCount, 0);
	EXPECT_FALSE(shader->loaded);
	EXPECT_EQ(shader->programId, -1);
	delete shader;
}

// A surface without a shader reports it and draws nothing.
TEST_F(RenderSurfaceTest, WithoutAShaderLogsAndDrawsNothing) {
	const GLuint texture = makeTexture(1, 1, {RED});
	LogCapture log;
	auto* surface = new RenderSurface(nullptr);
	clearWindow(0, 0, 1);

	surface->render(texture);

	EXPECT_EQ(log.errors(), std::vector<std::string>{"RenderSurface has no shader"});
	EXPECT_TRUE(log.warnings().empty());
	EXPECT_EQ(readWindow(), filled(BLUE));
	delete surface;
}

// A shader whose program failed to link cannot draw either: reported, and the window is left as it was
// rather than drawn with whatever program happened to be current.
TEST_F(RenderSurfaceTest, ShaderWithoutAProgramLogsAndDrawsNothing) {
	Shader* working = makeShader();
	TempDir::writeFile("broken.vert", "#version 150\nvoid main(){ gl_Position = vec4(0.0); }");
	TempDir::writeFile("broken.frag", "not GLSL");
	auto* broken = new Shader("broken", false, false);
	const GLuint texture = makeTexture(1, 1, {RED});
	LogCapture log;
	auto* surface = new RenderSurface(broken);
	ASSERT_EQ(broken->programId, -1);
	glUseProgram(static_cast<GLuint>(working->programId));
	clearWindow(0, 0, 1);
	log.messages.clear();

	surface->render(texture);

	EXPECT_EQ(log.errors(), std::vector<std::string>{"RenderSurface shader has no program"});
	EXPECT_EQ(readWindow(), filled(BLUE));
	delete surface;
	delete broken;
	delete working;
}
