// The game object: the fixed-step loop driven by a clock the test sets, input gathered only in executed
// steps, deferred scene switching, the splash chain, the per-frame shader pass and the hidden key sequence.

#include "core/Config.h"
#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Scene.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "game/Scene_Splash.h"
#include "render/RenderOptions.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/NoSplashGame.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// A scene that records what reached it and can run test code inside its update.
class RecordingScene : public Scene {
public:
	explicit RecordingScene(int* destroyed = nullptr) : Scene(nullptr), destroyedCount(destroyed) {}
	~RecordingScene() override {
		if(destroyedCount != nullptr) {
			++*destroyedCount;
		}
	}

	void update(Step* step) override {
		++updates;
		if(keyboard->keyJustUp(GLFW_KEY_A)) {
			sawKeyUpA = true;
			// A tap whose press and release came in one poll.
			sawTapA = keyboard->keyJustDown(GLFW_KEY_A) && !keyboard->keyDown(GLFW_KEY_A);
		}
		if(onUpdate) {
			onUpdate();
		}
		Scene::update(step);
	}
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		++renders;
		shaderAtRender = renderOptions->shader;
		if(auto* vav = dynamic_cast<VavRenderOptions*>(renderOptions)) {
			flagAtRender = vav->keySequenceFlag;
		}
		Scene::render(matrixStack, renderOptions);
	}

	int* destroyedCount;
	std::function<void()> onUpdate;
	int updates = 0;
	int renders = 0;
	bool sawKeyUpA = false;
	bool sawTapA = false;
	bool flagAtRender = false;
	Shader* shaderAtRender = reinterpret_cast<Shader*>(1);
};

// A splash with a picture that is never loaded in these tests, and no jingle.
Scene_Splash* makeSplash(Game* game) {
	return new Scene_Splash(game, new Texture("splash.png", false, true, false), nullptr, 1, 0, 0, 0);
}

class GameTest : public EngineFixture {
protected:
	void SetUp() override {
		writeConfig(R"({"resolution": {"x": 64, "y": 48}, "fps": 50})");
		EngineFixture::SetUp();
		resetLoop();
	}

	// A game whose first scene is a RecordingScene under "first".
	Game* makeGame(RecordingScene** first, int* destroyed = nullptr) {
		*first = new RecordingScene(destroyed);
		Game* game = new NoSplashGame(*first, true, "first");
		(*first)->game = game;
		game->printFpsEnabled = false;
		return game;
	}
};

// The step record follows the clock: below a step, capped at one step, and backwards.
TEST_F(GameTest, updateStepFollowsTheClock) {
	struct Case {
		double last;
		double now;
		double deltaTime;
		double ratio;
		bool reverse;
	};
	const double length = 1.0 / 50;
	const Case cases[] = {
	    {0.0, 0.01, 0.01, 0.5, false},     // below one step
	    {0.0, 1.0, length, 1.0, false},     // far behind: capped at one step
	    {5.0, 4.99, -0.01, -0.5, true},     // the clock went back
	};
	for(const Case& c : cases) {
		tessary::lastStepTime = c.last;
		glfwSetTime(c.now);
		uint64_t cycles = tessary::step.cycles;
		tessary::updateStep();
		SCOPED_TRACE(c.now);
		EXPECT_NEAR(tessary::step.deltaTime, c.deltaTime, 1e-3);
		EXPECT_NEAR(tessary::step.deltaTimeCorrection, c.ratio, 0.05);
		EXPECT_NEAR(tessary::deltaTimeCorrection, c.ratio, 0.05);
		EXPECT_EQ(tessary::step.reverse, c.reverse);
		EXPECT_DOUBLE_EQ(tessary::step.targetFrameDuration, length);
		EXPECT_EQ(tessary::step.time, tessary::step.lastTimestamp);
		EXPECT_EQ(tessary::lastStepTime, tessary::step.time);
		EXPECT_EQ(tessary::step.cycles, cycles + 1);
	}
}

