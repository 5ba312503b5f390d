// The texture component in a real GL context: the alpha-discard line for a table of thresholds (each
// program linked), independence from the process locale, and the texture binding read back after real
// draws: units, sampler elements, numTextures, the mixed pixel, more textures than the sampler array holds.

#include "render/ShaderComponentTexture.h"

#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderVariables.h"
#include "render/Texture.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Numbers with a decimal comma, as some national locales write them.
class CommaPunctuation : public std::numpunct<char> {
protected:
	char do_decimal_point() const override { return ','; }
};

// Installs a global C++ locale for its lifetime.
class GlobalLocale {
public:
	explicit GlobalLocale(const std::locale& locale) : previous(std::locale::global(locale)) {}
	~GlobalLocale() { std::locale::global(previous); }

private:
	std::locale previous;
};

int uniformInt(const Shader& shader, const std::string& name) {
	GLuint program = static_cast<GLuint>(shader.programId);
	GLint value = -100;
	glGetUniformiv(program, glGetUniformLocation(program, name.c_str()), &value);
	return value;
}

void setUniformInt(const Shader& shader, const std::string& name, int value) {
	glUseProgram(static_cast<GLuint>(shader.programId));
	glUniform1i(glGetUniformLocation(static_cast<GLuint>(shader.programId), name.c_str()), value);
}

GLuint textureOnUnit(int unit) {
	glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
	GLint name = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
	return static_cast<GLuint>(name);
}

class ShaderComponentTextureTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
	}

	// [MVP, Texture(threshold)], generated and loaded.
	std::unique_ptr<ComponentShaderBase> makeShader(float threshold) {
		auto shader = std::make_unique<ComponentShaderBase>(false);
		shader->addComponent(new ShaderComponentMVP(shader.get()));
		texture = new ShaderComponentTexture(shader.get(), threshold);
		shader->addComponent(texture);
		shader->compileShader();
		shader->load();
		return shader;
	}

	// A full-window quad carrying the given textures, drawn once with the shader.
	void draw(ComponentShaderBase* shader, QuadMesh* mesh) {
		options.shader = shader;
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		mesh->render(&stack, &options);
	}

	ShaderComponentTexture* texture = nullptr; // owned by the shader
	MatrixStack stack;
	RenderOptions options;
};

} // namespace

// A negative threshold adds nothing; any other adds the discard line with the number in "%g" form.
TEST_F(ShaderComponentTextureTest, AlphaDiscardThresholdText) {
	const std::string noDiscard = makeShader(-1)->fragmentSource;
	struct Case {
		float threshold;
		std::string line;
	};
	const Case cases[] = {
		{-1.0f, ""},
		{-0.5f, ""},
		{0.0f, "if(modFrag.a <= 0){discard;}\n"},
		{0.5f, "if(modFrag.a <= 0.5){discard;}\n"},
		{0.1f, "if(modFrag.a <= 0.1){discard;}\n"},
		{1e-05f, "if(modFrag.a <= 1e-05){discard;}\n"},
		{2.5e-5f, "if(modFrag.a <= 2.5e-05){discard;}\n"},
		{0.0001f, "if(modFrag.a <= 0.0001){discard;}\n"},
		{123456.0f, "if(modFrag.a <= 123456){discard;}\n"},
		{1234567.0f, "if(modFrag.a <= 1.23457e+06){discard;}\n"},
		{1e+06f, "if(modFrag.a <= 1e+06){discard;}\n"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.threshold);
		LogCapture log;
		auto shader = makeShader(c.threshold);
		const std::string body = texture->getFragmentBodyString();
		const std::string bodyWithout = body.substr(0, body.size() - c.line.size());
		EXPECT_EQ(body.substr(bodyWithout.size()), c.line);
		// Apart from its last line the text is that of the shader without discard.
		EXPECT_NE(noDiscard.find(bodyWithout), std::string::npos);
		EXPECT_NE(shader->fragmentSource.find(body + "outColor = vec4(1);\n"), std::string::npos);
		EXPECT_NE(shader->programId, -1);
		EXPECT_TRUE(log.errors().empty()) << log.errors().front();
		shader->unload();
	}
}

// A process locale with a decimal comma does not reach the GLSL text.
TEST_F(ShaderComponentTextureTest, ThresholdTextIgnoresTheLocale) {
	GlobalLocale comma(std::locale(std::locale::classic(), new CommaPunctuation));
	std::ostringstream plain;
	plain << 0.5f;
	ASSERT_EQ(plain.str(), "0,5") << "the comma locale is not in effect";

	LogCapture log;
	auto shader = makeShader(0.5f);
	EXPECT_NE(shader->fragmentSource.find("if(modFrag.a <= 0.5){discard;}\n"), std::string::npos);
	EXPECT_NE(shader->programId, -1);
	EXPECT_TRUE(log.errors().empty());
	shader->unload();
}

