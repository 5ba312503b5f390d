/*
 * Draws meshes or nodes into an 8 x 8 off-screen frame buffer and reads the pixels back as packed
 * RGBA words. SetUp writes the resolution config, starts the engine, then makes the frame buffer.
 * makeShader writes numbered GLSL file pairs and keeps the shaders it loads. draw and render
 * clear, draw, read back and rebind the default frame buffer. TearDown frees the shaders and the
 * frame buffer before the base tear-down.
 */
#include "support/MeshDrawFixture.h"

#include "render/MatrixStack.h"
#include "render/MeshInterface.h"
#include "render/RenderOptions.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"
#include "support/TempDir.h"

#include <GL/glew.h>

namespace {

// Shared by every shader. It applies no matrices, so positions must already lie in clip space (-1
// to 1).
const char* const VERTEX = R"(#version 150
in vec3 aVertexPosition;
in vec4 aVertexColor;
in vec3 aVertexNormals;
in vec2 aVertexUVs;
out vec4 fragColor;
out vec3 fragNormal;
out vec2 fragUV;
void main(){
	fragColor = aVertexColor;
	fragNormal = aVertexNormals;
	fragUV = aVertexUVs;
	gl_Position = vec4(aVertexPosition, 1.0);
})";

} // namespace

void MeshDrawFixture::SetUp() {
	// Written before the base set-up, so the engine it starts finds the 8 x 8 resolution.
	writeConfig(R"({"resolution":{"x":8,"y":8}})");
	EngineFixture::SetUp();
	frameBuffer = new StandardFrameBuffer(false);
}

void MeshDrawFixture::TearDown() {
	for(Shader* shader : shaders) {
		delete shader;
	}
	shaders.clear();
	delete frameBuffer;
	frameBuffer = nullptr;
	EngineFixture::TearDown();
}

Shader* MeshDrawFixture::makeShader(const std::string& outColorExpression) {
	// The per-fixture counter keeps names apart (shader0, shader1, ...), so a second shader never
	// overwrites the first one's files.
	const std::string base = "shader" + std::to_string(shaderCount++);
	TempDir::writeFile(base + ".vert", VERTEX);
	// For the expression vec4(fragUV, 0, 1), main writes outColor = vec4(fragUV, 0, 1);
	TempDir::writeFile(base + ".frag", "#version 150\nin vec4 fragColor;\nin vec3 fragNormal;\nin vec2 fragUV;\n"
		"out vec4 outColor;\nvoid main(){\n\toutColor = " + outColorExpression + ";\n}");
	Shader* shader = new Shader(base, false, false);
	shader->load();
	shaders.push_back(shader);
	return shader;
}

MeshDrawFixture::Image MeshDrawFixture::draw(MeshInterface* mesh, RenderOptions& options, bool configureAttributes) {
	// Attributes are pointed at the shader only when a shader is given and the mesh is loaded;
	// otherwise rendering goes on without that step.
	if(configureAttributes && options.shader != nullptr && mesh->loaded) {
		mesh->configureDefaultVertexAttributes(options.shader);
	}
	return render(mesh, options);
}

MeshDrawFixture::Image MeshDrawFixture::render(NodeRenderable* node, RenderOptions& options) {
	glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->frameBufferId);
	glViewport(0, 0, SIZE, SIZE);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	MatrixStack stack;
	node->render(&stack, &options);

	std::vector<uint8_t> bytes(SIZE * SIZE * 4);
	// Rows are packed tightly, so pixel i starts at byte 4 * i.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	Image image(SIZE * SIZE);
	for(size_t i = 0; i < image.size(); ++i) {
		// Red goes into the top byte: rgba(255, 0, 0, 255) is 0xFF0000FF.
		image[i] = rgba(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]);
	}
	return image;
}

MeshDrawFixture::Image MeshDrawFixture::draw(MeshInterface* mesh, Shader* shader) {
	RenderOptions options;
	options.shader = shader;
	return draw(mesh, options);
}

uint32_t MeshDrawFixture::rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
	return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | uint32_t(a);
}

MeshDrawFixture::Image MeshDrawFixture::black() {
	return Image(SIZE * SIZE, rgba(0, 0, 0));
}

void MeshDrawFixture::fillRect(Image& image, int x0, int y0, int x1, int y1, uint32_t colour) {
	for(int y = y0; y < y1; ++y) {
		for(int x = x0; x < x1; ++x) {
			// There is no bounds check, so callers keep the corners within 0 to SIZE.
			image[static_cast<size_t>(y * SIZE + x)] = colour;
		}
	}
}
