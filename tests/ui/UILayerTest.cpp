// The UI layer over real elements: resizing and the ratios it resolves, picking with the mouse ray
// (overlapping elements, moved elements, picking switched off), the debug drawer kept last, the cursor,
// the GL state and options around its render, and the teardown of a layer full of labels.

#include "ui/UILayer.h"

#include "core/Mouse.h"
#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletDebugDrawer.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderText.h"
#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "support/UIFixture.h"
#include "ui/Font.h"
#include "ui/TextLabel.h"
#include "ui/VerticalLinearLayout.h"

#include <GL/glew.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace {

class UILayerTest : public UIFixture {
protected:
	void SetUp() override {
		UIFixture::SetUp();
		layer = new UILayer(0, 0, 0, 0);
		step.deltaTime = 1.0 / 60.0;
	}
	void TearDown() override {
		delete layer;
		UIFixture::TearDown();
	}

	// A mouse-enabled element of the given size at the given place in the layer.
	NodeUI* addButton(float x, float y, float width, float height) {
		auto* button = new NodeUI(layer->world, true);
		button->setPixelWidth(width);
		button->setPixelHeight(height);
		layer->addChild(button);
		button->translatePhysical(x, y, 0, false);
		return button;
	}

	void moveMouse(double x, double y) {
		Mouse::getInstance()->x = x;
		Mouse::getInstance()->y = y;
	}

	UILayer* layer = nullptr; // deleted at tear-down with everything in it
	Step step;
};

} // namespace

// The camera bounds are the record of the layer's size: the same bounds do nothing, new ones resolve every
// ratio in the layer against the new size.
TEST_F(UILayerTest, ResizeResolvesRatios) {
	delete layer;
	layer = new UILayer(0, 800, 0, 600);
	auto* panel = new NodeUI(layer->world, false);
	panel->setWidth(0.5f);
	panel->setHeight(0.25f);
	auto* column = new VerticalLinearLayout(layer->world);
	auto* inner = new NodeUI(layer->world, false);
	inner->setWidth(1.0f);
	column->addChild(inner);
	layer->addChild(panel);
	layer->addChild(column);

	layer->resize(0, 800, 0, 600);
	EXPECT_EQ(layer->getInnerWidth(), 0.0f);
	EXPECT_EQ(layer->getInnerHeight(), 0.0f);
	EXPECT_EQ(panel->getInnerWidth(), 0.0f);

	layer->resize(0, 1024, 0, 768);
	EXPECT_EQ(layer->camera.left, 0.0f);
	EXPECT_EQ(layer->camera.right, 1024.0f);
	EXPECT_EQ(layer->camera.top, 768.0f);
	EXPECT_EQ(layer->getInnerWidth(), 1024.0f);
	EXPECT_EQ(layer->getInnerHeight(), 768.0f);
	EXPECT_EQ(panel->getInnerWidth(), 512.0f);
	EXPECT_EQ(panel->getInnerHeight(), 192.0f);
	// Under a layout of automatic width, the ratio is taken from the layer.
	EXPECT_EQ(inner->getInnerWidth(), 1024.0f);

	// Offset bounds: the size is their difference.
	layer->resize(100, 300, 50, 150);
	EXPECT_EQ(panel->getInnerWidth(), 100.0f);
	EXPECT_EQ(panel->getInnerHeight(), 25.0f);
}

// A resize invalidates the elements, so a layout sized from the layer places its children anew at the
// next update and a picture-cached element redraws.
TEST_F(UILayerTest, ResizeMovesChildrenToTheirNewPlaces) {
	auto* column = new VerticalLinearLayout(layer->world);
	column->setHeight(1.0f);
	column->verticalAlignment = VerticalAlignment::TOP;
	column->renderMode = NodeUI::TEXTURE;
	auto* child = new NodeUI(layer->world, false);
	child->setPixelWidth(30);
	child->setPixelHeight(20);
	column->addChild(child);
	layer->addChild(column);

	layer->resize(0, 800, 0, 600);
	layer->update(&step);
	EXPECT_EQ(child->parents.front()->translationVector.y, 580.0f);
	EXPECT_FALSE(column->layoutDirty);

	layer->resize(0, 1024, 0, 768);
	EXPECT_TRUE(column->layoutDirty);
	EXPECT_TRUE(column->frameDirty);
	layer->update(&step);
	EXPECT_EQ(child->parents.front()->translationVector.y, 748.0f);
}

