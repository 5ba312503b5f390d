#pragma once

// The ship game's Game: its one scene, MY_Scene, is the first scene under the key "test", and it shows no
// splash scenes. The scene is owned through Game's scene map.

#include "core/Game.h"

class MY_Game : public Game {
public:
	// Builds the game scene at once: the scenario must be current and loaded, the GL context current.
	MY_Game();

	// No splash scenes: the game starts directly at "test".
	void addSplashes() override;
};
