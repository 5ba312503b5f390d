// The scene: its default camera, the screenshot on F12, the GL state its render leaves, the tree drawn
// under the active camera, and the default camera's lifetime. Runs in a real window and GL context.

#include "core/Scene.h"

#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Transform.h"
#include "render/Light.h"
#include "render/MatrixStack.h"
#include "render/MousePerspectiveCamera.h"
#include "render/RenderOptions.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScreenshotFiles.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected) {
	for(int col = 0; col < 4; ++col) {
		for(int row = 0; row < 4; ++row) {
			EXPECT_NEAR(actual[col][row], expected[col][row], 1e-5f) << "column " << col << ", row " << row;
		}
	}
}

size_t savedScreenshots(const LogCapture& log) {
	size_t count = 0;
	for(const std::string& text : log.infos()) {
		if(text.rfind("Screenshot \"", 0) == 0 && text.size() > 6 && text.compare(text.size() - 6, 6, " saved") == 0) {
			++count;
		}
	}
	return count;
}

// The GL switches and blend settings a scene render may touch.
struct GlState {
	bool scissor;
	bool depth;
	bool alphaTest;
	bool blend;
	GLint blendSrc;
	GLint blendDst;
	GLint blendEquation;
};

GlState readGlState() {
	GlState s{};
	s.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
	s.depth = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
	s.alphaTest = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
	s.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
	glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
	glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
	glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.blendEquation);
	return s;
}

void setSwitch(GLenum capability, bool on) {
	if(on) {
		glEnable(capability);
	} else {
		glDisable(capability);
	}
}

// Every switch on or off, with blend settings that differ from the ones a scene sets.
void setEarlierState(bool on) {
	setSwitch(GL_SCISSOR_TEST, on);
	setSwitch(GL_DEPTH_TEST, on);
	setSwitch(GL_ALPHA_TEST, on);
	setSwitch(GL_BLEND, on);
	glBlendFunc(GL_ONE, GL_ZERO);
	glBlendEquation(GL_FUNC_SUBTRACT);
}

// Records what the matrix stack holds when the tree reaches it.
class RenderProbe : public Entity {
public:
	int renders = 0;
	glm::mat4 mvp{0.0f};

	void render(MatrixStack* matrixStack, RenderOptions*) override {
		++renders;
		mvp = matrixStack->getMVP();
	}
};

// Counts its deletions, to see when the node that owns it goes.
class DeletionProbe : public NodeChild {
public:
	static int deletions;
	~DeletionProbe() override { ++deletions; }
};
int DeletionProbe::deletions = 0;

class SceneTest : public EngineFixture {
protected:
	void SetUp() override {
		EngineFixture::SetUp();
		// Input singletons and the loop's globals outlive the test; start from no keys, a fresh loop (time
		// correction 1) and a cursor at rest.
		savedCorrection = tessary::deltaTimeCorrection;
		resetLoop();
		Mouse* mouse = Mouse::getInstance();
		mouse->rawX = mouse->rawY = mouse->x = mouse->y = 0;

		scene = new Scene(nullptr);
		game = std::make_unique<Game>(scene, true, "test");
		scene->game = game.get();
	}
	void TearDown() override {
		game.reset();
		Keyboard* keyboard = Keyboard::getInstance();
		keyboard->pressedKeys.clear();
		keyboard->justPressedKeys.clear();
		keyboard->justReleasedKeys.clear();
		tessary::deltaTimeCorrection = savedCorrection;
		EngineFixture::TearDown();
	}

	Scene* scene = nullptr; // owned by game
	std::unique_ptr<Game> game;
	double savedCorrection = 1;
};

} // namespace

