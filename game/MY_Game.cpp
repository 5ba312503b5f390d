/*
 * Builds MY_Scene while passing it to Game's constructor; adds no splash scenes.
 */
#include "game/MY_Game.h"

#include "game/MY_Scene.h"

MY_Game::MY_Game() : Game(new MY_Scene(this), true, "test") {}

void MY_Game::addSplashes() {}