// The threshold really drops fragments whose alpha is at or below it.
TEST_F(ShaderComponentTextureTest, DiscardDropsTranslucentFragments) {
	struct Case {
		float threshold;
		std::array<int, 4> pixel;
	};
	// The texel is (255, 255, 255, 102): alpha 0.4. Blending is off, so a drawn pixel is the texel itself.
	const Case cases[] = {{-1.0f, {255, 255, 255, 102}}, {0.25f, {255, 255, 255, 102}}, {0.5f, {0, 0, 0, 255}}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.threshold);
		auto shader = makeShader(c.threshold);
		QuadMesh* mesh = DrawSupport::makeQuad(shader.get(), -1, -1, 1, 1, 0, {1, 1, 1, 1});
		mesh->pushTexture(DrawSupport::makeTexture("a.png", {255, 255, 255, 102}));
		draw(shader.get(), mesh);
		std::array<int, 4> pixel = DrawSupport::readPixel(4, 4);
		EXPECT_EQ(pixel[0], c.pixel[0]);
		EXPECT_EQ(pixel[3] == 255, c.pixel[3] == 255) << pixel[3];
		delete mesh;
		shader->unload();
	}
}

// Two textures go to units 0 and 1, sampler elements 0 and 1 read those units, numTextures is 2, and the
// second texture is mixed half and half into the first. The count goes out again only when it changes.
TEST_F(ShaderComponentTextureTest, TwoTexturesBindToUnitsZeroAndOne) {
	auto shader = makeShader(-1);
	QuadMesh* mesh = DrawSupport::makeQuad(shader.get(), -1, -1, 1, 1, 0, {1, 1, 1, 1});
	Texture* red = DrawSupport::makeTexture("red.png", {255, 0, 0, 255});
	Texture* blue = DrawSupport::makeTexture("blue.png", {0, 0, 255, 255});
	mesh->pushTexture(red);
	mesh->pushTexture(blue);
	// Point both elements at an empty unit first, so only the component's uploads can make the pixel right.
	setUniformInt(*shader, "textureSampler[0]", 7);
	setUniformInt(*shader, "textureSampler[1]", 7);

	draw(shader.get(), mesh);
	EXPECT_EQ(textureOnUnit(0), red->textureId);
	EXPECT_EQ(textureOnUnit(1), blue->textureId);
	EXPECT_EQ(uniformInt(*shader, "textureSampler[0]"), 0);
	EXPECT_EQ(uniformInt(*shader, "textureSampler[1]"), 1);
	EXPECT_EQ(uniformInt(*shader, "numTextures"), 2);
	std::array<int, 4> pixel = DrawSupport::readPixel(4, 4);
	EXPECT_NEAR(pixel[0], 128, 1);
	EXPECT_EQ(pixel[1], 0);
	EXPECT_NEAR(pixel[2], 128, 1);

	// Same count: not sent again. A third texture: sent.
	setUniformInt(*shader, "numTextures", 9);
	draw(shader.get(), mesh);
	EXPECT_EQ(uniformInt(*shader, "numTextures"), 9);
	mesh->pushTexture(DrawSupport::makeTexture("green.png", {0, 255, 0, 255}));
	draw(shader.get(), mesh);
	EXPECT_EQ(uniformInt(*shader, "numTextures"), 3);

	// The per-frame pass has no mesh: the last count is sent again.
	setUniformInt(*shader, "numTextures", 9);
	shader->clean(&stack, &options, nullptr);
	EXPECT_EQ(uniformInt(*shader, "numTextures"), 3);

	delete mesh;
	shader->unload();
}

// Beyond the sampler array's five elements textures are bound but no element past the array is written:
// no GL error, and the uniforms beside the array keep their values.
TEST_F(ShaderComponentTextureTest, MoreTexturesThanSamplerElements) {
	auto shader = makeShader(-1);
	QuadMesh* mesh = DrawSupport::makeQuad(shader.get(), -1, -1, 1, 1, 0, {1, 1, 1, 1});
	std::vector<Texture*> textures;
	for(int i = 0; i < tessary::MAX_TEXTURES + 2; ++i) {
		textures.push_back(DrawSupport::makeTexture("t" + std::to_string(i) + ".png", {255, 255, 255, 255}));
		mesh->pushTexture(textures.back());
	}
	while(glGetError() != GL_NO_ERROR) {
	}
	draw(shader.get(), mesh);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	for(int i = 0; i < tessary::MAX_TEXTURES; ++i) {
		EXPECT_EQ(uniformInt(*shader, "textureSampler[" + std::to_string(i) + "]"), i);
	}
	for(int i = 0; i < static_cast<int>(textures.size()); ++i) {
		EXPECT_EQ(textureOnUnit(i), textures[static_cast<size_t>(i)]->textureId) << "unit " << i;
	}
	EXPECT_EQ(uniformInt(*shader, "numTextures"), tessary::MAX_TEXTURES + 2);
	EXPECT_EQ(DrawSupport::readPixel(4, 4)[0], 255);
	delete mesh;
	shader->unload();
}
