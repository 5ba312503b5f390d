#include "game/Scene_Splash_TessaryWorks.h"

#include "audio/OpenAL_SoundSimple.h"
#include "core/Easing.h"
#include "core/Event.h"
#include "core/Timeout.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/Texture.h"

#include <GL/glew.h>

Scene_Splash_TessaryWorks::Scene_Splash_TessaryWorks(Game* owner)
    : Scene_Splash(owner, new Texture("assets/engine basics/splash-tessaryworks.png", false, true, true),
                   new OpenAL_SoundSimple("assets/engine basics/Tessary Works.ogg", true, "sfx"), 4.0f, 0, 0, 0) {
	// Clamped, so the picture slides off the plane instead of repeating.
	plane->mesh->wrapMode = GL_CLAMP;
	timeout->eventManager->addEventListener("progress", [this](tessary::Event* event) { animate(event); });
}

void Scene_Splash_TessaryWorks::animate(tessary::Event* event) {
	const float p = event->getFloatData("progress");
	const float q = p > 0 ? p : 0;
	float offset = Easing::easeOutElastic(q, -1, 1, 0.75f, 1.2f, -1, 1.02f);
	if(p > 0.5f) {
		// Over the second half the picture leaves again, reaching -1 at the end.
		const float u = 2 * (p - 0.5f);
		offset -= (1.75f * u - 0.75f) * u * u;
	}
	setPictureOffset(offset);
}
