#include "core/Game.h"

#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Mouse.h"
#include "core/ResourceManager.h"
#include "core/Scene.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Timestamp.h"
#include "core/Transform.h"
#include "game/Scene_Splash.h"
#include "game/Scene_Splash_Engine.h"
#include "game/Scene_Splash_TessaryWorks.h"
#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "render/Shader.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Creates a new screenshot file for the time stamp and never opens one that exists: the plain name first,
// then "_2", "_3", ... before ".tga", so shots within one second, or left by an earlier run, are all kept.
// Null when the file cannot be made for another reason; name then holds the name that failed.
std::FILE* openNewScreenshot(const std::string& stamp, std::string* name) {
	for(int count = 1;; ++count) {
		*name = "data/screenshots/" + stamp + (count == 1 ? "" : "_" + std::to_string(count)) + ".tga";
		// "x": exclusive creation, so an existing file is refused rather than truncated.
		std::FILE* file = std::fopen(name->c_str(), "wbx");
		if(file != nullptr || errno != EEXIST) {
			return file;
		}
	}
}
} // namespace

// Up, up, down, down, left, right, left, right, B, A.
const int Game::KEY_SEQUENCE[10] = {GLFW_KEY_UP,   GLFW_KEY_UP,    GLFW_KEY_DOWN, GLFW_KEY_DOWN, GLFW_KEY_LEFT,
                                    GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_B,    GLFW_KEY_A};

Game::Game(Scene* firstScene, bool running, const std::string& firstSceneKey)
    : fpsLastTime(glfwGetTime()),
      mouse(Mouse::getInstance()),
      keyboard(Keyboard::getInstance()),
      isRunning(running),
      currentScene(firstScene),
      currentSceneKey(firstSceneKey) {
	scenes[firstSceneKey] = firstScene;
	if(GLFWwindow* context = glfwGetCurrentContext()) {
		glfwGetWindowSize(context, &viewportWidth, &viewportHeight);
	}
}

Game::~Game() {
	for(auto& entry : scenes) {
		delete entry.second;
	}
	scenes.clear();
}

void Game::init() {
	addSplashes();
	if(splashCount > 0) {
		std::string lastKey = "SCENE_SPLASH" + std::to_string(splashCount);
		static_cast<Scene_Splash*>(scenes[lastKey])->nextScene = currentSceneKey;
		currentSceneKey = "SCENE_SPLASH1";
	}
	currentScene = scenes[currentSceneKey];
}

void Game::performLoopStep() {
	double now = glfwGetTime();
	accumulator += now - lastTime;
	lastTime = now;
	if(accumulator < tessary::step.targetFrameDuration) {
		return;
	}
	accumulator -= tessary::step.targetFrameDuration;

	tessary::updateStep();
	glfwPollEvents();
	static_cast<NodeUpdatable*>(this)->update(&tessary::step);
	draw();
	// Shots read the frame just drawn, at the size it was drawn at: after the swap the back buffer's content
	// is undefined, and a resize since the last frame has replaced it with one of another size. A frame the
	// window changed size under is not read; its shots wait for the next frame, drawn at the new size.
	if(screenshotsRequested > 0 && frameDrawnWhole()) {
		for(; screenshotsRequested > 0; --screenshotsRequested) {
			saveScreenshot();
		}
	}
	glfwSwapBuffers(tessary::window);
	keyboard->update();
	mouse->update();
	isRunning = !glfwWindowShouldClose(tessary::window);

	if(switchingScene) {
		if(deleteOldScene) {
			scenes.erase(currentSceneKey);
			delete currentScene;
			currentScene = nullptr;
		}
		currentSceneKey = newSceneKey;
		currentScene = scenes[currentSceneKey];
		switchingScene = false;
		newSceneKey.clear();
	}
}

void Game::update(Step* step) {
	if(printFpsEnabled) {
		printFps();
	}
	if(keyboard->keyJustUp(KEY_SEQUENCE[keySequencePosition])) {
		++keySequencePosition;
		if(keySequencePosition == 10) {
			keySequenceFlag = !keySequenceFlag;
			keySequencePosition = 0;
		}
	}
	if(currentScene != nullptr) {
		currentScene->update(step);
	}
}

void Game::addSplashes() {
	addSplash(new Scene_Splash_Engine(this));
	addSplash(new Scene_Splash_TessaryWorks(this));
}

void Game::draw() {
	if(autoResize) {
		int width = 0;
		int height = 0;
		glfwGetWindowSize(tessary::window, &width, &height);
		setViewport(0, 0, width, height);
	}
	MatrixStack matrixStack;
	VavRenderOptions renderOptions;
	renderOptions.userData = nullptr;
	renderOptions.keySequenceFlag = keySequenceFlag;
	if(currentScene == nullptr) {
		return;
	}
	renderOptions.lights = &currentScene->lights;
	for(Shader* shader : Shader::allShaders) {
		if(shader->programId != -1) {
			glUseProgram(static_cast<GLuint>(shader->programId));
			renderOptions.shader = shader;
			shader->clean(&matrixStack, &renderOptions, nullptr);
		}
	}
	renderOptions.shader = nullptr;
	static_cast<NodeRenderable*>(currentScene)->render(&matrixStack, &renderOptions);
}

