#pragma once

// The makers' stock splash: their logo over black for 4 seconds with their jingle, fading in and out while
// the picture slides in with an elastic bounce and slides out again. Adds nothing to own.

#include "game/Scene_Splash.h"

class Scene_Splash_TessaryWorks : public Scene_Splash {
public:
	explicit Scene_Splash_TessaryWorks(Game* game);

	// "progress" listener after the base fade: the picture's vertical offset.
	void animate(tessary::Event* event);
};
