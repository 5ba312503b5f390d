/*
 * Builds a scene around a default camera. Each frame it sets the shared GL state and hands over
 * the lights, then draws the tree under its child transform.
 */
#include "core/Scene.h"

#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "core/Transform.h"
#include "render/Light.h"
#include "render/MatrixStack.h"
#include "render/MousePerspectiveCamera.h"
#include "render/RenderOptions.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

Scene::Scene(Game* owner)
    : game(owner), mouse(Mouse::getInstance()), keyboard(Keyboard::getInstance()), activeCamera(new MousePerspectiveCamera()) {
	cameras.push_back(activeCamera);
	childTransform->addChild(activeCamera, true);
}

Scene::~Scene() {
	// The lists are only emptied, not deleted: the tree owns the cameras, and the lights are not
	// owned.
	cameras.clear();
	lights.clear();
	activeCamera = nullptr;
}

void Scene::update(Step* step) {
	// Checked before Entity::update steps the children.
	if(keyboard->keyJustDown(GLFW_KEY_F12)) {
		game->takeScreenshot();
	}
	Entity::update(step);
}

void Scene::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if(!visible) {
		return;
	}
	glEnable(GL_SCISSOR_TEST);
	if(renderOptions->depthEnabled) {
		glEnable(GL_DEPTH_TEST);
	} else {
		glDisable(GL_DEPTH_TEST);
	}
	if(renderOptions->alphaEnabled) {
		glEnable(GL_ALPHA_TEST);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glBlendEquation(GL_FUNC_ADD);
	} else {
		glDisable(GL_ALPHA_TEST);
	}
	// Set before drawing so that every renderer in the tree can reach this scene's lights.
	renderOptions->lights = &lights;

	// The push and pop around the tree return the caller's matrix unchanged, and the reset means
	// the scene starts from a fresh matrix.
	matrixStack->pushMatrix();
	matrixStack->resetCurrentMatrix();
	matrixStack->setCamera(activeCamera);
	childTransform->render(matrixStack, renderOptions);
	matrixStack->popMatrix();

	// Cleared only after the whole tree has drawn, so every renderer sees this frame's light
	// changes.
	for(Light* light : lights) {
		light->lightDirty = false;
	}
}

void Scene::load() {
	Entity::load();
}

void Scene::unload() {
	Entity::unload();
}
