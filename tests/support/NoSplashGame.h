#pragma once

// A game that puts no splash scenes in front of its first scene, so that tests start at the scene they made
// (or add the splashes they want by hand).

#include "core/Game.h"

class NoSplashGame : public Game {
public:
	using Game::Game;
	void addSplashes() override {}
};
