#include "ui/NodeUI.h"

#include "core/Event.h"
#include "core/Mouse.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/OrthographicCamera.h"
#include "render/Plane.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentAlpha.h"
#include "render/ShaderComponentDepthOffset.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "render/ShaderComponentTint.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "render/TriMesh.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

ComponentShaderBase* NodeUI::backgroundShader = nullptr;
TriMesh* NodeUI::colliderMesh = nullptr;

namespace {

// Index of the tint and alpha components in the background shader's list.
const unsigned int TINT_COMPONENT = 2;
const unsigned int ALPHA_COMPONENT = 3;

// The smallest scroll that counts (2^-23).
const float SCROLL_EPSILON = 1.1920929e-7f;

// Whole pixels of an outer size, or 0 when the size cannot hold one pixel (or is not a number).
int wholePixels(float size) {
	if(!(size >= 1.0f) || size >= 2147483520.0f) {
		return 0;
	}
	return static_cast<int>(size);
}

// Sets blend factors for its own lifetime and puts back the ones it found.
class ScopedBlend {
public:
	ScopedBlend(GLenum srcColour, GLenum dstColour, GLenum srcAlpha, GLenum dstAlpha) {
		glGetIntegerv(GL_BLEND_SRC_RGB, &previous[0]);
		glGetIntegerv(GL_BLEND_DST_RGB, &previous[1]);
		glGetIntegerv(GL_BLEND_SRC_ALPHA, &previous[2]);
		glGetIntegerv(GL_BLEND_DST_ALPHA, &previous[3]);
		glBlendFuncSeparate(srcColour, dstColour, srcAlpha, dstAlpha);
	}
	~ScopedBlend() {
		glBlendFuncSeparate(static_cast<GLenum>(previous[0]), static_cast<GLenum>(previous[1]),
			static_cast<GLenum>(previous[2]), static_cast<GLenum>(previous[3]));
	}
	ScopedBlend(const ScopedBlend&) = delete;
	ScopedBlend& operator=(const ScopedBlend&) = delete;

private:
	GLint previous[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
};

// Sets the scissor test and box for its own lifetime and puts back the ones it found.
class ScopedScissor {
public:
	ScopedScissor() {
		wasEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
		glGetIntegerv(GL_SCISSOR_BOX, previous);
	}
	~ScopedScissor() {
		glScissor(previous[0], previous[1], previous[2], previous[3]);
		if(!wasEnabled) {
			glDisable(GL_SCISSOR_TEST);
		}
	}
	ScopedScissor(const ScopedScissor&) = delete;
	ScopedScissor& operator=(const ScopedScissor&) = delete;