// Every mouse-enabled element under the mouse is marked, not only the topmost; the marks follow the
// mouse and the elements' current places.
TEST_F(UILayerTest, PicksEveryElementUnderTheMouse) {
	layer->resize(0, 800, 0, 600);
	NodeUI* a = addButton(10, 10, 100, 100);
	NodeUI* b = addButton(50, 50, 100, 100);
	NodeUI* c = addButton(300, 300, 50, 50);
	NodeUI* inner = new NodeUI(layer->world, true); // inside b's contents
	inner->setPixelWidth(20);
	inner->setPixelHeight(20);
	b->addChild(inner);
	inner->translatePhysical(10, 10, 0, false); // at (60, 60) in the layer

	struct Case {
		glm::vec2 mouse;
		bool a, b, c, inner;
	};
	const std::vector<Case> cases = {
		{{75, 75}, true, true, false, true},
		{{100, 100}, true, true, false, false},
		{{20, 20}, true, false, false, false},
		{{140, 140}, false, true, false, false},
		{{325, 325}, false, false, true, false},
		{{5, 500}, false, false, false, false},
	};
	for(const Case& k : cases) {
		SCOPED_TRACE(std::to_string(k.mouse.x) + ", " + std::to_string(k.mouse.y));
		moveMouse(k.mouse.x, k.mouse.y);
		layer->update(&step);
		EXPECT_EQ(a->hitByRay, k.a);
		EXPECT_EQ(b->hitByRay, k.b);
		EXPECT_EQ(c->hitByRay, k.c);
		EXPECT_EQ(inner->hitByRay, k.inner);
	}

	// The picking body follows an element that moved.
	a->translatePhysical(400, 400, 0, false);
	moveMouse(20, 20);
	layer->update(&step);
	EXPECT_FALSE(a->hitByRay);
	moveMouse(420, 420);
	layer->update(&step);
	EXPECT_TRUE(a->hitByRay);
}

// Overlapping elements under the mouse each raise their own events.
TEST_F(UILayerTest, OverlappingElementsBothGetEvents) {
	layer->resize(0, 800, 0, 600);
	NodeUI* a = addButton(0, 0, 100, 100);
	NodeUI* b = addButton(50, 50, 100, 100);
	std::vector<std::string> received;
	for(NodeUI* button : {a, b}) {
		const std::string name = button == a ? "a " : "b ";
		for(const char* type : {"mousein", "click"}) {
			button->eventManager.addEventListener(type, [&received, name](tessary::Event* e) {
				received.push_back(name + e->tag);
			});
		}
	}
	moveMouse(75, 75);
	for(int i = 0; i < 4; ++i) {
		layer->update(&step);
	}
	Mouse::getInstance()->justPressedButtons[0] = 0;
	layer->update(&step);
	Mouse::getInstance()->justPressedButtons.clear();
	layer->update(&step);
	Mouse::getInstance()->justReleasedButtons[0] = 0;
	layer->update(&step);
	Mouse::getInstance()->justReleasedButtons.clear();
	for(int i = 0; i < 3; ++i) {
		layer->update(&step);
	}
	EXPECT_EQ(received, (std::vector<std::string>{"a mousein", "b mousein", "a click", "b click"}));
}

// With picking off on the layer nothing is tested: marks stay as they were.
TEST_F(UILayerTest, PickingOffKeepsMarks) {
	layer->resize(0, 800, 0, 600);
	NodeUI* a = addButton(0, 0, 100, 100);
	moveMouse(50, 50);
	layer->update(&step);
	ASSERT_TRUE(a->hitByRay);
	layer->setMouseEnabled(false);
	moveMouse(500, 500);
	layer->update(&step);
	EXPECT_TRUE(a->hitByRay);
}

