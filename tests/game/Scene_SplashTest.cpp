// The splash scenes in a real 64 x 48 window with the real loop (clock set by the test), real pictures and
// the real audio stack on OpenAL Soft's null device: fitting, fading, the stock animations, Enter, the
// splash chain of the default game, and what a splash frees when it is deleted.

#include "audio/OpenAL_Source.h"
#include "audio/OpenAL_SoundSimple.h"
#include "core/Event.h"
#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Scene.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "game/Scene_Splash.h"
#include "game/Scene_Splash_Engine.h"
#include "game/Scene_Splash_TessaryWorks.h"
#include "render/ComponentShaderBase.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/Shader.h"
#include "render/ShaderComponentAlpha.h"
#include "render/Texture.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/NoSplashGame.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const ENGINE_FOLDER = "assets/engine basics/";

// A plain first scene that counts its updates.
class CountingScene : public Scene {
public:
	explicit CountingScene(Game* game) : Scene(game) {}
	void update(Step* step) override {
		++updates;
		Scene::update(step);
	}
	int updates = 0;
};

// The stock splashes, counting their own destruction.
template <class Splash>
class Counted : public Splash {
public:
	Counted(Game* game, int* destroyed) : Splash(game), destroyedCount(destroyed) {}
	~Counted() override { ++*destroyedCount; }
	int* destroyedCount;
};

// The default chain, with counting splashes of the stock kinds in the default order.
class CountingSplashGame : public Game {
public:
	CountingSplashGame(Scene* first, int* engineDeleted, int* makersDeleted)
	    : Game(first, true, "first"), engineDeleted(engineDeleted), makersDeleted(makersDeleted) {}
	void addSplashes() override {
		addSplash(new Counted<Scene_Splash_Engine>(this, engineDeleted));
		addSplash(new Counted<Scene_Splash_TessaryWorks>(this, makersDeleted));
	}
	int* engineDeleted;
	int* makersDeleted;
};

// A jingle that counts its destruction.
class CountedSound : public OpenAL_SoundSimple {
public:
	CountedSound(const char* path, int* destroyed)
	    : NodeResource(true), OpenAL_SoundSimple(path, true, "sfx"), destroyedCount(destroyed) {}
	~CountedSound() override { ++*destroyedCount; }
	int* destroyedCount;
};

// A picture whose load fails without giving it any size.
class SizelessPicture : public Texture {
public:
	SizelessPicture() : NodeResource(true), Texture("broken.png", false, true, false) {}
	void load() override { NodeResource::load(); }
};

tessary::Event progressEvent(float p) {
	tessary::Event event("progress");
	event.setFloatData("progress", p);
	return event;
}

// The v coordinates of the picture plane's four vertices.
std::vector<float> pictureV(Scene_Splash* splash) {
	std::vector<float> v;
	for(const Vertex& vertex : splash->plane->mesh->vertices) {
		v.push_back(vertex.v);
	}
	return v;
}

class Scene_SplashTest : public EngineFixture {
protected:
	static constexpr int WIDTH = 64;  // window, pixels
	static constexpr int HEIGHT = 48;
	static constexpr double STEP = 0.02; // seconds: 50 steps a second

	void SetUp() override {
		// The null device plays real sources into nothing; set before the first audio object opens it.
		setenv("ALSOFT_DRIVERS", "null", 1);
		writeConfig(R"({"resolution": {"x": 64, "y": 48}, "fps": 50})");
		EngineFixture::SetUp();
		resetLoop();
		// The stock splashes read their files relative to the working folder.
		const std::string source = std::string(std::getenv("DRIFTWING_SOURCE_DIR")) + "/" + ENGINE_FOLDER;
		for(const char* name : {"splash-engine.png", "splash-tessaryworks.png", "Vantor 2.ogg", "Tessary Works.ogg"}) {
			TempDir::writeFile(std::string(ENGINE_FOLDER) + name, TempDir::readFile(source + name));
		}
	}

	// One loop step, one step length later on the clock.
	static void step(Game& game) { runLoopStep(game, STEP); }

	// A splash of the base kind with a one-colour picture of the given size, written as a PNG.
	Scene_Splash* makeSplash(Game* game, int width, int height, float duration, OpenAL_Sound* sound = nullptr) {
		std::vector<unsigned char> red(static_cast<size_t>(width * height) * 4);
		for(size_t i = 0; i < red.size(); i += 4) {
			red[i] = 255;
			red[i + 3] = 255;
		}
		stbi_write_png("picture.png", width, height, 4, red.data(), width * 4);
		return new Scene_Splash(game, new Texture("picture.png", false, true, true), sound, duration, 0, 0, 1);
	}
};