void Game::setViewport(int x, int y, int width, int height) {
	viewportX = x;
	viewportY = y;
	viewportWidth = width;
	viewportHeight = height;
	glViewport(x, y, width, height);
	glScissor(x, y, width, height);
}

void Game::switchScene(const std::string& key, bool deleteOld) {
	deleteOldScene = deleteOld;
	if(deleteOld && key == currentSceneKey) {
		// Deleting the scene that stays current would leave the game drawing a freed scene.
		Log::warn("Scene \"" + key + "\" is the current scene and cannot be deleted by switching to it");
		switchingScene = false;
		newSceneKey.clear();
		deleteOldScene = false;
		return;
	}
	if(scenes.count(key) != 0) {
		switchingScene = true;
		newSceneKey = key;
		Log::info("newSceneKey: " + key);
	} else {
		Log::warn("Scene \"" + key + "\" does not exist, newSceneKey is now null");
		switchingScene = false;
		newSceneKey.clear();
	}
}

void Game::addSplash(Scene_Splash* splash) {
	std::string oldKey = "SCENE_SPLASH" + std::to_string(splashCount);
	splashCount += 1;
	std::string newKey = "SCENE_SPLASH" + std::to_string(splashCount);
	if(splashCount > 1) {
		static_cast<Scene_Splash*>(scenes[oldKey])->nextScene = newKey;
	}
	if(!scenes.emplace(newKey, splash).second) {
		Log::error("Scene with name\"" + newKey + "\" already exists, splash scene could not be inserted.");
		// The game took the splash over; one that cannot be registered would otherwise never be freed.
		delete splash;
	}
}

void Game::printFps() {
	double now = glfwGetTime();
	fpsFrames += 1;
	if(now - fpsLastTime >= 1.0) {
		Log::info(std::to_string(fpsFrames) + "FPS");
		fpsLastTime += 1.0;
		fpsFrames = 0;
	}
}

void Game::load() {
	Transform::loadIndicatorStatics();
	for(auto& entry : scenes) {
		if(entry.second != nullptr) {
			entry.second->load();
		}
	}
	ResourceManager::load();
	NodeLoadable::load();
}

void Game::unload() {
	ResourceManager::unload();
	for(auto& entry : scenes) {
		if(entry.second != nullptr) {
			entry.second->unload();
		}
	}
	Transform::unloadIndicatorStatics();
	NodeLoadable::unload();
}

bool Game::frameDrawnWhole() {
	if(!autoResize || viewportWidth <= 0 || viewportHeight <= 0) {
		return true;
	}
	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	// The driver fixes the back buffer's size at the frame's first drawing, after the viewport was taken from
	// the window; a window that shrank in between, even one back at its size by now, left a buffer that ends
	// short of the viewport. glReadPixels writes nothing for pixels outside the buffer, so the far corner
	// lies inside it only when it takes the same value into two different fills.
	unsigned char dark[4] = {0, 0, 0, 0};
	unsigned char light[4] = {0xFF, 0xFF, 0xFF, 0xFF};
	glReadPixels(viewportWidth - 1, viewportHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, dark);
	glReadPixels(viewportWidth - 1, viewportHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, light);
	return width == viewportWidth && height == viewportHeight && std::memcmp(dark, light, sizeof(dark)) == 0;
}

void Game::takeScreenshot() {
	++screenshotsRequested;
}

void Game::saveScreenshot() {
	int width = viewportWidth;
	int height = viewportHeight;
	std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

	std::string name;
	std::FILE* out = openNewScreenshot(tessary::getTimestamp(), &name);
	if(out == nullptr) {
		Log::error("Screenshot \"" + name + "\" not saved");
		return;
	}
	// Uncompressed true-colour TGA, 32 bits, 8 alpha bits, origin bottom-left: the rows as read.
	unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	                            static_cast<unsigned char>(width & 0xFF), static_cast<unsigned char>((width >> 8) & 0xFF),
	                            static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>((height >> 8) & 0xFF),
	                            32, 8};
	for(size_t i = 0; i < pixels.size(); i += 4) {
		std::swap(pixels[i], pixels[i + 2]); // RGBA -> BGRA
	}
	const bool written = std::fwrite(header, 1, sizeof(header), out) == sizeof(header) &&
		std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
	// Closing flushes what stdio still holds, so a full disk may show only here.
	const bool closed = std::fclose(out) == 0;
	if(!written || !closed) {
		// A cut-off picture under a shot's name would pass for one that was saved.
		std::remove(name.c_str());
		Log::error("Screenshot \"" + name + "\" not saved");
		return;
	}
	Log::info("Screenshot \"" + name + "\" saved");
}
