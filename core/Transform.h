#pragma once

// A node of the scene-graph tree: a local placement (translation, rotation, scale) with lazily cached
// matrices, and an ordered list of child nodes. The transform owns its children: on destruction it
// releases children that are shared resources (reference count) and deletes every other child.

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeUpdatable.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

class ComponentShaderBase;
class MeshInterface;

class Transform : public virtual NodeChild,
                  public virtual NodeLoadable,
                  public virtual NodeRenderable,
                  public virtual NodeUpdatable {
public:
	// Debug switch, off as built: when set, every transform draws its local axes (red x, green y, blue z,
	// one unit long, 5 pixels wide) after its children.
	static bool drawIndicators;
	// Build-time switch, off: debug names would label transforms through makeDebugName/makeDebugLabel.
	static constexpr bool debugNames = false;

	// The axes' shared shader and six-vertex line mesh, built on first need while a context is current
	// (never by a constructor, which may run before start-up). Owned here: freed only by
	// releaseIndicatorStatics, which shut-down calls while their context still exists.
	static ComponentShaderBase* indicatorShader;
	static MeshInterface* indicatorMesh;
	static bool staticsPending; // true until the statics are built (again after a release)

	glm::vec3 translationVector{0.0f};               // world units, relative to the first parent's frame
	glm::vec3 scaleVector{1.0f};                     // factor per axis
	glm::quat orientation = glm::quat(1, 0, 0, 0);   // rotation (w first); not kept normalised

	bool translationMatrixDirty = true;
	glm::mat4 translationMatrix = glm::mat4(1.0f);
	bool scaleMatrixDirty = true;
	glm::mat4 scaleMatrix = glm::mat4(1.0f);
	bool orientationMatrixDirty = true;
	glm::mat4 orientationMatrix = glm::mat4(1.0f);
	bool orientationScaleMatrixDirty = true;
	glm::mat4 orientationScaleMatrix = glm::mat4(1.0f); // rotation x scale
	bool modelMatrixDirty = true;
	glm::mat4 modelMatrix = glm::mat4(1.0f);            // translation x rotation x scale

	bool isIdentity = true; // never moved: rendering skips the model multiply; never returns to true
	glm::mat4 cumulativeModelMatrix = glm::mat4(1.0f); // world matrix cache; its flag is cumulativeModelMatrixDirty

	// Owned: the destructor releases resources (decrementAndDelete) and deletes every other child, last first.
	// A non-resource node belongs to at most one list; a resource may sit in several, counted per list.
	std::vector<NodeChild*> children;

	Transform();
	~Transform() override;
	Transform(const Transform&) = delete;
	Transform& operator=(const Transform&) = delete;

	// Placement. Each marks the affected caches and this subtree's world matrices dirty.
	void translate(float x, float y, float z, bool relative);
	void scale(float x, float y, float z, bool relative);
	// Degrees about an axis used as given (not normalised), applied in this transform's own frame.
	void rotate(float angle, float x, float y, float z);
	void setOrientation(const glm::quat& newOrientation);

	glm::mat4 getTranslationMatrix();
	glm::mat4 getOrientationScaleMatrix();
	glm::mat4 getModelMatrix();
	// First parent's world matrix x the local model matrix (the local one for a transform without parents).
	glm::mat4 getCumulativeModelMatrix();

	// Adds the child (appended). With underNewTransform the child goes under a new wrapping transform,
	// which is added instead and returned; otherwise returns null. Refuses (null, error) a transform that
	// is already an ancestor of this one.
	virtual Transform* addChild(NodeChild* child, bool underNewTransform);
	// As addChild, inserted at the index (counted after taking the child out of this list if it was in it).
	virtual Transform* insertChild(NodeChild* child, unsigned int index, bool underNewTransform);
	// Takes the child at the index off the list (not deleted) and tells it.
	virtual void removeChildAtIndex(unsigned int index);
	// Takes the last occurrence of the child off the list (not deleted) and tells it; its former
	// position, or -1 when absent.
	virtual int removeChild(NodeChild* child);
	virtual bool hasChild(NodeChild* child);
	// Searches child transforms recursively; nodes under an entity's own transform are not found.
	virtual bool hasDescendant(NodeChild* child);
	// Debug-name hooks; without debugNames they do nothing.
	virtual void makeDebugName(const std::string& name);
	virtual void makeDebugLabel(const std::string& label);

	void addParent(Transform* parent) override;
	void makeCumulativeModelMatrixDirty() override;
	void printHierarchy(unsigned int depth, bool last, std::vector<unsigned int>& openLevels) override;
	void load() override;
	void unload() override;
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void update(Step* step) override;

	// Builds the indicator statics when pending, else loads both and points the mesh at the shader. Needs a
	// current context; does nothing before start-up.
	static void loadIndicatorStatics();
	// Unloads the indicator mesh, then its shader (kept for a later load).
	static void unloadIndicatorStatics();
	// Deletes both statics (their GL objects with them) and marks them pending, so the next context builds
	// its own. Called by shut-down before the context goes.
	static void releaseIndicatorStatics();

private:
	static constexpr unsigned int appendIndex = ~0u; // placeChild: append instead of inserting
	Transform* placeChild(NodeChild* child, unsigned int index, bool underNewTransform);
	// Tells a child leaving this list, and marks it dirty since its world matrix may have built on this one.
	void detach(NodeChild* child);
	void markPlacementChanged();
	// The axes of this transform's frame with the indicator statics, 5 pixels wide; the shader in the
	// options and the line width are restored afterwards.
	void drawIndicator(MatrixStack* matrixStack, RenderOptions* renderOptions);
};