	// Limits drawing to window pixels [x0, x1) x [y0, y1), within the box already in force.
	void limit(GLint x0, GLint y0, GLint x1, GLint y1) {
		if(wasEnabled) {
			x0 = std::max(x0, previous[0]);
			y0 = std::max(y0, previous[1]);
			x1 = std::min(x1, previous[0] + previous[2]);
			y1 = std::min(y1, previous[1] + previous[3]);
		}
		glEnable(GL_SCISSOR_TEST);
		glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
	}

private:
	bool wasEnabled = false;
	GLint previous[4] = {0, 0, 0, 0};
};

// The shared shader, built when the current context has none yet, and ready for setShader: an unload (of
// any element) drops its generated text, which setShader refuses; the text is generated again from the same
// components.
ComponentShaderBase* sharedBackgroundShader() {
	if(NodeUI::backgroundShader == nullptr) {
		auto* shader = new ComponentShaderBase(true);
		shader->addComponent(new ShaderComponentMVP(shader));
		shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
		shader->addComponent(new ShaderComponentTint(shader, 0.0f, 0.0f, 0.0f));
		shader->addComponent(new ShaderComponentAlpha(shader, 1.0f));
		shader->addComponent(new ShaderComponentDepthOffset(shader));
		shader->compileShader();
		// The static's own count: elements come and go, the shader stays until its context is shut down.
		shader->incrementReferenceCount();
		NodeUI::backgroundShader = shader;
	}
	if(!NodeUI::backgroundShader->isCompiled) {
		NodeUI::backgroundShader->compileShader();
	}
	return NodeUI::backgroundShader;
}

void setSharedColour(const float tint[3], float alpha) {
	ComponentShaderBase* shader = sharedBackgroundShader();
	auto* tintComponent = static_cast<ShaderComponentTint*>(shader->components[TINT_COMPONENT]);
	tintComponent->red = tint[0];
	tintComponent->green = tint[1];
	tintComponent->blue = tint[2];
	shader->makeDirty();
	tintComponent->dirty = true;
	auto* alphaComponent = static_cast<ShaderComponentAlpha*>(shader->components[ALPHA_COMPONENT]);
	alphaComponent->alpha = alpha;
	shader->makeDirty();
	alphaComponent->dirty = true;
}

} // namespace

NodeUI::NodeUI(BulletWorld* bulletWorld, bool isMouseEnabled)
	: NodeBulletBody(bulletWorld), mouseEnabled(!isMouseEnabled), mouse(Mouse::getInstance()),
	  contents(new Transform()), background(nullptr), margin(new Transform()), padding(new Transform()) {
	childTransform->addChild(margin, false);
	background = new Plane(glm::vec3(-0.5f, -0.5f, 0.0f), 1.0f);
	background->setShader(sharedBackgroundShader(), true);
	margin->addChild(background, true);
	// After the background, so the background is drawn first.
	margin->addChild(padding, false);
	padding->addChild(contents, false);

	setPadding(0.0f);
	setMargin(0.0f);
	setMouseEnabled(isMouseEnabled);
}

void NodeUI::releaseBackgroundShader() {
	ComponentShaderBase* shader = backgroundShader;
	if(shader == nullptr) {
		return;
	}
	backgroundShader = nullptr;
	// Its program dies now, with the context it was made in. An element that is still alive keeps its count
	// and an unloaded shader, which builds a new program wherever it is drawn next.
	shader->unload();
	shader->decrementAndDelete();
}

NodeUI::~NodeUI() {
	deleteFrameObjects();
	// The body, its motion state and the shape go with the NodeBulletBody part; the tree with the Entity part.
}

void NodeUI::deleteFrameObjects() {
	delete frameCamera;
	frameCamera = nullptr;
	if(frameBuffer != nullptr) {
		frameBuffer->unload();
		delete frameBuffer;
		frameBuffer = nullptr;
	}
	// The surface's mesh holds the only count on the picture, so the picture goes with it.
	delete frameSurface;
	frameSurface = nullptr;
	frameTexture = nullptr;
}

// Events

void NodeUI::down() {
	isHovered = true;
	isDown = true;
	eventManager.triggerEvent("mousedown");
}

void NodeUI::up() {
	if(isHovered && isDown) {
		click();
	}
	isDown = false;
	eventManager.triggerEvent("mouseup");
}

void NodeUI::click() {
	eventManager.triggerEvent("click");
}

void NodeUI::in() {
	isHovered = true;
	eventManager.triggerEvent("mousein");
}

void NodeUI::out() {
	isHovered = false;
	eventManager.triggerEvent("mouseout");
}

// Box model

float NodeUI::getInnerWidth() {
	return width.getValue();
}

float NodeUI::getInnerHeight() {
	return height.getValue();
}

float NodeUI::getWidth(bool includePadding, bool includeMargin) {
	float result = getInnerWidth();
	if(includePadding) {
		result += paddingLeft.getValue() + paddingRight.getValue();
	}
	if(includeMargin) {
		result += marginLeft.getValue() + marginRight.getValue();
	}
	return result;
}

float NodeUI::getHeight(bool includePadding, bool includeMargin) {
	float result = getInnerHeight();
	if(includePadding) {
		result += paddingBottom.getValue() + paddingTop.getValue();
	}
	if(includeMargin) {
		result += marginBottom.getValue() + marginTop.getValue();
	}
	return result;
}

void NodeUI::setMargin(float v) {
	marginLeft.setValue(v);
	marginRight.setValue(v);
	marginBottom.setValue(v);
	marginTop.setValue(v);
}

void NodeUI::setPadding(float v) {
	paddingLeft.setValue(v);
	paddingRight.setValue(v);
	paddingBottom.setValue(v);
	paddingTop.setValue(v);
}

void NodeUI::setPixelWidth(float w) {
	if(boxSizing == 1) {
		w -= paddingLeft.getValue() + marginLeft.getValue() + paddingRight.getValue() + marginRight.getValue();
	}
	width.type = UIUnit::PIXEL;
	width.pixelValue = w;
	resolveChildrenHorizontalUnits(this);
}

void NodeUI::setPixelHeight(float h) {
	if(boxSizing == 1) {
		h -= paddingBottom.getValue() + marginBottom.getValue() + paddingTop.getValue() + marginTop.getValue();
	}
	height.type = UIUnit::PIXEL;
	height.pixelValue = h;
	resolveChildrenVerticalUnits(this);
}

void NodeUI::setWidth(float v) {
	if(v < 0.0f) {
		width.type = UIUnit::AUTO;
		width.resolvedValue = getContentsWidth();
		resolveChildrenHorizontalUnits(this);
	} else if(v <= UIUnit::RATIO_LIMIT) {
		width.type = UIUnit::RATIO;
		width.ratio = v;
		resolveHorizontalUnits(nullptr);
		resolveChildrenHorizontalUnits(this);
	} else {
		setPixelWidth(v);
	}
}

void NodeUI::setHeight(float v) {
	if(v < 0.0f) {
		height.type = UIUnit::AUTO;
		height.resolvedValue = getContentsHeight();
		resolveChildrenVerticalUnits(this);
	} else if(v <= UIUnit::RATIO_LIMIT) {
		height.type = UIUnit::RATIO;
		height.ratio = v;
		resolveVerticalUnits(nullptr);
		resolveChildrenVerticalUnits(this);
	} else {
		setPixelHeight(v);
	}
}

namespace {

// One axis of the ratio resolution: the near and far margin and padding, then the size itself.
void resolveAxis(float reference, UIUnit& nearMargin, UIUnit& nearPadding, UIUnit& farPadding, UIUnit& farMargin,
	UIUnit& size, bool boxSizing) {
	for(UIUnit* unit : {&nearMargin, &nearPadding, &farPadding, &farMargin}) {
		if(unit->type == UIUnit::RATIO) {
			unit->resolvedValue = unit->ratio * reference;
		}
	}
	if(size.type == UIUnit::RATIO) {
		size.resolvedValue = size.ratio * reference;
		if(boxSizing) {
			size.resolvedValue -=
				nearPadding.getValue() + nearMargin.getValue() + farPadding.getValue() + farMargin.getValue();
		}
	}
}

} // namespace

void NodeUI::resolveHorizontalUnits(NodeUI* reference) {
	const float referenceWidth = reference != nullptr ? reference->getInnerWidth() : 0.0f;
	resolveAxis(referenceWidth, marginLeft, paddingLeft, paddingRight, marginRight, width, boxSizing == 1);
	// An automatic element lets its children take their ratios from its own parent.
	resolveChildrenHorizontalUnits(width.type == UIUnit::AUTO ? reference : this);
}

void NodeUI::resolveVerticalUnits(NodeUI* reference) {
	const float referenceHeight = reference != nullptr ? reference->getInnerHeight() : 0.0f;
	resolveAxis(referenceHeight, marginBottom, paddingBottom, paddingTop, marginTop, height, boxSizing == 1);
	resolveChildrenVerticalUnits(height.type == UIUnit::AUTO ? reference : this);
}

void NodeUI::forEachChildElement(const std::function<void(Transform* wrapper, NodeUI* element)>& f) {
	for(NodeChild* node : contents->children) {
		auto* wrapper = dynamic_cast<Transform*>(node);
		if(wrapper == nullptr || wrapper->children.empty()) {
			continue;
		}
		if(auto* element = dynamic_cast<NodeUI*>(wrapper->children.front())) {
			f(wrapper, element);
		}
	}
}

void NodeUI::forEachChild(const std::function<void(NodeUI*)>& f) {
	forEachChildElement([&f](Transform*, NodeUI* element) { f(element); });
}

void NodeUI::resolveChildrenHorizontalUnits(NodeUI* reference) {
	forEachChild([reference](NodeUI* child) { child->resolveHorizontalUnits(reference); });
}

void NodeUI::resolveChildrenVerticalUnits(NodeUI* reference) {
	forEachChild([reference](NodeUI* child) { child->resolveVerticalUnits(reference); });
}

float NodeUI::getContentsWidth() {
	float result = 0.0f;
	forEachChild([&result](NodeUI* child) {
		const float w = child->getWidth(true, true);
		if(w > result) {
			result = w;
		}
	});
	return result;
}

float NodeUI::getContentsHeight() {
	float result = 0.0f;
	forEachChild([&result](NodeUI* child) {
		const float h = child->getHeight(true, true);
		if(h > result) {
			result = h;
		}
	});
	return result;
}

void NodeUI::autoResize() {
	if(width.type == UIUnit::AUTO) {
		width.resolvedValue = getContentsWidth();
	}
	if(height.type == UIUnit::AUTO) {
		height.resolvedValue = getContentsHeight();
	}
	background->parents.front()->scale(getWidth(true, false), getHeight(true, false), 1.0f, false);
	repositionChildren();
}

void NodeUI::repositionChildren() {
	margin->translate(marginLeft.getValue(), marginBottom.getValue(), 0.0f, false);
	padding->translate(paddingLeft.getValue(), paddingBottom.getValue(), 0.0f, false);
}

// Children

Transform* NodeUI::addChild(NodeUI* child) {
	child->parent = this;
	applyToChildren(&NodeUI::invalidate, true);
	child->resolveHorizontalUnits(this);
	child->resolveVerticalUnits(this);
	return contents->addChild(child, true);
}

int NodeUI::removeChild(NodeUI* child) {
	if(child->parents.empty()) {
		return -1;
	}
	Transform* wrapper = child->parents.front();
	const int index = contents->removeChild(wrapper);
	if(index == -1) {
		return -1;
	}
	wrapper->removeChild(child);
	delete wrapper;
	applyToChildren(&NodeUI::invalidate, true);
	child->parent = nullptr;
	return index;
}

void NodeUI::applyToChildren(std::function<void(NodeUI*)> f, bool includeSelf) {
	forEachChild([&f](NodeUI* child) { child->applyToChildren(f, true); });
	if(includeSelf) {
		f(this);
	}
}

void NodeUI::invalidate(NodeUI* element) {
	element->frameDirty = true;
	element->layoutDirty = true;
}

void NodeUI::translatePhysical(float x, float y, float z, bool relative) {
	if(!parents.empty()) {
		parents.front()->translate(x, y, z, relative);
	}
}

// Picking

void NodeUI::setMouseEnabled(bool enabled) {
	if(enabled == mouseEnabled) {
		return;
	}
	if(enabled) {
		autoResize();
		updateCollider();
	} else {
		// The body goes first: the world must never hold a body whose shape is gone.
		deleteBody();
		delete shape;
		shape = nullptr;
	}
	mouseEnabled = enabled;
}

void NodeUI::updateCollider() {
	// Without a world there is nothing to pick in.
	if(world == nullptr) {
		return;
	}
	const glm::mat4 m = background->meshTransform->getCumulativeModelMatrix();
	const glm::vec4 square[4] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}};
	glm::vec4 corners[4];
	for(int i = 0; i < 4; ++i) {
		corners[i] = m * square[i];
	}
	// Two triangles over the four corners.
	const int order[6] = {0, 1, 2, 2, 3, 0};
	if(colliderMesh == nullptr) {
		colliderMesh = new TriMesh(false);
		for(int i : order) {
			colliderMesh->pushVert(Vertex(corners[i].x, corners[i].y, corners[i].z, 1, 1, 1, 1, 0, 0, 0, 0, 0));
		}
		// Only its positions are read; it is never drawn and keeps no GL objects, so it outlives any context.
		colliderMesh->unload();
	} else {
		for(int i = 0; i < 6; ++i) {
			Vertex& vertex = colliderMesh->vertices[static_cast<size_t>(i)];
			vertex.x = corners[order[i]].x;
			vertex.y = corners[order[i]].y;
			vertex.z = corners[order[i]].z;
		}
	}

	// The old shape is freed only once no body in the world uses it any more.
	btCollisionShape* oldShape = shape;
	shape = nullptr;
	setColliderAsMesh(colliderMesh);
	if(body != nullptr) {
		world->world->removeRigidBody(body);
		body->setCollisionShape(shape);
		world->world->addRigidBody(body);
	} else {
		createRigidBody(0.0f, static_cast<short>(0xFFFF), static_cast<short>(0xFFFF));
	}
	delete oldShape;
}

