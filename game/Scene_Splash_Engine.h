#pragma once

// The engine's stock splash: its logo over black for 10 seconds with its jingle, fading in and out with a
// flicker while the picture rolls into place, rests, and rolls away. Adds nothing to own.

#include "game/Scene_Splash.h"

class Scene_Splash_Engine : public Scene_Splash {
public:
	explicit Scene_Splash_Engine(Game* game);

	// "progress" listener, in place of the base fade: opacity and picture offset with a little jitter.
	void animate(tessary::Event* event);
};
