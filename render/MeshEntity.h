#pragma once

// A scene entity that shows one mesh with one shader. The mesh hangs under a transform of its own inside
// the entity's child transform; while the entity renders, its shader (or the frame's override shader) is
// the one the mesh draws with. Holds one count on the mesh and counts on the shader (see the constructor).
// Entity is a virtual base so that a class which is both a mesh entity and a physics body has one Entity
// part and one child transform.

#include "core/Entity.h"
#include "render/NodeShadable.h"

class MeshInterface;
class Shader;
class Transform;

class MeshEntity : public virtual Entity, public NodeShadable {
public:
	// Never null. One count held by this entity; the child transform gives it back when the entity is
	// destroyed with it, and deletes the mesh then if that was the last count of an auto-released mesh.
	MeshInterface* mesh;
	// The wrapper made to hold the mesh inside childTransform; owned (and deleted) by childTransform.
	Transform* meshTransform;

	// A non-null shader is counted twice (mixin and constructor) and only one count is given back by the
	// destructor; the mesh and shader are loaded if needed and the mesh's attributes pointed at the shader.
	MeshEntity(MeshInterface* mesh, Shader* shader);
	// Gives back one shader count; the mesh goes with the child transform.
	~MeshEntity() override;

	// Replaces the shader. Throws std::runtime_error("shader not compiled; cannot setShader") for a
	// non-null shader that is not compiled, changing nothing. Null drops the current shader by a plain
	// decrement (never deleted here). With configureDefaultAttributes the entity is loaded (virtual load).
	virtual void setShader(Shader* shader, bool configureDefaultAttributes);

	// Puts the override or own shader into options->shader for the child transform's render, then restores
	// the previous value. Nothing at all when invisible.
	void render(MatrixStack* stack, RenderOptions* options) override;
	// Loads the mesh and the shader and points the mesh's new vertex array at the shader, then the tree.
	void load() override;
	// Unloads the shader (for every user of it) and the mesh, then the tree.
	void unload() override;
};
