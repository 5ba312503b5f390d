#pragma once

// The application object: owns the program's scenes by key, runs the fixed-step main loop one call at a
// time (time, input, update, draw, swap, input reset, deferred scene switch), chains optional splash scenes
// in front of the first scene, and saves screenshots. Games derive from it to pick their scenes.

#include "core/NodeLoadable.h"
#include "core/NodeUpdatable.h"

#include <map>
#include <string>

class Keyboard;
class Mouse;
class Scene;
class Scene_Splash;

class Game : public virtual NodeUpdatable, public virtual NodeLoadable {
public:
	// The hidden sequence of key releases that toggles keySequenceFlag (GLFW key codes).
	static const int KEY_SEQUENCE[10];

	double accumulator = 0;          // seconds of clock time not yet consumed by steps
	double lastTime = 0;             // seconds: the clock at the previous performLoopStep
	double fpsLastTime;              // seconds: start of the current frame-count second
	int fpsFrames = 0;               // steps counted in the current second
	unsigned int splashCount = 0;    // splash scenes added so far
	Mouse* mouse;                    // process-wide; not owned
	Keyboard* keyboard;              // process-wide; not owned
	bool isRunning;                  // the entry point loops while set
	bool printFpsEnabled = true;     // count steps and log them each second
	Scene* currentScene;             // the scene updated and drawn (owned through scenes)
	std::string currentSceneKey;
	std::map<std::string, Scene*> scenes; // owned: deleted with the game or by a deleting switch
	bool switchingScene = false;     // a switch is pending until the end of the step
	std::string newSceneKey;         // key of the pending switch
	bool deleteOldScene = false;     // the pending switch deletes the scene it leaves
	bool autoResize = true;          // draw fits the viewport to the window each frame
	int viewportX = 0;               // the last viewport set, pixels
	int viewportY = 0;
	int viewportWidth = 0;
	int viewportHeight = 0;
	int keySequencePosition = 0;     // 0-9: the next key awaited in the hidden sequence
	bool keySequenceFlag = false;    // toggled by the hidden sequence
	int screenshotsRequested = 0;    // shots asked for and not yet saved; saved with the step's frame

	Game(Scene* firstScene, bool isRunning, const std::string& firstSceneKey);
	~Game() override;

	// Prepares the splash chain and picks the first current scene; called once after construction.
	void init();
	// One call of the main loop: runs at most one fixed step, and only when one is due.
	void performLoopStep();
	void update(Step* step) override;
	virtual void addSplashes();
	virtual void draw();
	virtual void setViewport(int x, int y, int width, int height);
	// Requests a switch to the scene under key at the end of the current step.
	void switchScene(const std::string& key, bool deleteOld);
	void addSplash(Scene_Splash* splash);
	void printFps();
	void load() override;
	void unload() override;
	// Asks for a shot of the frame this step draws: performLoopStep saves it after the drawing, before the
	// swap. Each call is one shot; a call between steps, or one whose frame the window changed size under,
	// is saved with the next step's frame.
	void takeScreenshot();
	// Saves the default frame buffer at the current viewport as "data/screenshots/<timestamp>.tga"; later
	// shots in the same second get "_2", "_3", ... before ".tga", and no existing file is written over. A file
	// that cannot be written whole (a full disk) is removed and reported as not saved.
	void saveScreenshot();

private:
	// Whether the frame just drawn is whole at the viewport: with a viewport that follows the window, the
	// window kept the viewport's size through the drawing and the back buffer covers it. Always true for a
	// viewport the caller sets.
	bool frameDrawnWhole();
};