TEST_F(SceneTest, HasOneDefaultCameraUnderAWrappingTransform) {
	ASSERT_NE(scene->activeCamera, nullptr);
	EXPECT_NE(dynamic_cast<MousePerspectiveCamera*>(scene->activeCamera), nullptr);
	ASSERT_EQ(scene->cameras.size(), 1u);
	EXPECT_EQ(scene->cameras[0], scene->activeCamera);
	EXPECT_EQ(scene->game, game.get());
	EXPECT_EQ(scene->keyboard, Keyboard::getInstance());
	EXPECT_EQ(scene->mouse, Mouse::getInstance());
	EXPECT_TRUE(scene->lights.empty());

	// Root transform -> one wrapping transform -> the camera, and nothing else.
	ASSERT_EQ(scene->childTransform->children.size(), 1u);
	Transform* wrapper = dynamic_cast<Transform*>(scene->childTransform->children[0]);
	ASSERT_NE(wrapper, nullptr);
	ASSERT_EQ(wrapper->children.size(), 1u);
	EXPECT_EQ(wrapper->children[0], static_cast<NodeChild*>(scene->activeCamera));
	ASSERT_EQ(scene->activeCamera->parents.size(), 1u);
	EXPECT_EQ(scene->activeCamera->parents[0], wrapper);
}

TEST_F(SceneTest, F12TakesOneScreenshotWhenItGoesDown) {
	LogCapture log;
	Keyboard* keyboard = Keyboard::getInstance();
	game->printFpsEnabled = false;
	// One step of the game loop, in which the scene updates and the shot is saved with the step's frame.
	const auto step = [&]() { runLoopStep(*game, 0.05); };

	// Nothing pressed, or another key: no screenshot.
	keyboard->keyDownListener(GLFW_KEY_F11);
	step();
	EXPECT_EQ(savedScreenshots(log), 0u);
	EXPECT_TRUE(ScreenshotFiles::list().empty());

	// Just pressed: one, written as a file of the window's size.
	keyboard->keyDownListener(GLFW_KEY_F12);
	step();
	EXPECT_EQ(savedScreenshots(log), 1u);
	std::vector<std::filesystem::path> files = ScreenshotFiles::list();
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].extension(), ".tga");
	EXPECT_EQ(std::filesystem::file_size(files[0]), 18u + 1728u * 972u * 4u);

	// Held over the following steps: no more.
	for(int i = 0; i < 3; ++i) {
		step();
	}
	EXPECT_EQ(savedScreenshots(log), 1u);

	// Released and pressed again: another.
	keyboard->keyUpListener(GLFW_KEY_F12);
	step();
	keyboard->keyDownListener(GLFW_KEY_F12);
	step();
	EXPECT_EQ(savedScreenshots(log), 2u);

	// A quick tap, down and up again before the next step: another.
	keyboard->keyUpListener(GLFW_KEY_F12);
	step();
	keyboard->keyDownListener(GLFW_KEY_F12);
	keyboard->keyUpListener(GLFW_KEY_F12);
	step();
	EXPECT_EQ(savedScreenshots(log), 3u);
	EXPECT_EQ(ScreenshotFiles::list().size(), 3u); // each in its own file, however close together
	EXPECT_TRUE(log.errors().empty());
}

TEST_F(SceneTest, RenderLeavesTheSharedGlState) {
	struct Case {
		bool alphaEnabled;
		bool depthEnabled;
		bool earlierOn; // every switch on (or off) before the render
	};
	const Case cases[] = {
	    {true, true, false},  {true, false, false},  {false, true, false},  {false, false, false},
	    {true, true, true},   {true, false, true},   {false, true, true},   {false, false, true},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "alpha " << c.alphaEnabled << ", depth " << c.depthEnabled
		                                << ", switches before " << c.earlierOn);
		setEarlierState(c.earlierOn);
		MatrixStack stack;
		RenderOptions options;
		options.alphaEnabled = c.alphaEnabled;
		options.depthEnabled = c.depthEnabled;
		scene->render(&stack, &options);

		GlState s = readGlState();
		EXPECT_TRUE(s.scissor);
		EXPECT_EQ(s.depth, c.depthEnabled);
		EXPECT_EQ(s.alphaTest, c.alphaEnabled);
		if(c.alphaEnabled) {
			EXPECT_TRUE(s.blend);
			EXPECT_EQ(s.blendSrc, GL_SRC_ALPHA);
			EXPECT_EQ(s.blendDst, GL_ONE_MINUS_SRC_ALPHA);
			EXPECT_EQ(s.blendEquation, GL_FUNC_ADD);
		} else {
			// Alpha off leaves blending as it was, settings included.
			EXPECT_EQ(s.blend, c.earlierOn);
			EXPECT_EQ(s.blendSrc, GL_ONE);
			EXPECT_EQ(s.blendDst, GL_ZERO);
			EXPECT_EQ(s.blendEquation, GL_FUNC_SUBTRACT);
		}
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}
}

