#include "game/Scene_Splash.h"

#include "audio/OpenAL_Sound.h"
#include "core/Event.h"
#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Tessary.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "render/ComponentShaderBase.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentAlpha.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "render/Texture.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

Scene_Splash::Scene_Splash(Game* owner, Texture* splashPicture, OpenAL_Sound* splashSound, float duration,
	float r, float g, float b)
    : Scene(owner), red(r), green(g), blue(b), plane(nullptr), shader(new ComponentShaderBase(true)),
      alphaComponent(new ShaderComponentAlpha(shader, 0)), camera(nullptr), timeout(nullptr), aspectRatio(1.0f),
      picture(splashPicture), sound(splashSound) {
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1));
	shader->addComponent(alphaComponent);
	shader->compileShader();
	shader->incrementReferenceCount();

	// The default mouse-look camera goes with its wrapping transform; the orthographic one replaces it.
	Transform* cameraHolder = activeCamera->firstParent();
	childTransform->removeChild(cameraHolder);
	delete cameraHolder;
	cameras.pop_back();
	camera = new OrthographicCamera(0, 0, 0, 0, -1000, 1000);
	cameras.push_back(camera);
	activeCamera = camera;

	plane = new MeshEntity(MeshFactory::getSquareMesh(0.5f), shader);
	// A mesh entity counts its shader twice and gives back one count: drop the surplus now, so that the
	// splash's release and the plane's leave the shader at 0 and free it.
	shader->decrementAndDelete();
	childTransform->addChild(plane, true);
	plane->mesh->pushTexture(picture);

	if(sound != nullptr) {
		sound->incrementReferenceCount();
	}

	timeout = new Timeout(duration, [this](tessary::Event* event) { onComplete(event); });
	timeout->eventManager->addEventListener("progress", [this](tessary::Event* event) { fade(event); });
	timeout->eventManager->addEventListener("start", [this](tessary::Event* event) { onStart(event); });
}

Scene_Splash::~Scene_Splash() {
	shader->decrementAndDelete();
	delete timeout;
	if(sound != nullptr) {
		sound->decrementAndDelete();
	}
	// The camera is not in the tree, and the scene's own destructor deletes none of its cameras.
	delete camera;
}

void Scene_Splash::update(Step* step) {
	timeout->start();
	timeout->update(step);

	int width = 0;
	int height = 0;
	glfwGetWindowSize(tessary::window, &width, &height);
	camera->left = 0;
	camera->right = static_cast<float>(width);
	camera->bottom = 0;
	camera->top = static_cast<float>(height);

	if(plane != nullptr) {
		const float w = static_cast<float>(width);
		const float h = static_cast<float>(height);
		float sx = aspectRatio * h; // spans the height, bands left and right
		float sy = h;
		if(aspectRatio > w / h) {
			sx = w; // spans the width, bands above and below
			sy = w / aspectRatio;
		}
		plane->childTransform->scale(sx, sy, 1, false);
		plane->childTransform->translate(w * 0.5f, h * 0.5f, 0, false);
	}

	if(keyboard->keyJustUp(GLFW_KEY_ENTER)) {
		timeout->eventManager->triggerEvent("complete");
	}
	Scene::update(step);
}

void Scene_Splash::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if(!visible) {
		return;
	}
	renderOptions->clearColor[0] = red;
	renderOptions->clearColor[1] = green;
	renderOptions->clearColor[2] = blue;
	renderOptions->clearColor[3] = 1;
	glClearColor(red, green, blue, 1);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	Scene::render(matrixStack, renderOptions);
}

void Scene_Splash::load() {
	if(!loaded) {
		shader->load();
	}
	childTransform->load();
	NodeLoadable::load();
}

void Scene_Splash::unload() {
	if(loaded) {
		shader->unload();
	}
	childTransform->unload();
	NodeLoadable::unload();
}

void Scene_Splash::fade(tessary::Event* event) {
	const float p = event->getFloatData("progress");
	float alpha = 1;
	if(p <= 0.1f) {
		alpha = 10 * p;
	} else if(p >= 0.9f) {
		alpha = 10 * (1 - p);
	}
	setAlpha(alpha);
}

void Scene_Splash::onStart(tessary::Event* /*event*/) {
	picture->load();
	// A picture that could not be decoded may have no size: keep the square rather than divide by 0.
	if(picture->width > 0 && picture->height > 0) {
		aspectRatio = static_cast<float>(picture->width) / static_cast<float>(picture->height);
	}
	if(sound != nullptr) {
		sound->play(false);
	}
}

void Scene_Splash::onComplete(tessary::Event* /*event*/) {
	game->switchScene(std::string(nextScene), true);
}

void Scene_Splash::setAlpha(float alpha) {
	alphaComponent->alpha = alpha;
	shader->makeDirty();
	alphaComponent->dirty = true;
}

void Scene_Splash::setPictureOffset(float offset) {
	std::vector<Vertex>& vertices = plane->mesh->vertices;
	for(size_t i = 0; i < 4 && i < vertices.size(); ++i) {
		vertices[i].v = i < 2 ? offset : offset + 1;
	}
	plane->mesh->dirty = true;
}
