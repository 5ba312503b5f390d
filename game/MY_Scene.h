#pragma once

// The ship game's one scene: a ship over an endless scrolling cloud plane seen from a chase camera, rings
// that drift toward it and score when caught, a trail of puffs, looping music and the score label. The 3D
// pass is drawn into a low-resolution frame buffer stretched over the window, the HUD on top. The scene's
// tree owns clouds, ship, camera, rings and puffs; the scene owns its physics world, timers and UI layer
// and holds one count on each of its shaders, its render surface and its frame buffer.

#include "core/Scene.h"
#include "ui/UILayer.h"

#include <string>
#include <utility>
#include <vector>

class BulletMeshEntity;
class BulletWorld;
class ComponentShaderBase;
class ComponentShaderText;
class MeshInterface;
class OpenAL_Sound;
class PerspectiveCamera;
class RenderSurface;
class Shader;
class StandardFrameBuffer;
class TextLabel;
class Texture;
class Timeout;

namespace tessary {
class Event;
}

class MY_Scene : public Scene {
public:
	// The five counted resources: one count each held by the scene, given back by the destructor.
	Shader* renderSurfaceShader;       // "assets/RenderSurface" file shader; auto-released
	RenderSurface* renderSurface;      // stretches the low-resolution frame over the window
	StandardFrameBuffer* frameBuffer;  // the low-resolution frame; unloaded and released by the destructor
	ComponentShaderBase* baseShader;   // MVP + texture: every game mesh; auto-released
	ComponentShaderText* textShader;   // the score label's glyphs; auto-released

	BulletWorld* world;                // gravity (0, -9.8, 0); owned, deleted after the tree
	UILayer uiLayer;                   // the HUD root, resized to the window every update
	BulletMeshEntity* clouds;          // static plane y = 0; owned by the tree
	BulletMeshEntity* ship;            // mass 10, moves in x and y only; owned by the tree
	PerspectiveCamera* camera;         // the chase camera, hung under the ship; owned by the tree
	float cameraDistance = 3.0f;       // world units behind the ship, eased toward half the speed
	float bounds = 10.0f;              // world units: soft walls in x and y, scale of the ring spawn area
	float score = 0.0f;                // 10 per ring
	float ringCatchDistanceSq = 3.0f;  // squared world units: a ring nearer than this is caught
	TextLabel* scoreLabel;             // "SCORE: " and the score; owned by the UI layer's tree
	std::vector<BulletMeshEntity*> rings; // live rings in spawn order; owned by the tree
	std::vector<BulletMeshEntity*> puffs; // live trail puffs in spawn order; owned by the tree
	Timeout* trailTimer;               // 0.05 s: one puff per completion; owned, deleted by the destructor
	Timeout* ringTimer;                // 0.5 s: one ring per completion; owned, deleted by the destructor
	float roll = 0.0f;                 // degrees: the ship's eased roll about z
	OpenAL_Sound* music;               // "BGM", looped; updated every step; owned by its asset
	OpenAL_Sound* blip;                // "BLIP", played once per caught ring; owned by its asset
	// Textures appended (with a count) to meshes the scene does not own: the ship, puff and ring meshes of
	// their assets, or the DEFAULT mesh standing in for one, which outlives this scenario's textures. The
	// destructor takes each back.
	std::vector<std::pair<MeshInterface*, Texture*>> lentTextures;

	// Builds everything from the current scenario's assets; the GL context must be current.
	explicit MY_Scene(Game* game);
	// Deletes the tree (every body leaves the world), takes back the lent textures, gives back the five
	// counts, then frees world and timers. The scenario whose assets the scene uses must still exist.
	~MY_Scene() override;

	// One step of play: physics, timers, cloud scroll, puffs, rings and score, steering, walls, roll,
	// camera distance, HUD size, then the tree and the HUD.
	void update(Step* step) override;
	// The tree into the low-resolution frame buffer, that frame over the window, then the HUD.
	void render(MatrixStack* stack, RenderOptions* options) override;
	void load() override;
	void unload() override;

	// Trail timer completion: a puff at the ship with a random size, spin and kick; restarts the timer.
	void spawnPuff(tessary::Event* event, MeshInterface* puffMesh);
	// Ring timer completion: a ring far ahead at a random place and spin; restarts the timer.
	void spawnRing(tessary::Event* event, MeshInterface* ringMesh);

	// The low-resolution frame size for a window (pixels): divided by how often 240 fits into its height,
	// or, for a window at most 240 high, how often 320 fits into its width; at least 320 x 240.
	static void lowResolutionSize(int windowWidth, int windowHeight, int& width, int& height);
	// The score as the label shows it: "SCORE: " and the float in the stream's default notation.
	static std::string scoreText(float score);
	// The first mesh of a mesh asset; an asset without meshes gives the DEFAULT asset's first, with a warning.
	static MeshInterface* firstMesh(const std::string& id);

private:
	// A mesh body in the world, drawn with the base shader; no collider or body yet.
	BulletMeshEntity* makeBody(MeshInterface* mesh);
	// Appends the texture to a mesh the scene does not own and notes it in lentTextures.
	void lendTexture(MeshInterface* mesh, Texture* texture);
	// Takes a puff or ring out of the tree and deletes it (and its body) with its holder transform.
	void retire(BulletMeshEntity* entity);
	// Moves every cloud v by the step's scroll, then takes the same whole number off all of them.
	void scrollClouds();
};
