#pragma once

// Base of every user-interface element: a scene entity that is also a static physics body (its picking body
// in the UI layer's world), with a box model of margins, paddings and an inner size (UIUnit lengths, pixels
// of the layer's space, y upward), a tinted background square and child elements, mouse events on its own
// event manager, and drawing either directly or through a frame buffer of its own.
// Owns its node tree (through the child transform), its picking shape and body, and its off-screen objects.

#include "core/EventManager.h"
#include "physics/NodeBulletBody.h"
#include "ui/UIUnit.h"

#include <cstdint>
#include <functional>

class ComponentShaderBase;
class MatrixStack;
class MeshEntity;
class Mouse;
class OrthographicCamera;
class Plane;
class RenderOptions;
class StandardFrameBuffer;
class Texture;
class Transform;
class TriMesh;

class NodeUI : public NodeBulletBody {
public:
	enum RenderMode : int32_t {
		ENTITIES = 0, // background and children drawn every frame
		TEXTURE = 1   // drawn into the element's frame buffer when dirty, shown as one textured square
	};

	// Shared background and frame-surface shader: MVP, texture (no discard), tint, alpha, depth offset. Made
	// by the first element of a context; holds one count of its own until releaseBackgroundShader, so it
	// outlives every element of that context.
	static ComponentShaderBase* backgroundShader;
	// The six-vertex mesh whose positions every picking hull is built from; made by the first collider
	// update, never drawn (holds no GL objects) and never deleted.
	static TriMesh* colliderMesh;

	tessary::EventManager eventManager; // "mousedown", "mouseup", "click", "mousein", "mouseout", "mousewheel"
	bool mouseEnabled;                  // picked by the layer's ray, raises mouse events

	UIUnit marginLeft;   // space outside the background, pixels or ratio of the parent's inner size
	UIUnit marginRight;
	UIUnit marginBottom;
	UIUnit marginTop;
	UIUnit paddingLeft;  // space between the background edge and the contents
	UIUnit paddingRight;
	UIUnit paddingBottom;
	UIUnit paddingTop;

	Mouse* mouse;            // the process-wide mouse; not owned
	bool isHovered = false;  // the ray was over the element at its last update
	bool isDown = false;     // the left button went down over the element and has not come up

	Transform* contents;     // holds one wrapping transform per child element; owned by the tree

	UIUnit width;            // inner width
	UIUnit height;           // inner height

	float backgroundTint[3] = {0.0f, 0.0f, 0.0f}; // background colour minus one, per channel
	float backgroundAlpha = 1.0f;                 // background opacity, 0 to 1

	NodeUI* parent = nullptr; // the element this one was added to; not owned

	Plane* background;        // unit square scaled to the background size; owned by the tree

	// Off-screen objects, made on first need in TEXTURE mode, deleted by unload and the destructor.
	OrthographicCamera* frameCamera = nullptr; // maps the outer box onto the frame buffer
	StandardFrameBuffer* frameBuffer = nullptr; // outer box size, whole pixels
	Texture* frameTexture = nullptr;            // the last picture; counted and released by the surface's mesh
	MeshEntity* frameSurface = nullptr;         // the square the picture is shown on (not in the tree)

	int32_t boxSizing = 1; // 1: pixel and ratio sizes include margins and paddings; 0: they are the inner size
	bool hitByRay = false; // set by the layer's hit test

	Transform* margin;     // translated by the bottom-left margin; owned by the tree
	Transform* padding;    // translated by the bottom-left padding; owned by the tree

	// The part of the last picture that holds anything, in frame pixels from the bottom left: columns
	// [coveredLeft, coveredRight), rows [coveredBottom, coveredTop); all 0 for a fully transparent picture.
	// Only this part is shown: everywhere else the picture is transparent black, which blending leaves as is.
	int coveredLeft = 0;
	int coveredBottom = 0;
	int coveredRight = 0;
	int coveredTop = 0;

	bool frameDirty = false; // the picture changed since it was last drawn
	bool layoutDirty = true; // sizes are recomputed at the next update
	RenderMode renderMode = ENTITIES;

	// The world receives the picking body (the UI layer's world). The element starts with opaque white,
	// zero margins and paddings, a size of 0 x 0 pixels, and picking as asked.
	NodeUI(BulletWorld* world, bool mouseEnabled);
	~NodeUI() override;

