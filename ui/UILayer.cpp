#include "ui/UILayer.h"

#include "core/Mouse.h"
#include "core/Transform.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"

#include <GL/glew.h>

namespace {
constexpr float rayDepth = 1000; // layer units: the ray runs from -rayDepth to +rayDepth in z
} // namespace

UILayer::UILayer(float left, float right, float bottom, float top)
    : NodeUI(new BulletWorld(0, -9.8f, 0), true),
      rayFrom(0, 0, -rayDepth),
      rayDirection(0, 0, 1),
      rayTo(0, 0, rayDepth),
      rayFromTransform(btMatrix3x3::getIdentity(), rayFrom),
      rayToTransform(btMatrix3x3::getIdentity(), rayTo),
      rayCallback(rayFrom, rayTo),
      mouse(Mouse::getInstance()),
      cursor(nullptr),
      camera(left, right, bottom, top, -rayDepth, rayDepth),
      debugDrawer(new BulletDebugDrawer(world->world)),
      shader(new ComponentShaderBase(true)),
      cameraHolder(new Transform()) {
	shader->addComponent(new ShaderComponentTexture(shader, -1));
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->compileShader();
	shader->incrementReferenceCount();

	// The holder stays at the origin, so the camera's view looks from the origin.
	cameraHolder->addChild(&camera, true);

	debugDrawer->setDebugMode(0);
	world->world->setDebugDrawer(debugDrawer);
	childTransform->addChild(debugDrawer, false);
}

UILayer::~UILayer() {
	// The drawer goes with the tree; the world must not keep pointing at it.
	world->world->setDebugDrawer(nullptr);
	debugDrawer = nullptr;
	// Every element leaves the world here, while the world still exists. The Entity part must not delete
	// the tree a second time.
	delete childTransform;
	childTransform = nullptr;
	ownsChildTransform = false;

	shader->decrementAndDelete();
	shader = nullptr;

	// The world frees the layer's own picking body and its motion state; the body part then frees only
	// the shape.
	delete world;
	world = nullptr;
	body = nullptr;

	// The camera is a member, not a heap node: take it out before its holders are deleted.
	if(!camera.parents.empty()) {
		Transform* wrapper = camera.parents.front();
		wrapper->removeChild(&camera);
	}
	delete cameraHolder;
	cameraHolder = nullptr;
}

void UILayer::resize(float left, float right, float bottom, float top) {
	if(left == camera.left && right == camera.right && bottom == camera.bottom && top == camera.top) {
		return;
	}
	camera.left = left;
	camera.right = right;
	camera.bottom = bottom;
	camera.top = top;
	setWidth(right - left);
	setHeight(top - bottom);
	// Placement and pictures depend on the sizes just resolved.
	applyToChildren(&NodeUI::invalidate, false);
}

void UILayer::resetRayCallback() {
	rayCallback = btCollisionWorld::AllHitsRayResultCallback(rayFrom, rayTo);
}

void UILayer::hitTest(NodeChild* node) {
	NodeUI* element = dynamic_cast<NodeUI*>(node);
	if(element != nullptr && element->mouseEnabled && element->shape != nullptr && element->body != nullptr) {
		resetRayCallback();
		btCollisionWorld::rayTestSingle(rayFromTransform, rayToTransform, element->body, element->shape,
			element->body->getWorldTransform(), rayCallback);
		element->hitByRay = rayCallback.m_collisionObject != nullptr;
	}
	if(Entity* entity = dynamic_cast<Entity*>(node)) {
		if(entity->childTransform != nullptr) {
			hitTest(entity->childTransform);
		}
	} else if(Transform* transform = dynamic_cast<Transform*>(node)) {
		for(size_t i = 0; i < transform->children.size(); ++i) {
			hitTest(transform->children[i]);
		}
	}
}

void UILayer::update(Step* step) {
	childTransform->update(step);

	if(childTransform->children.empty() || childTransform->children.back() != debugDrawer) {
		// Re-adding moves it to the end.
		childTransform->addChild(debugDrawer, false);
	}

	const float x = static_cast<float>(mouse->x);
	const float y = static_cast<float>(mouse->y);
	if(mouseEnabled) {
		rayFrom = btVector3(x, y, -rayDepth);
		rayDirection = btVector3(0, 0, 1);
		rayTo = btVector3(x, y, rayDepth);
		rayFromTransform = btTransform(btMatrix3x3::getIdentity(), rayFrom);
		rayToTransform = btTransform(btMatrix3x3::getIdentity(), rayTo);
		resetRayCallback();
		hitTest(this);
	}

	if(cursor != nullptr && !cursor->parents.empty()) {
		cursor->parents.front()->translate(x, y, 0, false);
	}
}

void UILayer::render(MatrixStack* stack, RenderOptions* options) {
	if(!visible) {
		return;
	}
	const bool depthWasEnabled = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
	glDisable(GL_DEPTH_TEST);
	Shader* previousOverride = options->overrideShader;

	stack->pushMatrix();
	stack->setProjectionMatrix(camera.getProjectionMatrix());
	stack->setViewMatrix(camera.getViewMatrix());
	childTransform->render(stack, options);
	stack->popMatrix();

	if(depthWasEnabled) {
		glEnable(GL_DEPTH_TEST);
	}
	options->overrideShader = previousOverride;
}

void UILayer::load() {
	if(!loaded) {
		shader->load();
	}
	NodeUI::load();
}

void UILayer::unload() {
	if(loaded) {
		shader->unload();
	}
	NodeUI::unload();
}
