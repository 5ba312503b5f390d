// The depth offset shared by every instance: the uploaded sequence within a step and across steps and
// shaders, and its purpose drawn for real: of two coplanar quads the later one wins the depth test.

#include "render/ShaderComponentDepthOffset.h"

#include "core/Step.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ShaderComponentDepthOffsetTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
		// Start a step the offsets have not seen yet.
		tessary::step.cycles = ShaderComponentDepthOffset::lastStepCycle + 1;
	}

	// [MVP, Texture, DepthOffset] (or without the offset), loaded: the texture component makes every clean
	// upload every component, as in the engine's shaders.
	static std::unique_ptr<ComponentShaderBase> makeShader(bool withOffset) {
		auto shader = std::make_unique<ComponentShaderBase>(false);
		shader->addComponent(new ShaderComponentMVP(shader.get()));
		shader->addComponent(new ShaderComponentTexture(shader.get(), -1));
		if(withOffset) {
			shader->addComponent(new ShaderComponentDepthOffset(shader.get()));
		}
		shader->compileShader();
		shader->load();
		return shader;
	}

	float cleanAndReadOffset(ComponentShaderBase* shader) {
		GLuint program = static_cast<GLuint>(shader->programId);
		glUseProgram(program);
		shader->clean(&stack, &options, nullptr);
		float value = 100;
		glGetUniformfv(program, glGetUniformLocation(program, "depthOffset"), &value);
		return value;
	}

	MatrixStack stack;
	RenderOptions options;
};

} // namespace

// 0, -0.00001, -0.00002 across two shaders within a step; 0 again at the next step.
TEST_F(ShaderComponentDepthOffsetTest, OffsetsFormOneSequencePerStep) {
	auto first = makeShader(true);
	auto second = makeShader(true);
	// The first clean after loading uploads twice (the whole dirty list, then the component's own clean);
	// from then on each clean uploads once.
	cleanAndReadOffset(first.get());
	cleanAndReadOffset(second.get());
	tessary::step.cycles++;
	EXPECT_FLOAT_EQ(cleanAndReadOffset(first.get()), 0.0f);
	EXPECT_FLOAT_EQ(cleanAndReadOffset(second.get()), -0.00001f);
	EXPECT_FLOAT_EQ(cleanAndReadOffset(first.get()), -0.00002f);
	tessary::step.cycles++;
	EXPECT_FLOAT_EQ(cleanAndReadOffset(second.get()), 0.0f);
	EXPECT_FLOAT_EQ(cleanAndReadOffset(first.get()), -0.00001f);
	first->unload();
	second->unload();
}

// Red then green at the same depth under GL_LESS: with the offset green wins; without it red stays.
TEST_F(ShaderComponentDepthOffsetTest, LaterCoplanarQuadWins) {
	struct Case {
		bool withOffset;
		int red;
		int green;
	};
	const Case cases[] = {{true, 0, 255}, {false, 255, 0}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.withOffset);
		auto shader = makeShader(c.withOffset);
		QuadMesh* red = DrawSupport::makeQuad(shader.get(), -1, -1, 1, 1, 0.25f, {1, 0, 0, 1});
		QuadMesh* green = DrawSupport::makeQuad(shader.get(), -1, -1, 1, 1, 0.25f, {0, 1, 0, 1});
		options.shader = shader.get();
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(GL_LESS);
		glClearColor(0, 0, 0, 1);
		glClearDepth(1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		red->render(&stack, &options);
		green->render(&stack, &options);
		glDisable(GL_DEPTH_TEST);
		std::array<int, 4> pixel = DrawSupport::readPixel(4, 4);
		EXPECT_EQ(pixel[0], c.red);
		EXPECT_EQ(pixel[1], c.green);
		delete red;
		delete green;
		shader->unload();
	}
}