// The picture fills the window along one side and is centred, whatever the picture's ratio.
TEST_F(Scene_SplashTest, fitsThePictureInsideTheWindow) {
	struct Case {
		const char* what;
		float aspectRatio;
		float width, height; // pixels, expected scale of the plane
	};
	const Case cases[] = {
	    {"wider than the window (64 / 48): full width, bands above and below", 2.0f, 64, 32},
	    {"taller than the window: full height, bands left and right", 0.5f, 24, 48},
	    {"the ratio of a picture not loaded yet: the square", 1.0f, 48, 48},
	};
	NoSplashGame game(nullptr, true, "none");
	Scene_Splash* splash = makeSplash(&game, 2, 1, 10);
	game.scenes["splash"] = splash;
	EXPECT_EQ(splash->aspectRatio, 1.0f) << "the ratio before the picture is loaded";
	Step now = tessary::step;
	splash->update(&now);
	EXPECT_EQ(splash->aspectRatio, 2.0f) << "the first update loaded the 2 x 1 picture";
	for(const Case& c : cases) {
		SCOPED_TRACE(c.what);
		splash->aspectRatio = c.aspectRatio;
		splash->update(&now);
		EXPECT_EQ(splash->plane->childTransform->scaleVector, glm::vec3(c.width, c.height, 1));
		EXPECT_EQ(splash->plane->childTransform->translationVector, glm::vec3(32, 24, 0));
		// The camera shows the window in pixels.
		EXPECT_EQ((std::array<float, 4>{splash->camera->left, splash->camera->right, splash->camera->bottom,
		                                 splash->camera->top}),
		          (std::array<float, 4>{0, 64, 0, 48}));
	}
}

// Drawn for real: a 2 x 1 red picture spans the width, centred, over the blue background.
TEST_F(Scene_SplashTest, drawsThePictureFittedOverTheBackground) {
	NoSplashGame game(nullptr, true, "none");
	Scene_Splash* splash = makeSplash(&game, 2, 1, 10);
	game.scenes["splash"] = splash;
	game.init();
	game.currentScene = splash;
	game.printFpsEnabled = false;
	game.load();
	// Past a tenth of the time the picture is fully opaque.
	for(int i = 0; i < 60; ++i) {
		step(game);
	}
	EXPECT_FLOAT_EQ(splash->aspectRatio, 2.0f);
	game.draw();
	const std::array<int, 4> red{255, 0, 0, 255};
	const std::array<int, 4> blue{0, 0, 255, 255};
	for(int x : {1, 32, 62}) {
		EXPECT_EQ(DrawSupport::readPixel(x, 4), blue) << x;   // band below
		EXPECT_EQ(DrawSupport::readPixel(x, 10), red) << x;   // picture rows 8 to 39
		EXPECT_EQ(DrawSupport::readPixel(x, 37), red) << x;
		EXPECT_EQ(DrawSupport::readPixel(x, 44), blue) << x;  // band above
	}
}

TEST_F(Scene_SplashTest, fadeRisesOverTheFirstTenthAndFallsOverTheLast) {
	const std::array<float, 2> table[] = {{0, 0},   {0.05f, 0.5f}, {0.1f, 1}, {0.5f, 1},
	                                      {0.9f, 1}, {0.95f, 0.5f}, {1, 0}};
	NoSplashGame game(nullptr, true, "none");
	Scene_Splash* splash = makeSplash(&game, 1, 1, 10);
	game.scenes["splash"] = splash;
	for(const auto& row : table) {
		splash->shader->isDirty = false;
		splash->alphaComponent->dirty = false;
		tessary::Event event = progressEvent(row[0]);
		splash->fade(&event);
		EXPECT_NEAR(splash->alphaComponent->alpha, row[1], 1e-6f) << "progress " << row[0];
		EXPECT_TRUE(splash->shader->isDirty && splash->alphaComponent->dirty) << "the value goes out at the next draw";
	}
	tessary::Event bare("progress");
	splash->fade(&bare);
	EXPECT_EQ(splash->alphaComponent->alpha, 0.0f) << "no progress argument reads as 0";
}

