// The game object and the start-up's scenario step: the scenario registered and current, the game scene
// first under "test" without splashes, and a loop step in which Escape is pressed ending the loop.

#include "content/Scenario.h"
#include "core/Keyboard.h"
#include "core/ResourceManager.h"
#include "core/Tessary.h"
#include "game/MY_Game.h"
#include "game/MY_Scene.h"
#include "game/ScenarioLoading.h"
#include "support/GameEngine.h"
#include "support/InputState.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

const bool engineInstalled = GameEngine::install();

class GameObjectTest : public ::testing::Test {
protected:
	void SetUp() override {
		resetInputState();
		glfwSetWindowShouldClose(tessary::window, 0);
	}
	void TearDown() override {
		ResourceManager::destruct();
		Scenario::current = nullptr;
		resetInputState();
		glfwSetWindowShouldClose(tessary::window, 0);
	}
};

} // namespace

TEST_F(GameObjectTest, theScenarioIsCurrentAndRegistered) {
	ASSERT_TRUE(ResourceManager::resources.empty());
	tessary::loadScenario();
	ASSERT_NE(Scenario::current, nullptr);
	EXPECT_EQ(Scenario::current->src, "assets/scenario.json");
	ASSERT_EQ(ResourceManager::resources.size(), 1u);
	EXPECT_EQ(ResourceManager::resources.front(), Scenario::current);
	EXPECT_EQ(Scenario::current->assets.at("mesh").size(), 3u);
	EXPECT_EQ(Scenario::current->assets.at("texture").size(), 4u);
	EXPECT_EQ(Scenario::current->assets.at("audio").size(), 2u);
	EXPECT_EQ(Scenario::current->assets.at("font").size(), 1u);
}

TEST_F(GameObjectTest, theGameStartsAtItsSceneWithoutSplashes) {
	tessary::loadScenario();
	ResourceManager::load();
	MY_Game* game = new MY_Game();
	EXPECT_TRUE(game->isRunning);
	EXPECT_EQ(game->currentSceneKey, "test");
	ASSERT_EQ(game->scenes.size(), 1u);
	MY_Scene* scene = dynamic_cast<MY_Scene*>(game->scenes.at("test"));
	ASSERT_NE(scene, nullptr);
	EXPECT_EQ(scene->game, game);

	game->init();
	EXPECT_EQ(game->currentScene, scene);
	EXPECT_EQ(game->currentSceneKey, "test");
	EXPECT_EQ(game->splashCount, 0u);
	EXPECT_EQ(game->scenes.size(), 1u);
	delete game;
}

// Escape pressed before a loop step closes the window in that step's update; the loop flag falls at the
// end of that step.
TEST_F(GameObjectTest, escapeEndsTheLoopAfterItsStep) {
	tessary::loadScenario();
	ResourceManager::load();
	MY_Game* game = new MY_Game();
	game->init();
	game->performLoopStep();
	ASSERT_TRUE(game->isRunning);
	Keyboard::getInstance()->keyDownListener(GLFW_KEY_ESCAPE);
	while(game->isRunning && Keyboard::getInstance()->keyJustDown(GLFW_KEY_ESCAPE)) {
		game->performLoopStep(); // a call runs a step only when one is due
	}
	EXPECT_FALSE(game->isRunning);
	EXPECT_TRUE(glfwWindowShouldClose(tessary::window));
	delete game;
}
