// The transformation component: the model-view-projection product read back from the program after an
// upload, against the product built here with GLM, and a translated quad drawn where the product puts it.

#include "render/ShaderComponentMVP.h"

#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentTexture.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

class ShaderComponentMVPTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution":{"x":8,"y":8}})");
		EngineFixture::SetUp();
	}
};

glm::mat4 readMatrix(GLuint program, const char* name) {
	glm::mat4 m(0.0f);
	glGetUniformfv(program, glGetUniformLocation(program, name), &m[0][0]);
	return m;
}

} // namespace

TEST_F(ShaderComponentMVPTest, UploadsTheProductAndDrawsWhereItPoints) {
	ComponentShaderBase shader(false);
	shader.addComponent(new ShaderComponentMVP(&shader));
	shader.addComponent(new ShaderComponentTexture(&shader, -1));
	shader.compileShader();
	shader.load();

	const glm::mat4 projection = glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, -10.0f, 10.0f);
	const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
	const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0));
	MatrixStack stack;
	stack.setProjectionMatrix(projection);
	stack.setViewMatrix(view);
	stack.applyMatrix(model);
	RenderOptions options;
	options.shader = &shader;

	// The left half of a 4-unit-wide view, moved right by one unit: it covers the middle half of the window.
	QuadMesh* mesh = DrawSupport::makeQuad(&shader, -2, -2, 0, 2, 0, {1, 1, 1, 1});
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	mesh->render(&stack, &options);

	// The generated text reads only MVP; the compiler drops the other three, which then have no location.
	GLuint program = static_cast<GLuint>(shader.programId);
	auto* component = static_cast<ShaderComponentMVP*>(shader.components[0]);
	EXPECT_EQ(component->modelMatLocation, -1);
	EXPECT_EQ(component->viewMatLocation, -1);
	EXPECT_EQ(component->projectionMatLocation, -1);
	EXPECT_EQ(component->mvpLocation, glGetUniformLocation(program, "MVP"));
	const glm::mat4 mvp = readMatrix(program, "MVP");
	const glm::mat4 expected = projection * view * model;
	for(int c = 0; c < 4; ++c) {
		for(int r = 0; r < 4; ++r) {
			EXPECT_FLOAT_EQ(mvp[c][r], expected[c][r]) << c << "," << r;
		}
	}
	// Window columns 0-1 and 6-7 stay clear, 2-5 are covered.
	const int expectedRow[8] = {0, 0, 255, 255, 255, 255, 0, 0};
	for(int x = 0; x < 8; ++x) {
		EXPECT_EQ(DrawSupport::readPixel(x, 4)[0], expectedRow[x]) << "column " << x;
	}
	delete mesh;
	shader.unload();
}
