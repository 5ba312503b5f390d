/*
 * Gives each test its own temporary working folder and a fully started engine, and shuts both down
 * afterwards in reverse order. resetLoop and runLoopStep drive the game loop step by step by
 * setting the GLFW clock directly.
 */
#include "support/EngineFixture.h"

#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Step.h"
#include "core/Tessary.h"

#include "support/InputState.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

void EngineFixture::writeConfig(const std::string& json) {
	// The folder made here is kept by SetUp, so the configuration is in place at start-up.
	if(!temp) {
		temp = std::make_unique<TempDir>();
	}
	TempDir::writeFile("data/config.json", json);
}

void EngineFixture::resetLoop() {
	tessary::step = Step();
	tessary::lastStepTime = 0;
	tessary::deltaTimeCorrection = 1.0;
	Keyboard* keyboard = Keyboard::getInstance();
	keyboard->pressedKeys.clear();
	keyboard->update();
	Mouse::getInstance()->update();
	glfwSetTime(0);
}

void EngineFixture::runLoopStep(Game& game, double seconds) {
	// Setting the clock forward makes the step due at once, without real waiting.
	glfwSetTime(glfwGetTime() + seconds);
	game.performLoopStep();
}

void EngineFixture::SetUp() {
	if(!temp) {
		temp = std::make_unique<TempDir>();
	}
	tessary::initialize("Driftwing test");
	ignoreFocusChanges();
}

void EngineFixture::TearDown() {
	tessary::destruct();
	temp.reset();
}
