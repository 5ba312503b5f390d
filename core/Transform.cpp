#include "core/Transform.h"

#include "core/Log.h"
#include "core/NodeResource.h"
#include "core/Tessary.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/MeshInterface.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"

#include <GL/glew.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {
constexpr float degreesToRadians = 0.017453292f;
} // namespace

bool Transform::drawIndicators = false;
ComponentShaderBase* Transform::indicatorShader = nullptr;
MeshInterface* Transform::indicatorMesh = nullptr;
bool Transform::staticsPending = true;

// Transforms are built before start-up too (and without any window in tests): the indicator statics are
// made on first need instead, see loadIndicatorStatics.
Transform::Transform() {}

void Transform::loadIndicatorStatics() {
	if(tessary::window == nullptr) {
		return;
	}
	if(staticsPending) {
		staticsPending = false;
		indicatorShader = new ComponentShaderBase(false);
		indicatorShader->addComponent(new ShaderComponentMVP(indicatorShader));
		// No textures: the texture component leaves the vertex colours; -1 never discards.
		indicatorShader->addComponent(new ShaderComponentTexture(indicatorShader, -1));
		indicatorShader->compileShader();

		indicatorMesh = new MeshInterface(GL_LINES);
		const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
		for(const auto& axis : axes) {
			// Each axis is one line from the origin to its unit point, in its own colour.
			indicatorMesh->pushVert(Vertex(0, 0, 0, axis[0], axis[1], axis[2], 1, 0, 0, 0, 0, 0));
			indicatorMesh->pushVert(Vertex(axis[0], axis[1], axis[2], axis[0], axis[1], axis[2], 1, 0, 0, 0, 0, 0));
		}
	}
	indicatorShader->load();
	indicatorMesh->load();
	indicatorMesh->configureDefaultVertexAttributes(indicatorShader);
}

void Transform::unloadIndicatorStatics() {
	if(staticsPending) {
		return;
	}
	indicatorMesh->unload();
	indicatorShader->unload();
}

void Transform::releaseIndicatorStatics() {
	if(staticsPending) {
		return;
	}
	// Nothing else holds either: the indicator draw puts the shader into the options only for its own draw.
	delete indicatorMesh;
	delete indicatorShader;
	indicatorMesh = nullptr;
	indicatorShader = nullptr;
	staticsPending = true;
}

void Transform::drawIndicator(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if(staticsPending || !indicatorMesh->loaded || !indicatorShader->loaded) {
		loadIndicatorStatics();
		if(staticsPending) {
			return; // no context to draw in
		}
	}
	Shader* previousShader = renderOptions->shader;
	renderOptions->shader = indicatorShader;
	GLfloat previousWidth = 1;
	glGetFloatv(GL_LINE_WIDTH, &previousWidth);
	glLineWidth(5);
	indicatorMesh->render(matrixStack, renderOptions);
	glLineWidth(previousWidth);
	renderOptions->shader = previousShader;
}

Transform::~Transform() {
	while(!children.empty()) {
		NodeChild* child = children.back();
		children.pop_back();
		if(NodeResource* resource = dynamic_cast<NodeResource*>(child)) {
			// A shared resource may outlive this list: it must not keep pointing at a freed transform.
			detach(child);
			resource->decrementAndDelete();
		} else {
			delete child;
		}
	}
}

void Transform::markPlacementChanged() {
	modelMatrixDirty = true;
	isIdentity = false;
	makeCumulativeModelMatrixDirty();
}

void Transform::translate(float x, float y, float z, bool relative) {
	if(relative) {
		translationVector += glm::vec3(x, y, z);
	} else {
		translationVector = glm::vec3(x, y, z);
	}
	translationMatrixDirty = true;
	markPlacementChanged();
}

void Transform::scale(float x, float y, float z, bool relative) {
	if(relative) {
		scaleVector *= glm::vec3(x, y, z);
	} else {
		scaleVector = glm::vec3(x, y, z);
	}
	scaleMatrixDirty = true;
	orientationScaleMatrixDirty = true;
	markPlacementChanged();
}

void Transform::rotate(float angle, float x, float y, float z) {
	float half = angle * degreesToRadians * 0.5f;
	float s = std::sin(half);
	glm::quat q(std::cos(half), x * s, y * s, z * s);
	setOrientation(orientation * q);
}

void Transform::setOrientation(const glm::quat& newOrientation) {
	orientation = newOrientation;
	orientationMatrixDirty = true;
	orientationScaleMatrixDirty = true;
	markPlacementChanged();
}

glm::mat4 Transform::getTranslationMatrix() {
	if(translationMatrixDirty) {
		translationMatrix = glm::translate(glm::mat4(1.0f), translationVector);
		translationMatrixDirty = false;
	}
	return translationMatrix;
}

glm::mat4 Transform::getOrientationScaleMatrix() {
	if(orientationScaleMatrixDirty) {
		if(scaleMatrixDirty) {
			scaleMatrix = glm::scale(glm::mat4(1.0f), scaleVector);
			scaleMatrixDirty = false;
		}
		if(orientationMatrixDirty) {
			orientationMatrix = glm::mat4_cast(orientation);
			orientationMatrixDirty = false;
		}
		orientationScaleMatrix = orientationMatrix * scaleMatrix;
		orientationScaleMatrixDirty = false;
	}
	return orientationScaleMatrix;
}

glm::mat4 Transform::getModelMatrix() {
	if(modelMatrixDirty) {
		modelMatrix = getTranslationMatrix() * getOrientationScaleMatrix();
		modelMatrixDirty = false;
	}
	return modelMatrix;
}