// Update

void NodeUI::update(Step* step) {
	eventManager.update(step);
	if(layoutDirty) {
		autoResize();
		layoutDirty = false;
	}
	if(mouseEnabled) {
		updateCollider();
		if(hitByRay) {
			const float delta = static_cast<float>(mouse->scrollDelta);
			if(std::fabs(delta) > SCROLL_EPSILON) {
				auto* event = new tessary::Event("mousewheel");
				event->setFloatData("delta", delta);
				eventManager.events.push(event);
			}
			if(!isHovered) {
				in();
			}
			if(mouse->leftJustPressed()) {
				down();
				// Pressed and released again between two steps: the click ends here as well.
				if(mouse->leftJustReleased() && mouse->pressedButtons.count(GLFW_MOUSE_BUTTON_LEFT) == 0) {
					up();
				}
				hitByRay = false;
			} else if(mouse->leftJustReleased()) {
				up();
				hitByRay = false;
			}
		} else {
			if(isHovered) {
				out();
			}
			if(isDown && mouse->leftJustReleased()) {
				isDown = false;
			}
		}
		realignIfDue();
	}
	childTransform->update(step);
	if(renderMode == TEXTURE) {
		if(frameSurface != nullptr) {
			frameSurface->update(step);
		}
		isDirty();
		if(frameDirty) {
			autoResize();
		}
	}
}