	virtual void down();
	virtual void up();
	virtual void click();
	virtual void in();
	virtual void out();

	// Resolves automatic sizes from the contents, scales the background and places margin and padding.
	virtual void autoResize();
	// The background becomes exactly (r, g, b, a); the picture is marked dirty.
	virtual void setBackgroundColour(float r, float g, float b, float a);
	// Draws the element's tree into its frame buffer and returns the picture; null (nothing drawn) for an
	// outer box less than one pixel wide or high.
	virtual Texture* renderFrame();
	// The square the picture is shown on, made on first call.
	virtual MeshEntity* getFrameSurface();

	// Pixels. With includePadding and includeMargin the sides are added to the inner size.
	virtual float getWidth(bool includePadding, bool includeMargin);
	virtual float getInnerWidth();
	virtual float getHeight(bool includePadding, bool includeMargin);
	virtual float getInnerHeight();

	// Sets the child's parent, invalidates this element and everything below, resolves the child's ratios
	// against this element and hangs it under a new wrapper in the contents; returns the wrapper.
	virtual Transform* addChild(NodeUI* child);
	// Takes the child out (the child survives and belongs to the caller) and deletes its wrapper; the
	// wrapper's former index, or -1 when the child is not in the contents.
	virtual int removeChild(NodeUI* child);
	// Depth first, children before their parent; this element last when includeSelf.
	virtual void applyToChildren(std::function<void(NodeUI*)> f, bool includeSelf);
	// The largest outer width (height) of the child elements, at least 0.
	virtual float getContentsWidth();
	virtual float getContentsHeight();
	// Places the margin and padding transforms by the bottom-left margin and padding.
	virtual void repositionChildren();

	// The unit rule on all four margins or paddings; nothing is resolved or marked dirty.
	void setMargin(float v);
	void setPadding(float v);
	// Negative: automatic; 0 to 1.00001: ratio of the parent's inner size; above: pixels.
	void setWidth(float v);
	void setHeight(float v);
	// Pixels; with box sizing 1 the margins and paddings are taken off first. Not clamped.
	void setPixelWidth(float w);
	void setPixelHeight(float h);
	// Resolve every ratio of this element against the parent (0 without one), then its children.
	void resolveHorizontalUnits(NodeUI* parent);
	void resolveVerticalUnits(NodeUI* parent);
	// Resolve the ratios of every child element against the reference.
	void resolveChildrenHorizontalUnits(NodeUI* reference);
	void resolveChildrenVerticalUnits(NodeUI* reference);
	// Marks the element's picture and layout dirty; handed to applyToChildren.
	static void invalidate(NodeUI* element);
	// Frees the shared background shader's program and gives back the static's count; the next element
	// builds a new one. Shut-down calls it while the context still exists.
	static void releaseBackgroundShader();

	// Enabling sizes the element and builds its picking body; disabling frees the shape, the body and its
	// motion state.
	void setMouseEnabled(bool enabled);
	// Rebuilds the picking body over the background's current rectangle in the layer's space.
	void updateCollider();
	// True when this element or a visible descendant needs redrawing; marks this picture dirty when a
	// descendant does.
	bool isDirty();
	void renderDirect(MatrixStack* stack, RenderOptions* options);
	void renderTexture(MatrixStack* stack, RenderOptions* options);

	// Moves the wrapper that holds the element in its parent's contents; the element's own transform stays
	// at the origin. Nothing for an element without a parent transform.
	void translatePhysical(float x, float y, float z, bool relative) override;

	// Delivers the queued events, lays out when dirty, runs picking and the mouse state machine when mouse
	// enabled, then updates the tree.
	void update(Step* step) override;
	void setVisible(bool visible) override;
	void render(MatrixStack* stack, RenderOptions* options) override;
	void load() override;
	void unload() override;

protected:
	// Calls f on each child element under the contents, in order, with the wrapping transform that places it.
	void forEachChildElement(const std::function<void(Transform* wrapper, NodeUI* element)>& f);

private:
	// Calls f on each child element under the contents, in order.
	void forEachChild(const std::function<void(NodeUI*)>& f);
	// Deletes the off-screen objects and clears their pointers.
	void deleteFrameObjects();
	// Finds the covered part of the picture from its pixels.
	void measureCoveredPart();
	// Shows the covered part of the picture with the caller's stack and options.
	void showCoveredPart(MatrixStack* stack, RenderOptions* options);
};
