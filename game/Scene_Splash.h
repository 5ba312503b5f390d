#pragma once

// Base of the splash scenes that run in front of a game's first scene: one picture fitted and centred in
// the window over a background colour, a jingle played once, a fade in and out over a fixed time, then a
// switch to the next scene that deletes the splash; releasing Enter cuts it short. Owns its shader count,
// its orthographic camera, its timer and one count on its jingle; the tree owns the picture's plane.

#include "core/Scene.h"

#include <string>

namespace tessary {
class Event;
}
class ComponentShaderBase;
class MeshEntity;
class OpenAL_Sound;
class OrthographicCamera;
class ShaderComponentAlpha;
class Texture;
class Timeout;

class Scene_Splash : public Scene {
public:
	float red;                           // background colour, 0 to 1
	float green;
	float blue;
	MeshEntity* plane;                   // the unit square showing the picture; owned by the scene's tree
	ComponentShaderBase* shader;         // the picture's shader; one count held, released by the destructor
	ShaderComponentAlpha* alphaComponent; // the picture's opacity (0 to 1); owned by the shader
	OrthographicCamera* camera;          // the scene's only camera, not in the tree: deleted by the destructor
	Timeout* timeout;                    // the display timer; deleted by the destructor
	float aspectRatio;                   // the picture's width / height once loaded; 1 before
	std::string nextScene;               // key of the scene switched to when the splash ends
	Texture* picture;                    // counted by the plane's mesh, which frees it; loaded at the start
	OpenAL_Sound* sound;                 // the jingle or null; one count held, released by the destructor

	// Takes over the picture and the sound (either auto-released); duration in seconds.
	Scene_Splash(Game* game, Texture* picture, OpenAL_Sound* sound, float duration, float red, float green,
		float blue);
	~Scene_Splash() override;

	Scene_Splash(const Scene_Splash&) = delete;
	Scene_Splash& operator=(const Scene_Splash&) = delete;

	// Starts the timer on the first call, runs it, fits the picture to the window, turns a released Enter
	// into an early "complete" (seen one update later), then the scene's own update.
	void update(Step* step) override;
	// Clears to the background colour, then draws the scene.
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	// "progress" listener: opacity rises over the first tenth of the time and falls over the last tenth.
	void fade(tessary::Event* event);
	// "start" listener: loads the picture, takes its aspect ratio and plays the jingle once.
	void onStart(tessary::Event* event);
	// "complete" listener: asks the game to switch to nextScene, deleting this splash.
	void onComplete(tessary::Event* event);

protected:
	// Sets the picture's opacity; it goes out at the next draw.
	void setAlpha(float alpha);
	// Shifts the picture's texture coordinate v by offset (top edge offset, bottom edge offset + 1).
	void setPictureOffset(float offset);
};