glm::mat4 Transform::getCumulativeModelMatrix() {
	if(parents.empty()) {
		// A root's world matrix is its model matrix. The flag is cleared here too: left set, it would stop
		// the dirty walk at this transform and leave cached descendants stale after the next move.
		cumulativeModelMatrix = getModelMatrix();
		cumulativeModelMatrixDirty = false;
	} else if(cumulativeModelMatrixDirty) {
		cumulativeModelMatrix = parents.front()->getCumulativeModelMatrix() * getModelMatrix();
		cumulativeModelMatrixDirty = false;
	}
	return cumulativeModelMatrix;
}

Transform* Transform::addChild(NodeChild* child, bool underNewTransform) {
	return placeChild(child, appendIndex, underNewTransform);
}

Transform* Transform::insertChild(NodeChild* child, unsigned int index, bool underNewTransform) {
	return placeChild(child, index, underNewTransform);
}

Transform* Transform::placeChild(NodeChild* child, unsigned int index, bool underNewTransform) {
	Transform* childTransform = dynamic_cast<Transform*>(child);
	if(childTransform != nullptr && hasAncestor(childTransform)) {
		Log::error("Cannot parent a node to one of it's ancestors");
		return nullptr;
	}
	Transform* wrapper = nullptr;
	NodeChild* added = child;
	if(underNewTransform) {
		wrapper = new Transform();
		wrapper->addChild(child, false);
		added = wrapper;
	} else {
		removeChild(child);
	}
	if(index == appendIndex) {
		index = static_cast<unsigned int>(children.size());
	} else if(index > children.size()) {
		// Past the end would corrupt the list; keep the node (the list owns it now) by appending.
		Log::error("Transform::insertChild index out of range - child appended");
		index = static_cast<unsigned int>(children.size());
	}
	children.insert(children.begin() + index, added);
	added->addParent(this);
	return wrapper;
}

void Transform::detach(NodeChild* child) {
	child->removeParent(this);
	child->makeCumulativeModelMatrixDirty();
}

void Transform::removeChildAtIndex(unsigned int index) {
	if(index >= children.size()) {
		Log::error("Transform::removeChildAtIndex index out of range");
		return;
	}
	NodeChild* child = children[index];
	children.erase(children.begin() + index);
	detach(child);
}

int Transform::removeChild(NodeChild* child) {
	for(int i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
		if(children[i] == child) {
			children.erase(children.begin() + i);
			detach(child);
			return i;
		}
	}
	return -1;
}

bool Transform::hasChild(NodeChild* child) {
	if(child == nullptr) {
		return false;
	}
	for(NodeChild* c : children) {
		if(c == child) {
			return true;
		}
	}
	return false;
}

bool Transform::hasDescendant(NodeChild* child) {
	if(child == nullptr) {
		return false;
	}
	for(NodeChild* c : children) {
		if(c == child) {
			return true;
		}
		Transform* t = dynamic_cast<Transform*>(c);
		if(t != nullptr && t->hasDescendant(child)) {
			return true;
		}
	}
	return false;
}

void Transform::makeDebugName(const std::string& /*name*/) {
	// Nothing to label while debugNames is off.
}

void Transform::makeDebugLabel(const std::string& /*label*/) {
	// Nothing to label while debugNames is off.
}

void Transform::addParent(Transform* parent) {
	if(!parents.empty()) {
		Log::error("Transform should never have more than one parent");
	}
	NodeChild::addParent(parent);
}

void Transform::makeCumulativeModelMatrixDirty() {
	// Already set means the whole subtree was marked with it.
	if(cumulativeModelMatrixDirty) {
		return;
	}
	cumulativeModelMatrixDirty = true;
	for(NodeChild* child : children) {
		child->makeCumulativeModelMatrixDirty();
	}
}

void Transform::printHierarchy(unsigned int depth, bool last, std::vector<unsigned int>& openLevels) {
	NodeChild::printHierarchy(depth, last, openLevels);
	if(!last) {
		openLevels.push_back(depth);
	}
	for(size_t i = 0; i < children.size(); ++i) {
		children[i]->printHierarchy(depth + 1, i + 1 == children.size(), openLevels);
	}
	if(!last && !openLevels.empty()) {
		openLevels.pop_back();
	}
}

void Transform::load() {
	for(NodeChild* child : children) {
		if(NodeLoadable* loadable = dynamic_cast<NodeLoadable*>(child)) {
			loadable->load();
		}
	}
	NodeLoadable::load();
}

void Transform::unload() {
	for(NodeChild* child : children) {
		if(NodeLoadable* loadable = dynamic_cast<NodeLoadable*>(child)) {
			loadable->unload();
		}
	}
	NodeLoadable::unload();
}

void Transform::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if(!visible) {
		return;
	}
	matrixStack->pushMatrix();
	if(!isIdentity) {
		matrixStack->applyMatrix(getModelMatrix());
	}
	// Index loop: a child's render may change the list.
	for(size_t i = 0; i < children.size(); ++i) {
		if(NodeRenderable* renderable = dynamic_cast<NodeRenderable*>(children[i])) {
			renderable->render(matrixStack, renderOptions);
		}
	}
	if(drawIndicators) {
		drawIndicator(matrixStack, renderOptions);
	}
	matrixStack->popMatrix();
}

void Transform::update(Step* step) {
	// Index loop: an update may add or remove children.
	for(size_t i = 0; i < children.size(); ++i) {
		if(NodeUpdatable* updatable = dynamic_cast<NodeUpdatable*>(children[i])) {
			updatable->update(step);
		}
	}
}
