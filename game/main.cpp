// Program entry: engine up, every asset built and loaded, the game made and run until the window is asked
// to close, then everything torn down in reverse while the window and its GL context still exist.

#include "core/ResourceManager.h"
#include "core/Tessary.h"
#include "game/MY_Game.h"
#include "game/ScenarioLoading.h"

#include <cstdint>

// Asks NVIDIA Optimus drivers to run the program on the discrete GPU.
extern "C" {
__attribute__((visibility("default"))) int32_t NvOptimusEnablement = 1;
}

int main() {
	tessary::initialize("Driftwing");
	tessary::loadScenario();
	ResourceManager::load();

	Game* game = new MY_Game();
	game->init();
	while(game->isRunning) {
		game->performLoopStep();
	}

	delete game;
	ResourceManager::destruct();
	tessary::destruct();
	return 0;
}
