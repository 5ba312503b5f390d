#include "game/Scene_Splash_Engine.h"

#include "audio/OpenAL_SoundSimple.h"
#include "core/Event.h"
#include "core/Timeout.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Scene_Splash_Engine::Scene_Splash_Engine(Game* owner)
    : Scene_Splash(owner, new Texture("assets/engine basics/splash-engine.png", false, true, true),
                   new OpenAL_SoundSimple("assets/engine basics/Vantor 2.ogg", true, "sfx"), 10.0f, 0, 0, 0) {
	// The base fade is the last "progress" listener; this splash fades by its own curve instead.
	timeout->eventManager->listeners["progress"].pop_back();
	timeout->eventManager->addEventListener("progress", [this](tessary::Event* event) { animate(event); });
}

void Scene_Splash_Engine::animate(tessary::Event* event) {
	const float p = event->getFloatData("progress");

	float alpha;
	if(p < 0.4f) {
		alpha = std::pow(std::max(p, 0.0f) / 0.4f, 5.0f);
	} else {
		const float c = std::max(p - 0.925f, 0.0f) / 0.1f;
		alpha = (c - 2) * c + 1;
	}
	alpha -= static_cast<float>(std::rand() % 100) / 1000.0f; // flicker

	// Whole-number offsets show the picture in place (it repeats): it rolls in, rests from 60 % to 80 % of
	// the time and rolls away while fading.
	float offset;
	if(p <= 0.7f) {
		offset = -(std::pow(std::min(p, 0.6f) / 0.6f - 1, 3.0f) + 1) * 50;
	} else {
		offset = -25 * std::pow(4 * std::max(p - 0.8f, 0.0f), 5.0f);
	}
	offset += static_cast<float>(std::rand() % 50) / 10000.0f; // jitter
	setPictureOffset(offset);
	setAlpha(alpha);
}
