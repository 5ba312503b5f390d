#pragma once

// The root element of one screen's user interface: owns the physics world that holds every element's
// picking body, the orthographic camera that maps the layer's rectangle onto the window, and the mouse ray
// that marks every mouse-enabled element under the cursor each step. Draws its elements over the scene
// with depth testing off. Owns the world, the camera's holder transforms, the debug drawer (in its tree)
// and one count on its shader.

#include "render/OrthographicCamera.h"
#include "ui/NodeUI.h"

#include <btBulletDynamicsCommon.h>

class BulletDebugDrawer;
class ComponentShaderBase;
class Mouse;

class UILayer : public NodeUI {
public:
	btVector3 rayFrom;                 // start of the picking ray, layer pixels
	btVector3 rayDirection;            // (0, 0, 1): straight into the screen
	btVector3 rayTo;                   // end of the picking ray, layer pixels
	btTransform rayFromTransform;      // identity basis at rayFrom
	btTransform rayToTransform;        // identity basis at rayTo
	btCollisionWorld::AllHitsRayResultCallback rayCallback; // result of the last single-element ray test
	Mouse* mouse;                      // position source; process-wide, not owned
	Entity* cursor;                    // optional node that follows the mouse; not owned
	OrthographicCamera camera;         // the layer's projection; its bounds are the layer's rectangle
	BulletDebugDrawer* debugDrawer;    // mode 0; the last child of the child transform, which deletes it
	ComponentShaderBase* shader;       // texture and MVP; one count held, released by the destructor

	// Layer pixels; width and height stay 0 until a resize changes the bounds.
	UILayer(float left, float right, float bottom, float top);
	// Deletes the tree (every element leaves the world), then the shader count, then the world, then the
	// camera's holders.
	~UILayer() override;

	// Takes new bounds; the same four values do nothing. The width and height follow, every ratio in the
	// layer is resolved again and every element is invalidated, so it is placed and drawn anew.
	void resize(float left, float right, float bottom, float top);
	// Marks every mouse-enabled element at or below the node whose picking body the ray crosses.
	void hitTest(NodeChild* node);

	// Updates the elements, keeps the debug drawer last, then casts the ray and moves the cursor.
	void update(Step* step) override;
	// Draws the tree under the layer's camera with depth testing off; both are left as found except the
	// stack's projection and view.
	void render(MatrixStack* stack, RenderOptions* options) override;
	void load() override;
	void unload() override;

private:
	// Gives the camera a parent for its view matrix; deleted by the destructor after the camera leaves it.
	Transform* cameraHolder;

	void resetRayCallback();
};
