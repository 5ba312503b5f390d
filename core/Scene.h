#pragma once

// One screen of a game: an entity whose child transform is the root of everything the screen shows, with
// the game that runs it, the input singletons, the active camera and the camera list. F12 saves a
// screenshot; rendering sets the GL state every frame of the scene shares, then draws the tree.

#include "core/Entity.h"

#include <vector>

class Camera;
class Game;
class Keyboard;
class Light;
class Mouse;

class Scene : public Entity {
public:
	Game* game;                  // runs the scene; not owned
	Mouse* mouse;                // process-wide; not owned
	Keyboard* keyboard;          // process-wide; not owned
	Camera* activeCamera;        // the camera render draws with; the default one is owned by the tree
	std::vector<Camera*> cameras; // the scene's cameras; not owned (the tree owns them)
	std::vector<Light*> lights;   // handed to renderers through the render options; not owned

	explicit Scene(Game* game);
	~Scene() override;

	void update(Step* step) override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;
};