TEST_F(SceneTest, InvisibleSceneChangesNoGlStateAndRendersNothing) {
	RenderProbe* probe = new RenderProbe(); // owned by the scene's tree
	scene->childTransform->addChild(probe, false);
	scene->setVisible(false);
	for(bool earlierOn : {false, true}) {
		SCOPED_TRACE(testing::Message() << "switches before " << earlierOn);
		setEarlierState(earlierOn);
		GlState before = readGlState();
		MatrixStack stack;
		RenderOptions options;
		options.alphaEnabled = !earlierOn;
		options.depthEnabled = !earlierOn;
		scene->render(&stack, &options);

		GlState after = readGlState();
		EXPECT_EQ(after.scissor, before.scissor);
		EXPECT_EQ(after.depth, before.depth);
		EXPECT_EQ(after.alphaTest, before.alphaTest);
		EXPECT_EQ(after.blend, before.blend);
		EXPECT_EQ(after.blendSrc, before.blendSrc);
		EXPECT_EQ(after.blendDst, before.blendDst);
		EXPECT_EQ(after.blendEquation, before.blendEquation);
		EXPECT_EQ(options.lights, nullptr);
		expectMatrixNear(stack.projectionMatrix, glm::mat4(1.0f));
	}
	EXPECT_EQ(probe->renders, 0);
}

TEST_F(SceneTest, RendersItsTreeUnderTheActiveCamera) {
	RenderProbe* probe = new RenderProbe(); // owned by the scene's tree
	scene->childTransform->addChild(probe, false);
	Light light;
	light.lightDirty = true;
	scene->lights.push_back(&light);

	// One update turns the default camera to look along +x from the origin.
	scene->update(&tessary::step);
	MatrixStack stack;
	stack.currentModelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(7, 8, 9));
	RenderOptions options;
	scene->render(&stack, &options);

	glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1728.0f / 972.0f, 1.0f, 100.0f);
	glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
	EXPECT_EQ(probe->renders, 1);
	// The model matrix was reset to the identity for the tree.
	expectMatrixNear(probe->mvp, projection * view);
	// Afterwards: the saved model matrix is back, the camera stays loaded, the lights are handed on and clean.
	EXPECT_TRUE(stack.matrixStack.empty());
	expectMatrixNear(stack.currentModelMatrix, glm::translate(glm::mat4(1.0f), glm::vec3(7, 8, 9)));
	expectMatrixNear(stack.projectionMatrix, projection);
	expectMatrixNear(stack.viewMatrix, view);
	EXPECT_EQ(options.lights, &scene->lights);
	EXPECT_FALSE(light.lightDirty);
	scene->lights.clear();
}

TEST_F(SceneTest, DeletingASceneDeletesItsDefaultCameraOnce) {
	// A node hung under the default camera goes exactly when the camera does.
	DeletionProbe::deletions = 0;
	scene->activeCamera->childTransform->addChild(new DeletionProbe(), false);
	game.reset();
	EXPECT_EQ(DeletionProbe::deletions, 1);

	// The same for a scene deleted on its own, without a game.
	DeletionProbe::deletions = 0;
	Scene* alone = new Scene(nullptr);
	alone->activeCamera->childTransform->addChild(new DeletionProbe(), false);
	delete alone;
	EXPECT_EQ(DeletionProbe::deletions, 1);
}
