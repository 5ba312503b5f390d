#include "render/MeshEntity.h"

#include "core/Transform.h"
#include "render/MeshInterface.h"
#include "render/RenderOptions.h"
#include "render/Shader.h"

#include <stdexcept>

MeshEntity::MeshEntity(MeshInterface* entityMesh, Shader* entityShader)
	: NodeShadable(entityShader), mesh(entityMesh), meshTransform(childTransform->addChild(entityMesh, true)) {
	if(shader != nullptr) {
		if(!mesh->loaded || mesh->dirty) {
			mesh->load();
		}
		if(!shader->loaded || shader->isDirty) {
			shader->load();
		}
		mesh->configureDefaultVertexAttributes(shader);
		// The second count: the destructor gives back only one of the two.
		shader->incrementReferenceCount();
	}
	// Balances the release by the transform tree when the child transform is destroyed.
	mesh->incrementReferenceCount();
}

MeshEntity::~MeshEntity() {
	if(shader != nullptr) {
		shader->decrementAndDelete();
		shader = nullptr; // the mixin's destructor must not release it again
	}
}

void MeshEntity::setShader(Shader* newShader, bool configureDefaultAttributes) {
	if(newShader != nullptr && !newShader->isCompiled) {
		throw std::runtime_error("shader not compiled; cannot setShader");
	}
	if(newShader == nullptr) {
		if(shader != nullptr) {
			--shader->referenceCount;
			shader = nullptr;
		}
		return;
	}
	if(newShader != shader) {
		if(shader != nullptr) {
			shader->decrementAndDelete();
		}
		shader = newShader;
		shader->incrementReferenceCount();
	}
	if(configureDefaultAttributes && mesh != nullptr) {
		load();
	}
}

void MeshEntity::render(MatrixStack* stack, RenderOptions* options) {
	if(!visible) {
		return;
	}
	Shader* previous = options->shader;
	applyShader(options);
	Entity::render(stack, options);
	options->shader = previous;
}

void MeshEntity::load() {
	if(!loaded) {
		mesh->load();
		if(shader != nullptr) {
			shader->load();
			// A (re)loaded mesh has a new vertex array that knows nothing of the shader's attributes.
			mesh->configureDefaultVertexAttributes(shader);
		}
	}
	Entity::load();
}

void MeshEntity::unload() {
	if(loaded) {
		if(shader != nullptr) {
			shader->unload();
		}
		mesh->unload();
	}
	Entity::unload();
}
