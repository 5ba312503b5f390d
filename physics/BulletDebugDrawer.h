#pragma once

// Lets a physics world draw its own contents (shapes, contact points, bounds, as its mode asks) with
// immediate-mode GL lines and triangles. It is Bullet's debug-draw interface and an entity, so it draws
// when the tree it hangs in renders. Owns its shader; the world only points at the drawer.

#include "core/Entity.h"

#include <LinearMath/btIDebugDraw.h>

class btCollisionWorld;
class ComponentShaderBase;

class BulletDebugDrawer : public btIDebugDraw, public Entity {
public:
	int debugMode = 0; // Bullet's debug-draw mode bits; 0 asks for nothing
	// Not owned: the world render asks to draw itself, or null (then render draws nothing). Whoever deletes
	// the world first clears this; a deleted BulletWorld clears it in every drawer made for it, attached or not.
	btCollisionWorld* world;
	// Owned outright (not counted): made and loaded by the constructor, deleted by the destructor.
	ComponentShaderBase* shader;

	// Registers the drawer among the live drawers, so that its world can find it when it is deleted.
	explicit BulletDebugDrawer(btCollisionWorld* world);
	// Detaches itself from its world when it is still that world's drawer (the world would otherwise call
	// a deleted drawer from its next step or draw), leaves the live drawers, then deletes the shader.
	~BulletDebugDrawer() override;

	// Clears the world of every live drawer made for this world, which is being deleted; the world's holder
	// calls it (BulletWorld does), whether the world holds one of those drawers or not.
	static void forgetWorld(const btCollisionWorld* world);

	BulletDebugDrawer(const BulletDebugDrawer&) = delete;
	BulletDebugDrawer& operator=(const BulletDebugDrawer&) = delete;

	// The world draws over everything with lines 2.5 pixels wide, through the drawer's shader; the line
	// width, the depth test and the shader colour attribute's current value are put back as they were. The
	// shader stays current and in the options.
	void render(MatrixStack* stack, RenderOptions* options) override;
	// The shader, then the child transform.
	void load() override;
	void unload() override;

	using btIDebugDraw::drawSphere;
	using btIDebugDraw::drawTriangle;

	void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
		const btVector3& toColor) override;
	void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
	// A solid sphere of six quad strips around p.
	void drawSphere(const btVector3& p, btScalar radius, const btVector3& color) override;
	// One flat triangle with the normal of its winding.
	void drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& color,
		btScalar alpha) override;
	// A line from the point along the normal; distance and lifetime are not shown.
	void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance, int lifeTime,
		const btVector3& color) override;
	// Writes the text and a line feed to standard output, as data: a '%' in it is printed, not interpreted.
	void reportErrorWarning(const char* text) override;
	// Sets the raster position only; the text is not drawn.
	void draw3dText(const btVector3& location, const char* text) override;
	void setDebugMode(int mode) override;
	int getDebugMode() const override;
};