bool NodeUI::isDirty() {
	if(layoutDirty || frameDirty) {
		return true;
	}
	if(!visible) {
		return false;
	}
	bool dirtyChild = false;
	forEachChild([&dirtyChild](NodeUI* child) {
		if(!dirtyChild && child->isDirty()) {
			dirtyChild = true;
		}
	});
	if(dirtyChild) {
		frameDirty = true;
	}
	return dirtyChild;
}

// Drawing

void NodeUI::setBackgroundColour(float r, float g, float b, float a) {
	backgroundTint[0] = r - 1.0f;
	backgroundTint[1] = g - 1.0f;
	backgroundTint[2] = b - 1.0f;
	backgroundAlpha = a;
	frameDirty = true;
}

void NodeUI::setVisible(bool isVisible) {
	if(isVisible != visible) {
		frameDirty = true;
	}
	NodeRenderable::setVisible(isVisible);
}

void NodeUI::render(MatrixStack* stack, RenderOptions* options) {
	if(!visible) {
		frameDirty = false;
		return;
	}
	if(renderMode == ENTITIES) {
		renderDirect(stack, options);
	} else {
		renderTexture(stack, options);
	}
}

void NodeUI::renderDirect(MatrixStack* stack, RenderOptions* options) {
	setSharedColour(backgroundTint, backgroundAlpha);
	if(visible) {
		childTransform->render(stack, options);
	}
	frameDirty = false;
}