// The makers' splash: the base fade, then the elastic slide of the picture (clamped, not repeated).
TEST_F(Scene_SplashTest, makersSplashSlidesThePictureElastically) {
	const std::array<float, 3> table[] = {
	    // progress, offset of the top edge, tolerance
	    {0, -1, 0},     {0.1f, 0.39f, 0.01f}, {0.3f, 0.04f, 0.01f},   {0.5f, 0.0f, 0.01f},
	    {0.8f, -0.11f, 0.01f}, {0.9f, -0.42f, 0.01f}, {1, -1, 0.001f},
	};
	NoSplashGame game(nullptr, true, "none");
	auto* splash = new Scene_Splash_TessaryWorks(&game);
	game.scenes["splash"] = splash;
	EXPECT_EQ(splash->timeout->targetSeconds, 4.0);
	EXPECT_EQ(splash->plane->mesh->wrapMode, GL_CLAMP);
	for(const auto& row : table) {
		tessary::Event event = progressEvent(row[0]);
		splash->timeout->eventManager->handle(&event);
		const std::vector<float> v = pictureV(splash);
		ASSERT_EQ(v.size(), 4u);
		EXPECT_NEAR(v[0], row[1], row[2]) << "progress " << row[0];
		EXPECT_EQ(v[1], v[0]);
		EXPECT_FLOAT_EQ(v[2], v[0] + 1);
		EXPECT_FLOAT_EQ(v[3], v[0] + 1);
		EXPECT_TRUE(splash->plane->mesh->dirty);
	}
	// Shortly after the start the picture overshoots.
	tessary::Event early = progressEvent(0.01f);
	splash->timeout->eventManager->handle(&early);
	EXPECT_GT(pictureV(splash)[0], 0.6f);
	// Both listeners ran: the base fade still sets the opacity.
	tessary::Event middle = progressEvent(0.5f);
	splash->timeout->eventManager->handle(&middle);
	EXPECT_EQ(splash->alphaComponent->alpha, 1.0f);
}

// The engine splash: its own flickering opacity in place of the fade, and the rolling picture.
TEST_F(Scene_SplashTest, engineSplashRollsAndFlickers) {
	struct Row {
		float progress, offset, alpha;
	};
	// Offsets and opacities before the jitter: the offset gains less than 0.005, the opacity loses up to 0.099.
	const Row table[] = {
	    {0, 0, 0},
	    {0.2f, -50 * 19.0f / 27, 1.0f / 32},       // (1/3 - 1)^3 + 1 = 19/27; (0.2 / 0.4)^5 = 1/32
	    {0.3f, -43.75f, 0.2373046875f},            // 0.75^5
	    {0.4f, -50 * 26.0f / 27, 1},
	    {0.6f, -50, 1},
	    {0.75f, 0, 1},
	    {1, -8.192f, 0.0625f},
	};
	NoSplashGame game(nullptr, true, "none");
	auto* splash = new Scene_Splash_Engine(&game);
	game.scenes["splash"] = splash;
	EXPECT_EQ(splash->timeout->targetSeconds, 10.0);
	EXPECT_EQ(splash->plane->mesh->wrapMode, GL_REPEAT);
	for(const Row& row : table) {
		tessary::Event event = progressEvent(row.progress);
		splash->timeout->eventManager->handle(&event);
		const std::vector<float> v = pictureV(splash);
		ASSERT_EQ(v.size(), 4u);
		EXPECT_GE(v[0], row.offset - 1e-4f) << "progress " << row.progress;
		EXPECT_LT(v[0], row.offset + 0.005f) << "progress " << row.progress;
		EXPECT_FLOAT_EQ(v[2], v[0] + 1);
		const float alpha = splash->alphaComponent->alpha;
		EXPECT_LE(alpha, row.alpha + 1e-5f) << "progress " << row.progress;
		EXPECT_GT(alpha, row.alpha - 0.1f) << "progress " << row.progress;
	}
}

// Releasing Enter ends the splash one step after the release; holding it down does nothing.
TEST_F(Scene_SplashTest, enterReleasedSwitchesOneStepLater) {
	auto* first = new CountingScene(nullptr);
	NoSplashGame game(first, true, "first");
	first->game = &game;
	game.printFpsEnabled = false;
	game.addSplash(makeSplash(&game, 1, 1, 10));
	game.init();
	ASSERT_EQ(game.currentSceneKey, "SCENE_SPLASH1");
	Keyboard* keyboard = Keyboard::getInstance();

	step(game);
	keyboard->keyDownListener(GLFW_KEY_ENTER);
	for(int i = 0; i < 5; ++i) {
		step(game);
	}
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1") << "a press held down does nothing";

	keyboard->keyUpListener(GLFW_KEY_ENTER);
	step(game);
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1") << "the release itself does not switch yet";
	step(game);
	EXPECT_EQ(game.currentSceneKey, "first");
	EXPECT_EQ(game.scenes.count("SCENE_SPLASH1"), 0u) << "the splash deleted itself";
	EXPECT_EQ(first->updates, 0);
	step(game);
	EXPECT_EQ(first->updates, 1);
}

// The default game puts the engine splash and then the makers' splash in front of its first scene.
TEST_F(Scene_SplashTest, defaultGameChainsBothStockSplashes) {
	auto* first = new CountingScene(nullptr);
	Game game(first, true, "first");
	game.init();
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1");
	auto* engine = dynamic_cast<Scene_Splash_Engine*>(game.scenes["SCENE_SPLASH1"]);
	auto* makers = dynamic_cast<Scene_Splash_TessaryWorks*>(game.scenes["SCENE_SPLASH2"]);
	ASSERT_NE(engine, nullptr);
	ASSERT_NE(makers, nullptr);
	EXPECT_EQ(engine->nextScene, "SCENE_SPLASH2");
	EXPECT_EQ(makers->nextScene, "first");
	EXPECT_EQ(game.currentScene, engine);
}