// A configured rate of zero or below must not stop the loop: the default rate stands in.
TEST_F(GameTest, rateOfZeroOrBelowStillSteps) {
	for(double rate : {0.0, -30.0}) {
		Config::fps = rate;
		tessary::lastStepTime = 0;
		glfwSetTime(1.0);
		tessary::updateStep();
		EXPECT_DOUBLE_EQ(tessary::step.targetFrameDuration, 1.0 / Config::DEFAULT_FPS);
		EXPECT_DOUBLE_EQ(tessary::step.deltaTime, 1.0 / Config::DEFAULT_FPS);
	}
}

// The first call always steps; calls that come before a step is due neither step nor poll events.
TEST_F(GameTest, stepsOnlyWhenDueAndPollsOnlyInSteps) {
	RecordingScene* scene = nullptr;
	Game* game = makeGame(&scene);
	game->init();

	game->performLoopStep();
	EXPECT_EQ(tessary::step.cycles, 1u);
	EXPECT_EQ(scene->updates, 1);
	EXPECT_EQ(scene->renders, 1);

	// A real key press and release sent to the window; it waits in the event queue until something polls.
	std::string title = "GameTest-" + std::to_string(getpid());
	glfwSetWindowTitle(tessary::window, title.c_str());
	// Windows of other tests come and go on the same screen, which can break one search: try again.
	std::string command = "for i in 1 2 3 4 5 6 7 8 9 10; do xdotool search --sync --name '^" + title +
	                      "$' key --window %1 a 2>/dev/null && exit 0; sleep 0.2; done; exit 1";
	ASSERT_EQ(std::system(command.c_str()), 0);

	// Calls made before a step is due, over half a second: no step, and the key is never taken in. The last
	// step counts as a second from now, so that a machine holding the test up between the lines below for
	// a step length (20 ms) does not make one due.
	for(int i = 0; i < 50; ++i) {
		game->accumulator = 0;
		game->lastTime = glfwGetTime() + 1.0;
		game->performLoopStep();
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	EXPECT_EQ(tessary::step.cycles, 1u);
	EXPECT_EQ(scene->updates, 1);
	EXPECT_TRUE(Keyboard::getInstance()->justReleasedKeys.empty());
	game->accumulator = 0;

	// Executed steps poll: the release reaches the next update (allowing the X server time to deliver it, as
	// much as a loaded machine needs).
	const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while(!scene->sawKeyUpA && std::chrono::steady_clock::now() < until) {
		glfwSetTime(glfwGetTime() + 0.05);
		game->performLoopStep();
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	EXPECT_TRUE(scene->sawKeyUpA);
	// The whole tap waited in the queue, so the update that saw it released also saw it pressed.
	EXPECT_TRUE(scene->sawTapA);
	EXPECT_TRUE(Keyboard::getInstance()->justReleasedKeys.empty()); // cleared after the step
	delete game;
}

// One step per call however far behind; the unconsumed time stays in the accumulator.
TEST_F(GameTest, slowMachineRunsOneCappedStepPerCall) {
	RecordingScene* scene = nullptr;
	Game* game = makeGame(&scene);
	game->init();
	game->performLoopStep();
	glfwSetTime(glfwGetTime() + 0.5);
	game->performLoopStep();
	EXPECT_EQ(scene->updates, 2);
	EXPECT_DOUBLE_EQ(tessary::step.deltaTime, 1.0 / 50);
	EXPECT_EQ(tessary::step.deltaTimeCorrection, 1.0);
	EXPECT_GT(game->accumulator, 0.4);
	delete game;
}

TEST_F(GameTest, isRunningFollowsTheCloseFlagAfterEachStep) {
	RecordingScene* scene = nullptr;
	Game* game = makeGame(&scene);
	game->init();
	game->performLoopStep();
	EXPECT_TRUE(game->isRunning);
	glfwSetWindowShouldClose(tessary::window, GLFW_TRUE);
	glfwSetTime(glfwGetTime() + 0.05);
	game->performLoopStep();
	EXPECT_FALSE(game->isRunning);
	delete game;
}

// Requests made during a step take effect at its end; the last request wins and a refused one cancels.
TEST_F(GameTest, sceneSwitchesHappenAtTheEndOfTheStep) {
	struct Case {
		const char* name;
		std::vector<std::string> requests;
		std::string expectedKey;
		std::string expectedWarning;
	};
	const Case cases[] = {
	    {"one request", {"second"}, "second", ""},
	    {"the last request wins", {"second", "third"}, "third", ""},
	    {"an unknown key cancels", {"second", "nope"}, "first",
	     "Scene \"nope\" does not exist, newSceneKey is now null"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		LogCapture log;
		RecordingScene* first = nullptr;
		Game* game = makeGame(&first);
		auto* second = new RecordingScene();
		auto* third = new RecordingScene();
		game->scenes["second"] = second;
		game->scenes["third"] = third;
		game->init();
		first->onUpdate = [&]() {
			for(const std::string& key : c.requests) {
				game->switchScene(key, false);
			}
		};
		glfwSetTime(glfwGetTime() + 0.05); // a step is due
		game->performLoopStep();
		// The whole step, drawing included, ran on the scene that was current when it began.
		EXPECT_EQ(first->renders, 1);
		EXPECT_EQ(game->currentSceneKey, c.expectedKey);
		EXPECT_EQ(game->currentScene, game->scenes[c.expectedKey]);
		EXPECT_FALSE(game->switchingScene);
		EXPECT_EQ(game->newSceneKey, "");
		if(!c.expectedWarning.empty()) {
			EXPECT_EQ(log.warnings(), std::vector<std::string>{c.expectedWarning});
		}
		delete game;
	}
}

// A deleting switch deletes the scene it leaves exactly once (and the game does not delete it again).
TEST_F(GameTest, deletingSwitchDeletesTheOldSceneOnce) {
	int destroyed = 0;
	RecordingScene* first = nullptr;
	Game* game = makeGame(&first, &destroyed);
	game->scenes["second"] = new RecordingScene();
	game->init();
	first->onUpdate = [&]() { game->switchScene("second", true); };
	game->performLoopStep();
	EXPECT_EQ(destroyed, 1);
	EXPECT_EQ(game->scenes.count("first"), 0u);
	EXPECT_EQ(game->currentSceneKey, "second");
	delete game;
	EXPECT_EQ(destroyed, 1);
}

// Switching to the current scene's own key with deletion would delete the scene that stays current.
TEST_F(GameTest, deletingSwitchToTheCurrentSceneIsRefused) {
	LogCapture log;
	int destroyed = 0;
	RecordingScene* first = nullptr;
	Game* game = makeGame(&first, &destroyed);
	game->scenes["second"] = new RecordingScene();
	game->init();
	first->onUpdate = [&]() {
		game->switchScene("second", false);
		game->switchScene("first", true);
	};
	game->performLoopStep();
	EXPECT_EQ(destroyed, 0);
	EXPECT_EQ(game->currentScene, first);
	EXPECT_EQ(game->currentSceneKey, "first");
	EXPECT_EQ(log.warnings(),
	          std::vector<std::string>{"Scene \"first\" is the current scene and cannot be deleted by switching to it"});
	first->onUpdate = nullptr;
	glfwSetTime(glfwGetTime() + 0.05);
	game->performLoopStep();
	EXPECT_EQ(first->updates, 2);
	delete game;
	EXPECT_EQ(destroyed, 1);
}

// Splash scenes chain in front of the first scene: SCENE_SPLASH1 -> SCENE_SPLASH2 -> the first scene.
class SplashGame : public Game {
public:
	using Game::Game;
	int splashes = 2;
	void addSplashes() override {
		for(int i = 0; i < splashes; ++i) {
			addSplash(makeSplash(this));
		}
	}
};

TEST_F(GameTest, splashChainRunsInFrontOfTheFirstScene) {
	auto* first = new RecordingScene();
	SplashGame game(first, true, "first");
	game.init();
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1");
	EXPECT_EQ(game.currentScene, game.scenes["SCENE_SPLASH1"]);
	EXPECT_EQ(static_cast<Scene_Splash*>(game.scenes["SCENE_SPLASH1"])->nextScene, "SCENE_SPLASH2");
	EXPECT_EQ(static_cast<Scene_Splash*>(game.scenes["SCENE_SPLASH2"])->nextScene, "first");
}

TEST_F(GameTest, gameWithoutSplashesStartsAtItsFirstScene) {
	auto* first = new RecordingScene();
	SplashGame game(first, true, "first");
	game.splashes = 0;
	game.init();
	EXPECT_EQ(game.currentSceneKey, "first");
	EXPECT_EQ(game.currentScene, first);
}

// A splash whose key is taken is reported and not registered (and not leaked: the sanitizer run shows it).
TEST_F(GameTest, duplicateSplashKeyIsReported) {
	LogCapture log;
	auto* first = new RecordingScene();
	Game game(first, true, "first");
	auto* squatter = new RecordingScene();
	game.scenes["SCENE_SPLASH1"] = squatter;
	game.addSplash(makeSplash(&game));
	EXPECT_EQ(game.scenes["SCENE_SPLASH1"], squatter);
	EXPECT_EQ(log.errors(), std::vector<std::string>{
	                            "Scene with name\"SCENE_SPLASH1\" already exists, splash scene could not be inserted."});
}

// Ten releases of the hidden sequence, other keys in between, toggle the flag the frame's options carry.
TEST_F(GameTest, hiddenKeySequenceTogglesTheFrameFlag) {
	RecordingScene* scene = nullptr;
	Game* game = makeGame(&scene);
	game->init();
	Keyboard* keyboard = Keyboard::getInstance();
	auto release = [&](int key) {
		keyboard->keyDownListener(key);
		keyboard->keyUpListener(key);
		game->update(&tessary::step);
		game->draw();
		keyboard->update();
	};
	for(int round = 0; round < 2; ++round) {
		for(int i = 0; i < 10; ++i) {
			EXPECT_EQ(scene->flagAtRender, round == 1) << "before key " << i;
			release(GLFW_KEY_Q); // a wrong key never resets the sequence
			release(Game::KEY_SEQUENCE[i]);
		}
		EXPECT_EQ(scene->flagAtRender, round == 0);
		EXPECT_EQ(game->keySequencePosition, 0);
	}
	delete game;
}

// The per-frame pass cleans every shader that has a program, skips the others, and leaves no shader set.
class CountingShader : public Shader {
public:
	using Shader::Shader;
	int uploads = 0;
	void configureUniforms(MatrixStack*, RenderOptions* options, NodeRenderable* node) override {
		++uploads;
		EXPECT_EQ(options->shader, this);
		EXPECT_EQ(node, nullptr);
		GLint current = 0;
		glGetIntegerv(GL_CURRENT_PROGRAM, &current);
		EXPECT_EQ(current, programId);
	}
};

TEST_F(GameTest, drawCleansEveryShaderWithAProgram) {
	TempDir::writeFile("plain.vert", "#version 150\nin vec3 aVertexPosition;\nvoid main() { gl_Position = vec4(aVertexPosition, 1.0); }\n");
	TempDir::writeFile("plain.frag", "#version 150\nout vec4 outColor;\nvoid main() { outColor = vec4(1.0); }\n");
	CountingShader loaded("plain", false, false);
	CountingShader unloaded("plain", false, false);
	loaded.load();
	ASSERT_NE(loaded.programId, -1);
	loaded.makeDirty();
	unloaded.makeDirty();

	RecordingScene* scene = nullptr;
	Game* game = makeGame(&scene);
	game->init();
	game->draw();
	EXPECT_EQ(loaded.uploads, 1);
	EXPECT_EQ(unloaded.uploads, 0);
	EXPECT_EQ(scene->shaderAtRender, nullptr);
	EXPECT_EQ(game->viewportWidth, 64);
	EXPECT_EQ(game->viewportHeight, 48);
	delete game;
	loaded.unload();
}

TEST_F(GameTest, printFpsReportsOncePerSecond) {
	LogCapture log;
	RecordingScene* scene = nullptr;
	Game* game = makeGame(&scene);
	game->fpsLastTime = 0;
	glfwSetTime(0.5);
	game->printFps();
	glfwSetTime(1.0);
	game->printFps();
	EXPECT_EQ(log.infos(), std::vector<std::string>{"2FPS"});
	EXPECT_EQ(game->fpsLastTime, 1.0);
	EXPECT_EQ(game->fpsFrames, 0);
	delete game;
}

} // namespace