MeshEntity* NodeUI::getFrameSurface() {
	if(frameSurface == nullptr) {
		// The shader is given through setShader, which takes exactly the one count the surface gives back.
		frameSurface = new MeshEntity(MeshFactory::getSquareMesh(0.5f), nullptr);
		frameSurface->setShader(sharedBackgroundShader(), true);
		frameSurface->mesh->minFilter = GL_NEAREST;
		frameSurface->mesh->magFilter = GL_NEAREST;
	}
	return frameSurface;
}

void NodeUI::renderTexture(MatrixStack* stack, RenderOptions* options) {
	getFrameSurface();
	// An element that has no picture yet makes one, dirty or not.
	if(renderMode == TEXTURE && (frameDirty || frameTexture == nullptr)) {
		renderFrame();
	}
	const float shownTint[3] = {0.0f, 0.0f, 0.0f};
	setSharedColour(shownTint, 1.0f);
	// An element without a whole pixel has no picture: nothing is shown, not even an older one.
	if(frameTexture != nullptr && wholePixels(getWidth(true, true)) > 0 && wholePixels(getHeight(true, true)) > 0) {
		showCoveredPart(stack, options);
	}
	frameDirty = false;
}

void NodeUI::measureCoveredPart() {
	const size_t pixelsWide = static_cast<size_t>(frameTexture->width);
	const size_t pixelsHigh = static_cast<size_t>(frameTexture->height);
	const size_t rowBytes = pixelsWide * 4;
	size_t left = pixelsWide;
	size_t right = 0;
	size_t bottom = pixelsHigh;
	size_t top = 0;
	for(size_t y = 0; y < pixelsHigh; ++y) {
		const unsigned char* row = frameTexture->data + y * rowBytes;
		// Most rows hold nothing: one pass over their bytes, eight at a time, tells.
		uint64_t any = 0;
		size_t i = 0;
		for(; i + sizeof any <= rowBytes; i += sizeof any) {
			uint64_t word = 0;
			std::memcpy(&word, row + i, sizeof word);
			any |= word;
		}
		for(; i < rowBytes; ++i) {
			any |= row[i];
		}
		if(any == 0) {
			continue;
		}
		// A pixel counts when any of its four bytes is not 0.
		size_t first = 0;
		while(row[first] == 0) {
			++first;
		}
		size_t last = rowBytes - 1;
		while(row[last] == 0) {
			--last;
		}
		left = std::min(left, first / 4);
		right = std::max(right, last / 4 + 1);
		bottom = std::min(bottom, y);
		top = y + 1;
	}
	if(right <= left) {
		left = right = bottom = top = 0;
	}
	coveredLeft = static_cast<int>(left);
	coveredRight = static_cast<int>(right);
	coveredBottom = static_cast<int>(bottom);
	coveredTop = static_cast<int>(top);
}