// Both stock splashes run for their times, one after the other, then the first scene; each is deleted once.
TEST_F(Scene_SplashTest, chainRunsTenSecondsThenFourThenTheFirstScene) {
	int engineDeleted = 0;
	int makersDeleted = 0;
	auto* first = new CountingScene(nullptr);
	CountingSplashGame game(first, &engineDeleted, &makersDeleted);
	first->game = &game;
	game.printFpsEnabled = false;
	game.init();
	game.load();

	// Steps run while each scene is current: the timer completes in the step that reaches the duration,
	// and the switch follows at the end of the next one.
	std::vector<std::pair<std::string, int>> shown;
	for(int i = 0; i < 800 && first->updates < 5; ++i) {
		const std::string key = game.currentSceneKey;
		step(game);
		if(shown.empty() || shown.back().first != key) {
			shown.push_back({key, 0});
		}
		++shown.back().second;
	}
	ASSERT_EQ(shown.size(), 3u);
	EXPECT_EQ(shown[0].first, "SCENE_SPLASH1");
	EXPECT_NEAR(shown[0].second, 10.0 / STEP + 1, 1);
	EXPECT_EQ(shown[1].first, "SCENE_SPLASH2");
	EXPECT_NEAR(shown[1].second, 4.0 / STEP + 1, 1);
	EXPECT_EQ(shown[2].first, "first");
	EXPECT_EQ(engineDeleted, 1);
	EXPECT_EQ(makersDeleted, 1);
	EXPECT_EQ(game.scenes.size(), 1u);
}

// A next scene that does not exist: the switch is refused with the warning and the splash stays.
TEST_F(Scene_SplashTest, unknownNextSceneWarnsAndTheSplashStays) {
	auto* first = new CountingScene(nullptr);
	NoSplashGame game(first, true, "first");
	first->game = &game;
	game.printFpsEnabled = false;
	game.addSplash(makeSplash(&game, 1, 1, 0.1f));
	game.init();
	auto* splash = static_cast<Scene_Splash*>(game.currentScene);
	splash->nextScene = "nowhere";
	LogCapture log;
	for(int i = 0; i < 10; ++i) {
		step(game);
	}
	EXPECT_TRUE(splash->timeout->completed);
	EXPECT_EQ(log.warnings(), std::vector<std::string>{"Scene \"nowhere\" does not exist, newSceneKey is now null"});
	EXPECT_EQ(game.currentScene, splash);
	EXPECT_EQ(first->updates, 0);
}

// The first update loads the picture and plays the jingle once; deleting the splash frees the jingle and
// the shader, and its camera (the sanitizer run shows the leak otherwise).
TEST_F(Scene_SplashTest, startsTheJingleOnceAndFreesWhatItHolds) {
	int soundDeleted = 0;
	auto* sound = new CountedSound("assets/engine basics/Tessary Works.ogg", &soundDeleted);
	NoSplashGame game(nullptr, true, "none");
	Scene_Splash* splash = makeSplash(&game, 4, 1, 10, sound);
	Shader* shader = splash->shader;
	EXPECT_EQ(shader->referenceCount, 2) << "the splash's count and the plane's";
	EXPECT_EQ(splash->alphaComponent->alpha, 0.0f) << "the first frame shows only the background";

	Step now = tessary::step;
	now.deltaTime = STEP;
	splash->update(&now);
	EXPECT_FLOAT_EQ(splash->aspectRatio, 4.0f);
	EXPECT_EQ(sound->source->state, AL_PLAYING);
	EXPECT_FALSE(sound->source->looping);

	delete splash;
	EXPECT_EQ(soundDeleted, 1);
	EXPECT_EQ(std::count(Shader::allShaders.begin(), Shader::allShaders.end(), shader), 0) << "shader freed";
}

// A picture that loads without a size keeps the square instead of a ratio that is not a number.
TEST_F(Scene_SplashTest, pictureWithoutASizeKeepsTheSquare) {
	NoSplashGame game(nullptr, true, "none");
	auto* splash = new Scene_Splash(&game, new SizelessPicture(), nullptr, 10, 0, 0, 0);
	game.scenes["splash"] = splash;
	Step now = tessary::step;
	splash->update(&now);
	EXPECT_EQ(splash->aspectRatio, 1.0f);
	EXPECT_EQ(splash->plane->childTransform->scaleVector, glm::vec3(48, 48, 1));
}

} // namespace
