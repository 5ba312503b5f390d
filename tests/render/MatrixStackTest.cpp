// The frame's matrix state: the model-view-projection product, its caches and the model matrix stack.

#include "render/MatrixStack.h"
#include "render/RenderOptions.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Gives the largest absolute difference between matching entries, so a test can show that two
// products really differ before it relies on their order.
float largestDifference(const glm::mat4& a, const glm::mat4& b) {
	float largest = 0.0f;
	for(int col = 0; col < 4; ++col) {
		for(int row = 0; row < 4; ++row) {
			largest = std::max(largest, std::abs(a[col][row] - b[col][row]));
		}
	}
	return largest;
}

// Checks all sixteen entries to within 1e-5 and names the failing column and row; glm indexes a
// matrix as [column][row].
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected) {
	for(int col = 0; col < 4; ++col) {
		for(int row = 0; row < 4; ++row) {
			EXPECT_NEAR(actual[col][row], expected[col][row], 1e-5f) << "column " << col << ", row " << row;
		}
	}
}

// Camera and model matrices chosen so that no two of them commute.
struct Scene {
	glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
	glm::mat4 view = glm::lookAt(glm::vec3(3, 4, 10), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
	// glm::rotate right-multiplies, so this is translate times rotate; its rotation and the
	// child's uneven scale keep the two from commuting.
	glm::mat4 parent = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, -2)), glm::radians(30.0f),
		glm::vec3(0, 1, 0));
	glm::mat4 child = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0)), glm::vec3(2, 1, 0.5f));
};

// gtest builds a new fixture for each test, so every test starts from a default MatrixStack.
class MatrixStackTest : public ::testing::Test {
protected:
	Scene s;
	MatrixStack stack;
};

} // namespace

TEST_F(MatrixStackTest, FreshStackGivesIdentity) {
	expectMatrixNear(stack.getMVP(), glm::mat4(1.0f));
	EXPECT_TRUE(stack.matrixStack.empty());
}

TEST_F(MatrixStackTest, MvpIsProjectionTimesViewTimesAccumulatedModel) {
	// The fixture's matrices really do not commute, so a wrong order cannot pass.
	ASSERT_GT(largestDifference(s.projection * s.view, s.view * s.projection), 1e-3f);
	ASSERT_GT(largestDifference(s.parent * s.child, s.child * s.parent), 1e-3f);

	stack.setProjectionMatrix(s.projection);
	stack.setViewMatrix(s.view);
	stack.applyMatrix(s.parent);
	stack.applyMatrix(s.child);
	// applyMatrix right-multiplies the current model matrix, so applying parent and then child
	// gives parent * child.
	expectMatrixNear(stack.currentModelMatrix, s.parent * s.child);
	expectMatrixNear(stack.getMVP(), s.projection * s.view * s.parent * s.child);
	// getMVP recomputes whatever is dirty and then clears both flags.
	EXPECT_FALSE(stack.mvpDirty);
	EXPECT_FALSE(stack.vpDirty);
}

TEST_F(MatrixStackTest, PushApplyPopRestoresTheModelMatrix) {
	stack.applyMatrix(s.parent);
	stack.pushMatrix();
	stack.applyMatrix(s.child);
	stack.pushMatrix();
	stack.applyMatrix(s.child);
	// Computing the MVP here clears mvpDirty, so the check after the pop shows that the pop set it
	// again.
	stack.getMVP();

	stack.popMatrix();
	EXPECT_TRUE(stack.mvpDirty);
	expectMatrixNear(stack.currentModelMatrix, s.parent * s.child);
	stack.popMatrix();
	expectMatrixNear(stack.currentModelMatrix, s.parent);
	// Projection and view were never set, and the result equals the model matrix alone.
	expectMatrixNear(stack.getMVP(), s.parent);
	EXPECT_TRUE(stack.matrixStack.empty());

	stack.resetCurrentMatrix();
	EXPECT_TRUE(stack.mvpDirty);
	expectMatrixNear(stack.getMVP(), glm::mat4(1.0f));
}

TEST_F(MatrixStackTest, ModelChangeAloneKeepsTheCachedViewProjection) {
	stack.setProjectionMatrix(s.projection);
	stack.setViewMatrix(s.view);
	stack.getMVP();

	// Change the projection behind the setters' back: only a recomputed vp would see it.
	stack.projectionMatrix = glm::mat4(1.0f);
	// Only mvpDirty is set by a model change, so getMVP reuses the cached view-projection and
	// never sees the identity written above.
	stack.applyMatrix(s.child);
	EXPECT_TRUE(stack.mvpDirty);
	EXPECT_FALSE(stack.vpDirty);
	expectMatrixNear(stack.getMVP(), s.projection * s.view * s.child);
}

TEST_F(MatrixStackTest, SettingTheSameCameraMatrixAgainStillMarksBothCaches) {
	for(bool projection : {true, false}) {
		SCOPED_TRACE(projection ? "projection" : "view");
		stack.setProjectionMatrix(s.projection);
		stack.setViewMatrix(s.view);
		stack.getMVP();
		ASSERT_FALSE(stack.mvpDirty);
		ASSERT_FALSE(stack.vpDirty);
		if(projection) {
			// The setters mark both caches dirty without comparing the new value with the old one.
			stack.setProjectionMatrix(s.projection);
		} else {
			stack.setViewMatrix(s.view);
		}
		EXPECT_TRUE(stack.mvpDirty);
		EXPECT_TRUE(stack.vpDirty);
	}
}

TEST_F(MatrixStackTest, PopOnEmptyStackAborts) {
	// The threadsafe style starts the test binary afresh in the child process rather than forking
	// its current state.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Popping an empty stack must end the process with a message containing "empty".
	EXPECT_DEATH(stack.popMatrix(), "empty");
}

TEST(RenderOptions, FreshDefaults) {
	// A default-constructed options object holds null pointers, zero GL names, alpha and depth on,
	// and an opaque black clear colour.
	VavRenderOptions options;
	EXPECT_EQ(options.shader, nullptr);
	EXPECT_EQ(options.overrideShader, nullptr);
	EXPECT_EQ(options.lights, nullptr);
	EXPECT_EQ(options.lastVao, 0u);
	EXPECT_EQ(options.lastProgram, 0u);
	EXPECT_TRUE(options.alphaEnabled);
	EXPECT_TRUE(options.depthEnabled);
	const float opaqueBlack[4] = {0, 0, 0, 1};
	for(int i = 0; i < 4; ++i) {
		EXPECT_EQ(options.clearColor[i], opaqueBlack[i]) << "component " << i;
	}
	EXPECT_EQ(options.userData, nullptr);
	EXPECT_FALSE(options.keySequenceFlag);
}