void NodeUI::showCoveredPart(MatrixStack* stack, RenderOptions* options) {
	// The picture holds premultiplied colour (see renderFrame): its colour goes on as it is.
	const ScopedBlend show(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	// Transparent black changes nothing only where it is blended and writes no depth; otherwise every
	// pixel of the picture counts.
	if(glIsEnabled(GL_BLEND) != GL_TRUE || glIsEnabled(GL_DEPTH_TEST) == GL_TRUE) {
		frameSurface->render(stack, options);
		return;
	}
	if(coveredRight <= coveredLeft || coveredTop <= coveredBottom) {
		return;
	}
	// The covered part's corners in the element's space, then in window pixels through the caller's matrices
	// and viewport. The surface stretches the whole pixels over the outer box the picture was drawn for (its
	// scale is (w, -h) of that box): a size changed since, with no redraw yet, still shows the old picture there.
	const glm::vec3& shownBox = frameSurface->childTransform->scaleVector;
	const float scaleX = shownBox.x / static_cast<float>(frameTexture->width);
	const float scaleY = -shownBox.y / static_cast<float>(frameTexture->height);
	const glm::mat4& toClip = stack->getMVP();
	GLint viewportInts[4] = {0, 0, 0, 0};
	glGetIntegerv(GL_VIEWPORT, viewportInts);
	const glm::vec4 viewport(viewportInts[0], viewportInts[1], viewportInts[2], viewportInts[3]);
	float minX = 0.0f;
	float minY = 0.0f;
	float maxX = 0.0f;
	float maxY = 0.0f;
	for(int corner = 0; corner < 4; ++corner) {
		const float x = static_cast<float>(corner % 2 == 0 ? coveredLeft : coveredRight) * scaleX;
		const float y = static_cast<float>(corner < 2 ? coveredBottom : coveredTop) * scaleY;
		const glm::vec4 clip = toClip * glm::vec4(x, y, 0.0f, 1.0f);
		const float windowX = viewport[0] + (clip.x / clip.w + 1.0f) * 0.5f * viewport[2];
		const float windowY = viewport[1] + (clip.y / clip.w + 1.0f) * 0.5f * viewport[3];
		if(!(clip.w > 0.0f) || !std::isfinite(windowX) || !std::isfinite(windowY)) {
			// A corner behind the eye (or a broken matrix) has no place in the window: show the whole picture.
			frameSurface->render(stack, options);
			return;
		}
		minX = corner == 0 ? windowX : std::min(minX, windowX);
		maxX = corner == 0 ? windowX : std::max(maxX, windowX);
		minY = corner == 0 ? windowY : std::min(minY, windowY);
		maxY = corner == 0 ? windowY : std::max(maxY, windowY);
	}
	// A pixel more on every side: a pixel whose centre lies on the part's edge may sample either side of it.
	const auto toPixel = [](float v) {
		return static_cast<GLint>(std::max(std::min(v, 1.0e9f), -1.0e9f));
	};
	ScopedScissor scissor;
	scissor.limit(toPixel(std::floor(minX)) - 1, toPixel(std::floor(minY)) - 1, toPixel(std::ceil(maxX)) + 1,
		toPixel(std::ceil(maxY)) + 1);
	frameSurface->render(stack, options);
}

Texture* NodeUI::renderFrame() {
	const float h = getHeight(true, true);
	const float w = getWidth(true, true);
	const int pixelsWide = wholePixels(w);
	const int pixelsHigh = wholePixels(h);
	if(pixelsWide == 0 || pixelsHigh == 0) {
		return nullptr;
	}
	// The caller's target, taken before the frame buffer is made or resized (which rebinds).
	GLint previousFrameBuffer = 0;
	glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFrameBuffer);
	GLint previousViewport[4] = {0, 0, 0, 0};
	glGetIntegerv(GL_VIEWPORT, previousViewport);

	getFrameSurface();
	if(frameCamera == nullptr) {
		frameCamera = new OrthographicCamera(0.0f, w, 0.0f, h, -1000.0f, 1000.0f);
	}
	if(frameBuffer == nullptr) {
		// Loaded by its constructor; loaded nowhere else.
		frameBuffer = new StandardFrameBuffer(false);
	}
	// Upside down over the outer box: the read-back picture has its bottom row first.
	frameSurface->childTransform->translate(w * 0.5f, h * 0.5f, 0.0f, false);
	frameSurface->childTransform->scale(w, -h, 1.0f, false);

	if(frameBuffer->width != static_cast<unsigned int>(pixelsWide) ||
		frameBuffer->height != static_cast<unsigned int>(pixelsHigh)) {
		frameBuffer->resize(static_cast<unsigned int>(pixelsWide), static_cast<unsigned int>(pixelsHigh));
		if(frameTexture != nullptr) {
			frameCamera->left = 0.0f;
			frameCamera->right = w;
			frameCamera->bottom = 0.0f;
			frameCamera->top = h;
			frameSurface->mesh->removeTextureAt(0);
			frameTexture = nullptr;
		}
	}

	glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->frameBufferId);
	// The whole frame, not the window's viewport, receives the picture.
	glViewport(0, 0, pixelsWide, pixelsHigh);
	const bool depthWasEnabled = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
	if(depthWasEnabled) {
		glDisable(GL_DEPTH_TEST);
	}

	RenderOptions frameOptions;
	MatrixStack frameStack;
	frameStack.setProjectionMatrix(frameCamera->getProjectionMatrix());
	frameStack.setViewMatrix(frameCamera->getViewMatrix());
	for(float& channel : frameOptions.clearColor) {
		channel = 0.0f;
	}
	glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	{
		// Premultiplied colour and accumulated coverage: shown once over a target, the picture then gives
		// what drawing the tree straight onto that target gives, instead of applying each alpha twice.
		const ScopedBlend premultiply(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		renderDirect(&frameStack, &frameOptions);
	}

	if(depthWasEnabled) {
		glEnable(GL_DEPTH_TEST);
	}
	glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFrameBuffer));
	glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);

	if(frameTexture == nullptr) {
		frameTexture = new Texture(frameBuffer);
		frameTexture->load();
		// The surface's mesh takes the picture's one count and releases it when the picture is replaced.
		frameSurface->mesh->pushTexture(frameTexture);
	} else {
		frameTexture->width = pixelsWide;
		frameTexture->height = pixelsHigh;
		frameTexture->numPixels = pixelsWide * pixelsHigh;
		frameTexture->numBytes = frameTexture->numPixels * frameTexture->channels;
		free(frameTexture->data);
		frameTexture->data = frameBuffer->getPixelData(0);
		frameTexture->refresh();
	}
	measureCoveredPart();
	return frameTexture;
}

// Loading

void NodeUI::load() {
	if(!loaded) {
		sharedBackgroundShader()->load();
	}
	childTransform->load();
	NodeLoadable::load();
}

void NodeUI::unload() {
	if(loaded) {
		// Shared: this unloads it for every element; the next load or draw builds it again.
		sharedBackgroundShader()->unload();
		deleteFrameObjects();
		frameDirty = true;
	}
	childTransform->unload();
	NodeLoadable::unload();
}
