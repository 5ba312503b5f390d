#pragma once

// Base of the splash scenes that run in front of a game's first scene; each names the scene that follows it.

#include "core/Scene.h"

#include <string>

class Scene_Splash : public Scene {
public:
	std::string nextScene; // key of the scene switched to when the splash ends

	using Scene::Scene;
};
