// Tint and alpha drawn for real: the UI background combination over a coloured quad, blended over the
// clear colour, read back pixel by pixel; owners' changes between draws reach the program.

#include "render/ShaderComponentTint.h"

#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentAlpha.h"
#include "render/ShaderComponentDepthOffset.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

class ShaderComponentTintTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
	}
};

} // namespace

// Vertex colour (0.2, 0.3, 0.1) plus the tint, alpha scaled, blended over the clear colour.
TEST_F(ShaderComponentTintTest, TintAndAlphaGiveExpectedPixels) {
	ComponentShaderBase shader(false);
	shader.addComponent(new ShaderComponentMVP(&shader));
	shader.addComponent(new ShaderComponentTexture(&shader, -1));
	auto* tint = new ShaderComponentTint(&shader, 0, 0, 0);
	auto* alpha = new ShaderComponentAlpha(&shader, 1);
	shader.addComponent(tint);
	shader.addComponent(alpha);
	shader.addComponent(new ShaderComponentDepthOffset(&shader));
	shader.compileShader();
	shader.load();
	QuadMesh* mesh = DrawSupport::makeQuad(&shader, -1, -1, 1, 1, 0, {0.2f, 0.3f, 0.1f, 1.0f});
	MatrixStack stack;
	RenderOptions options;
	options.shader = &shader;

	struct Case {
		float tint[3];
		float alpha;
		float clear; // grey level of the background
		float expected[3];
	};
	const Case cases[] = {
		{{0.4f, 0.1f, 0.5f}, 1.0f, 0.0f, {0.6f, 0.4f, 0.6f}},
		{{0.4f, 0.1f, 0.5f}, 0.5f, 1.0f, {0.8f, 0.7f, 0.8f}},
		{{0.0f, 0.0f, 0.0f}, 0.25f, 0.0f, {0.05f, 0.075f, 0.025f}},
		{{0.9f, 0.9f, 0.0f}, 1.0f, 0.0f, {1.0f, 1.0f, 0.1f}}, // the sum saturates
	};
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	for(const Case& c : cases) {
		SCOPED_TRACE(c.alpha);
		tint->red = c.tint[0];
		tint->green = c.tint[1];
		tint->blue = c.tint[2];
		alpha->alpha = c.alpha;
		glClearColor(c.clear, c.clear, c.clear, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		mesh->render(&stack, &options);
		std::array<int, 4> pixel = DrawSupport::readPixel(5, 2);
		for(int i = 0; i < 3; ++i) {
			EXPECT_NEAR(pixel[i], 255 * c.expected[i], 1.5) << "channel " << i;
		}
	}
	glDisable(GL_BLEND);
	delete mesh;
	shader.unload();
}
