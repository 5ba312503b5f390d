// The glyph shader drawing real quads: a coverage texture and a text colour give the coloured, alpha-masked
// pixel; uploads touch only the sampler array's live element; the per-frame pass re-sends count and colour.

#include "render/ComponentShaderText.h"

#include "render/MatrixStack.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentText.h"
#include "render/Texture.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

class ComponentShaderTextTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
		shader = new ComponentShaderText();
		shader->incrementReferenceCount();
		mesh = DrawSupport::makeQuad(shader, -1, -1, 1, 1, 0, {1, 1, 1, 1});
		options.shader = shader;
	}
	void TearDown() override {
		delete mesh;
		shader->unload();
		shader->decrementAndDelete();
		EngineFixture::TearDown();
	}

	GLuint program() const { return static_cast<GLuint>(shader->programId); }
	GLint location(const char* name) const { return glGetUniformLocation(program(), name); }
	std::array<float, 3> textColorUniform() const {
		std::array<float, 3> c = {-1, -1, -1};
		glGetUniformfv(program(), location("textColor"), c.data());
		return c;
	}
	int intUniform(const char* name) const {
		GLint value = -100;
		glGetUniformiv(program(), location(name), &value);
		return value;
	}

	ComponentShaderText* shader = nullptr; // one count held here
	QuadMesh* mesh = nullptr;              // deleted in TearDown
	MatrixStack stack;
	RenderOptions options;
};

} // namespace

// Coverage 128 of 255 in the red channel becomes the alpha of the text colour; blended over blue.
TEST_F(ComponentShaderTextTest, TextColourMaskedByCoverage) {
	mesh->pushTexture(DrawSupport::makeTexture("glyph.png", {128}));
	shader->textComponent->textColor = glm::vec3(1.0f, 0.5f, 0.25f);
	glClearColor(0, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	mesh->render(&stack, &options);
	glDisable(GL_BLEND);

	const float a = 128.0f / 255.0f;
	std::array<int, 4> pixel = DrawSupport::readPixel(3, 3);
	EXPECT_NEAR(pixel[0], 255 * (1.0f * a), 1.5);
	EXPECT_NEAR(pixel[1], 255 * (0.5f * a), 1.5);
	EXPECT_NEAR(pixel[2], 255 * (0.25f * a + (1 - a)), 1.5);
	EXPECT_EQ(textColorUniform(), (std::array<float, 3>{1.0f, 0.5f, 0.25f}));
	EXPECT_EQ(intUniform("numTextures"), 1);
	EXPECT_EQ(intUniform("textureSampler[0]"), 0);
}

// Only element 0 of the sampler array is live in this program. Binding more textures must not write past
// it into whatever uniform the compiler placed next, nor raise a GL error.
TEST_F(ComponentShaderTextTest, SamplerUploadsStayInsideTheArray) {
	ASSERT_EQ(location("textureSampler[1]"), -1) << "the compiler kept more of the array than expected";
	for(int i = 0; i < 7; ++i) {
		mesh->pushTexture(DrawSupport::makeTexture("g" + std::to_string(i) + ".png", {255}));
	}
	shader->textComponent->textColor = glm::vec3(0.25f, 0.5f, 0.75f);
	while(glGetError() != GL_NO_ERROR) {
	}
	mesh->render(&stack, &options);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	EXPECT_EQ(intUniform("textureSampler[0]"), 0);
	EXPECT_EQ(intUniform("numTextures"), 7);
	EXPECT_EQ(textColorUniform(), (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
	// Every other uniform of the program still holds what the components uploaded.
	GLfloat depth = 1;
	glGetUniformfv(program(), location("depthOffset"), &depth);
	EXPECT_LE(depth, 0.0f);
	GLfloat mvp[16];
	glGetUniformfv(program(), location("MVP"), mvp);
	for(int i = 0; i < 16; ++i) {
		EXPECT_EQ(mvp[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
	}
}

// The per-frame pass (no mesh) sends the last count and the current colour.
TEST_F(ComponentShaderTextTest, PerFramePassResendsCountAndColour) {
	mesh->pushTexture(DrawSupport::makeTexture("glyph.png", {255}));
	mesh->pushTexture(DrawSupport::makeTexture("glyph2.png", {255}));
	mesh->render(&stack, &options);

	glUniform1i(location("numTextures"), 9);
	shader->textComponent->textColor = glm::vec3(0.5f, 0.0f, 1.0f);
	shader->clean(&stack, &options, nullptr);
	EXPECT_EQ(intUniform("numTextures"), 2);
	EXPECT_EQ(textColorUniform(), (std::array<float, 3>{0.5f, 0.0f, 1.0f}));
}