// Something hung straight into the layer's transform after construction moves the drawer back to the end.
TEST_F(UILayerTest, DebugDrawerStaysLast) {
	ASSERT_EQ(layer->childTransform->children.back(), layer->debugDrawer);
	auto* extra = new Transform();
	layer->childTransform->addChild(extra, false);
	layer->update(&step);
	EXPECT_EQ(layer->childTransform->children.back(), layer->debugDrawer);
	EXPECT_EQ(layer->childTransform->children[layer->childTransform->children.size() - 2], extra);
	EXPECT_EQ(layer->world->world->getDebugDrawer(), layer->debugDrawer);
}

TEST_F(UILayerTest, CursorFollowsTheMouse) {
	auto* cursor = new NodeUI(layer->world, false);
	layer->addChild(cursor);
	layer->cursor = cursor;
	moveMouse(12.5, 30);
	layer->update(&step);
	EXPECT_EQ(cursor->parents.front()->translationVector, glm::vec3(12.5f, 30, 0));
}

// The layer draws under its own camera with the depth test off, and leaves the depth test and the override
// shader as it found them.
TEST_F(UILayerTest, RenderRestoresState) {
	layer->resize(0, WIDTH, 0, HEIGHT);
	layer->load();
	layer->update(&step);
	auto* shader = new ComponentShaderText();
	shader->incrementReferenceCount();
	for(bool depth : {true, false}) {
		SCOPED_TRACE(depth);
		depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
		MatrixStack stack;
		RenderOptions options;
		options.overrideShader = shader;
		layer->render(&stack, &options);
		EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depth);
		EXPECT_EQ(options.overrideShader, shader);
		EXPECT_TRUE(stack.matrixStack.empty());
		// The stack keeps the layer's projection: layer pixels to clip space.
		const glm::vec4 corner = stack.projectionMatrix * stack.viewMatrix * glm::vec4(WIDTH, HEIGHT, 0, 1);
		EXPECT_NEAR(corner.x, 1.0f, 1e-5);
		EXPECT_NEAR(corner.y, 1.0f, 1e-5);
	}
	glDisable(GL_DEPTH_TEST);
	shader->decrementAndDelete();
}

// A layer full of labels, some glyph elements pooled, drawn once and deleted: the sanitizer run shows that
// every element, glyph element, body and the camera's holders are freed exactly once.
TEST_F(UILayerTest, TeardownWithLabels) {
	auto* font = new Font("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", 16, false);
	auto* shader = new ComponentShaderText();
	layer->resize(0, WIDTH, 0, HEIGHT);
	auto* hud = new VerticalLinearLayout(layer->world);
	layer->addChild(hud);
	// As wide as their text, so every character gets a glyph element; the last, shorter text leaves some of
	// them pooled.
	const std::string texts[][2] = {{"SCORE: 0", "SCORE"}, {"abc", "ab"}};
	std::vector<TextLabel*> labels;
	for(const auto& text : texts) {
		auto* label = new TextLabel(layer->world, font, shader, -1.0f);
		label->setText(text[0]);
		label->setText("x"); // pools the rest
		label->setText(text[1]);
		hud->addChild(label);
		labels.push_back(label);
	}
	auto* button = new NodeUI(layer->world, true);
	button->setPixelWidth(10);
	button->setPixelHeight(10);
	layer->addChild(button);
	layer->load();
	layer->update(&step);
	MatrixStack stack;
	RenderOptions options;
	layer->render(&stack, &options);
	for(size_t i = 0; i < labels.size(); ++i) {
		EXPECT_EQ(labels[i]->glyphs.size(), texts[i][1].size());
		EXPECT_EQ(labels[i]->unusedGlyphs.size(), texts[i][0].size() - texts[i][1].size());
	}

	const int objects = layer->world->world->getNumCollisionObjects();
	EXPECT_EQ(objects, 2) << "the layer's own picking body and the button's";
	delete layer;
	layer = nullptr;
	delete font;
}
