// UI element layout: a new element's state and node tree, box sizes with margins and paddings in both
// box-sizing modes, ratios resolved against the parent (and through an automatic middle element), contents
// sizes, automatic sizing, adding and removing children, the visiting order of applyToChildren,
// positioning, and ownership of child elements.

#include "ui/NodeUI.h"

#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "render/ShaderComponentAlpha.h"
#include "render/ShaderComponentDepthOffset.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"
#include "render/ShaderComponentTint.h"
#include "support/UIFixture.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An element that writes its name into a list the test owns when it is destroyed.
class NamedElement : public NodeUI {
public:
	NamedElement(BulletWorld* world, std::string name, std::vector<std::string>* destroyed)
		: NodeUI(world, false), name(std::move(name)), destroyed(destroyed) {}
	~NamedElement() override {
		if(destroyed != nullptr) {
			destroyed->push_back(name);
		}
	}
	std::string name;
	std::vector<std::string>* destroyed; // not owned
};

class NodeUITest : public UIFixture {
protected:
	// A parent whose inner size is exactly w x h pixels (no margins or paddings).
	NodeUI* parentOf(float w, float h) {
		NodeUI* p = element(false);
		p->setPixelWidth(w);
		p->setPixelHeight(h);
		return p;
	}
};

} // namespace

TEST_F(NodeUITest, newElementState) {
	NodeUI* e = element(false);
	EXPECT_TRUE(e->layoutDirty);
	EXPECT_FALSE(e->frameDirty);
	EXPECT_FALSE(e->mouseEnabled);
	EXPECT_EQ(e->renderMode, NodeUI::ENTITIES);
	EXPECT_EQ(e->boxSizing, 1);
	EXPECT_EQ(e->parent, nullptr);
	for(UIUnit* u : {&e->marginLeft, &e->marginRight, &e->marginBottom, &e->marginTop, &e->paddingLeft,
			&e->paddingRight, &e->paddingBottom, &e->paddingTop}) {
		EXPECT_EQ(u->type, UIUnit::RATIO);
		EXPECT_EQ(u->ratio, 0.0f);
		EXPECT_EQ(u->getValue(), 0.0f);
	}
	EXPECT_EQ(e->width.type, UIUnit::PIXEL);
	EXPECT_EQ(e->getInnerWidth(), 0.0f);
	EXPECT_EQ(e->height.type, UIUnit::PIXEL);
	EXPECT_EQ(e->getInnerHeight(), 0.0f);
	EXPECT_EQ(e->backgroundAlpha, 1.0f);
	for(float t : e->backgroundTint) {
		EXPECT_EQ(t, 0.0f);
	}
	EXPECT_EQ(e->body, nullptr);
	EXPECT_EQ(e->shape, nullptr);
}

// child transform -> margin -> [wrapper -> background, padding -> contents]; the background draws with the
// shared shader, whose components come in the order the tint and alpha writes rely on.
TEST_F(NodeUITest, nodeTreeAndSharedShader) {
	NodeUI* e = element(false);
	ASSERT_EQ(e->childTransform->children.size(), 1u);
	EXPECT_EQ(e->childTransform->children[0], e->margin);
	ASSERT_EQ(e->margin->children.size(), 2u);
	auto* backgroundWrapper = dynamic_cast<Transform*>(e->margin->children[0]);
	ASSERT_NE(backgroundWrapper, nullptr);
	ASSERT_EQ(backgroundWrapper->children.size(), 1u);
	EXPECT_EQ(backgroundWrapper->children[0], e->background);
	EXPECT_EQ(e->margin->children[1], e->padding);
	ASSERT_EQ(e->padding->children.size(), 1u);
	EXPECT_EQ(e->padding->children[0], e->contents);
	EXPECT_TRUE(e->contents->children.empty());

	ComponentShaderBase* shader = NodeUI::backgroundShader;
	ASSERT_NE(shader, nullptr);
	EXPECT_EQ(e->background->shader, shader);
	ASSERT_EQ(shader->components.size(), 5u);
	EXPECT_NE(dynamic_cast<ShaderComponentMVP*>(shader->components[0]), nullptr);
	EXPECT_NE(dynamic_cast<ShaderComponentTexture*>(shader->components[1]), nullptr);
	EXPECT_NE(dynamic_cast<ShaderComponentTint*>(shader->components[2]), nullptr);
	EXPECT_NE(dynamic_cast<ShaderComponentAlpha*>(shader->components[3]), nullptr);
	EXPECT_NE(dynamic_cast<ShaderComponentDepthOffset*>(shader->components[4]), nullptr);
	EXPECT_TRUE(shader->autoRelease);
	// The background's square spans 0..1 of its own space.
	tessary::Box box = e->background->mesh->calcBoundingBox();
	EXPECT_EQ(box.x, 0.0f);
	EXPECT_EQ(box.y, 0.0f);
	EXPECT_EQ(box.width, 1.0f);
	EXPECT_EQ(box.height, 1.0f);
}

// Margins 10 and paddings 5 on every side, a pixel size of 100 x 60.
TEST_F(NodeUITest, boxSizesInBothModes) {
	struct Case {
		int boxSizing;
		float inner[2];      // width, height
		float background[2]; // with padding
		float outer[2];      // with padding and margin
	};
	const Case cases[] = {
		{1, {70, 30}, {80, 40}, {100, 60}},
		{0, {100, 60}, {110, 70}, {130, 90}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.boxSizing);
		NodeUI* e = element(false);
		e->boxSizing = c.boxSizing;
		e->setMargin(10);
		e->setPadding(5);
		e->setPixelWidth(100);
		e->setPixelHeight(60);
		EXPECT_EQ(e->getInnerWidth(), c.inner[0]);
		EXPECT_EQ(e->getInnerHeight(), c.inner[1]);
		EXPECT_EQ(e->getWidth(false, false), c.inner[0]);
		EXPECT_EQ(e->getWidth(true, false), c.background[0]);
		EXPECT_EQ(e->getHeight(true, false), c.background[1]);
		EXPECT_EQ(e->getWidth(true, true), c.outer[0]);
		EXPECT_EQ(e->getHeight(true, true), c.outer[1]);
		EXPECT_EQ(e->getWidth(false, true), c.inner[0] + 20);
	}
}

// Pixel sizes are not clamped.
TEST_F(NodeUITest, negativeInnerSizesStay) {
	NodeUI* e = element(false);
	e->setMargin(30);
	e->setPixelWidth(40);
	EXPECT_EQ(e->getInnerWidth(), -20.0f);
	EXPECT_EQ(e->getWidth(true, true), 40.0f);
}

// setWidth / setHeight on a child, then added to a parent of inner size 200 x 100.
TEST_F(NodeUITest, setWidthFollowsTheUnitRuleAgainstTheParent) {
	struct Case {
		float v;
		float width;  // resolved inner width
		float height; // resolved inner height
	};
	const Case cases[] = {
		{1.0f, 200.0f, 100.0f},
		{1.00001f, 200.002f, 100.001f},
		{0.5f, 100.0f, 50.0f},
		{0.0f, 0.0f, 0.0f},
		{1.5f, 1.5f, 1.5f},
		{40.0f, 40.0f, 40.0f},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.v);
		NodeUI* p = parentOf(200, 100);
		NodeUI* child = element(false);
		child->setWidth(c.v);
		child->setHeight(c.v);
		p->addChild(child);
		EXPECT_FLOAT_EQ(child->getInnerWidth(), c.width);
		EXPECT_FLOAT_EQ(child->getInnerHeight(), c.height);
	}
}

// Under box sizing 1 the ratio covers the child's margins and paddings; ratio margins and paddings are
// fractions of the parent's inner width (horizontal) and height (vertical).
TEST_F(NodeUITest, ratiosIncludeMarginsAndPaddings) {
	NodeUI* p = parentOf(200, 100);
	NodeUI* child = element(false);
	child->setMargin(10);
	child->setPadding(5);
	child->setWidth(0.5f);
	child->setHeight(0.5f);
	p->addChild(child);
	EXPECT_EQ(child->getInnerWidth(), 70.0f);
	EXPECT_EQ(child->getWidth(true, true), 100.0f);
	EXPECT_EQ(child->getInnerHeight(), 20.0f);

	NodeUI* second = element(false);
	second->setMargin(0.1f);
	second->setPadding(0.05f);
	second->setWidth(1.0f);
	second->setHeight(1.0f);
	p->addChild(second);
	EXPECT_FLOAT_EQ(second->marginLeft.getValue(), 20.0f);
	EXPECT_FLOAT_EQ(second->paddingRight.getValue(), 10.0f);
	EXPECT_FLOAT_EQ(second->marginBottom.getValue(), 10.0f);
	EXPECT_FLOAT_EQ(second->paddingTop.getValue(), 5.0f);
	EXPECT_FLOAT_EQ(second->getInnerWidth(), 200.0f - 60.0f);
	EXPECT_FLOAT_EQ(second->getInnerHeight(), 100.0f - 30.0f);
	EXPECT_FLOAT_EQ(second->getWidth(true, true), 200.0f);
}

// Without a parent every ratio resolves to 0; a later addChild resolves it.
TEST_F(NodeUITest, ratioWithoutParentIsZeroUntilAdded) {
	NodeUI* child = element(false);
	child->width.resolvedValue = 55.0f;
	child->setWidth(0.5f);
	EXPECT_EQ(child->getInnerWidth(), 0.0f);
	NodeUI* p = parentOf(80, 80);
	p->addChild(child);
	EXPECT_EQ(child->getInnerWidth(), 40.0f);
}

// An automatic middle element passes its own parent down as the children's reference; resizing the top
// re-resolves the whole tree.
TEST_F(NodeUITest, ratiosResolveThroughAnAutomaticElement) {
	NodeUI* top = parentOf(300, 120);
	NodeUI* middle = element(false);
	middle->setWidth(-1);
	middle->setHeight(-1);
	NodeUI* leaf = element(false);
	leaf->setWidth(0.5f);
	leaf->setHeight(0.25f);
	middle->addChild(leaf);
	top->addChild(middle);
	EXPECT_EQ(leaf->getInnerWidth(), 150.0f);
	EXPECT_EQ(leaf->getInnerHeight(), 30.0f);
	middle->autoResize();
	EXPECT_EQ(middle->getInnerWidth(), 150.0f);
	EXPECT_EQ(middle->getInnerHeight(), 30.0f);

	top->setPixelWidth(100);
	top->setHeight(400);
	EXPECT_EQ(leaf->getInnerWidth(), 50.0f);
	EXPECT_EQ(leaf->getInnerHeight(), 100.0f);
}

// setMargin on an element in a tree waits for the next resolution.
TEST_F(NodeUITest, marginRatioWaitsForResolution) {
	NodeUI* p = parentOf(200, 100);
	NodeUI* child = element(false);
	child->setPixelWidth(50);
	p->addChild(child);
	child->setMargin(0.1f);
	EXPECT_EQ(child->marginLeft.getValue(), 0.0f);
	EXPECT_EQ(child->getWidth(true, true), 50.0f);
	p->setPixelWidth(200);
	EXPECT_FLOAT_EQ(child->marginLeft.getValue(), 20.0f);
	EXPECT_EQ(child->marginBottom.getValue(), 0.0f); // vertical units were not resolved
}

TEST_F(NodeUITest, contentsSizeIsTheLargestChild) {
	NodeUI* p = parentOf(500, 500);
	EXPECT_EQ(p->getContentsWidth(), 0.0f);
	EXPECT_EQ(p->getContentsHeight(), 0.0f);
	const float widths[] = {30, 80, 50};
	for(float w : widths) {
		NodeUI* child = element(false);
		child->setPixelWidth(w);
		child->setPixelHeight(100 - w);
		child->boxSizing = 0;
		child->setMargin(2);
		p->addChild(child);
	}
	EXPECT_EQ(p->getContentsWidth(), 84.0f);
	EXPECT_EQ(p->getContentsHeight(), 74.0f);

	NodeUI* negative = parentOf(10, 10);
	NodeUI* narrow = element(false);
	narrow->setMargin(20);
	narrow->setPixelWidth(-60); // outer width -60
	negative->addChild(narrow);
	EXPECT_EQ(negative->getContentsWidth(), 0.0f);
}

// Automatic sizes come from the contents; the background is scaled to the box with paddings, margin and
// padding transforms are placed at the bottom-left sides.
TEST_F(NodeUITest, autoResizeSizesBackgroundAndPlacesTransforms) {
	NodeUI* e = element(false);
	e->setMargin(4);
	e->setPadding(3);
	e->setWidth(-1);
	e->setHeight(-1);
	NodeUI* child = element(false);
	child->boxSizing = 0;
	child->setPixelWidth(20);
	child->setPixelHeight(10);
	e->addChild(child);
	e->marginBottom.setValue(6);
	e->paddingLeft.setValue(2);
	e->autoResize();

	EXPECT_EQ(e->getInnerWidth(), 20.0f);
	EXPECT_EQ(e->getInnerHeight(), 10.0f);
	auto* backgroundWrapper = e->background->parents.front();
	EXPECT_EQ(backgroundWrapper->scaleVector, glm::vec3(20 + 2 + 3, 10 + 3 + 3, 1));
	EXPECT_EQ(e->margin->translationVector, glm::vec3(4, 6, 0));
	EXPECT_EQ(e->padding->translationVector, glm::vec3(2, 3, 0));
	EXPECT_EQ(e->childTransform->translationVector, glm::vec3(0, 0, 0));
}

// Children are invalidated with the parent; the new child is resolved and hung under a wrapper of its own.
TEST_F(NodeUITest, addChildWrapsInvalidatesAndResolves) {
	NodeUI* p = parentOf(100, 100);
	NodeUI* first = element(false);
	p->addChild(first);
	NodeUI* grandchild = element(false);
	first->addChild(grandchild);
	for(NodeUI* n : {p, first, grandchild}) {
		n->layoutDirty = false;
		n->frameDirty = false;
	}
	NodeUI* second = element(false);
	second->layoutDirty = false;
	Transform* wrapper = p->addChild(second);

	for(NodeUI* n : {p, first, grandchild}) {
		EXPECT_TRUE(n->layoutDirty);
		EXPECT_TRUE(n->frameDirty);
	}
	EXPECT_FALSE(second->layoutDirty); // not yet in the tree when the invalidation ran
	EXPECT_FALSE(second->frameDirty);
	EXPECT_EQ(second->parent, p);
	ASSERT_NE(wrapper, nullptr);
	ASSERT_EQ(p->contents->children.size(), 2u);
	EXPECT_EQ(p->contents->children[1], wrapper);
	ASSERT_EQ(wrapper->children.size(), 1u);
	EXPECT_EQ(wrapper->children[0], second);
	EXPECT_EQ(second->parents.front(), wrapper);
}

TEST_F(NodeUITest, removeChildKeepsTheChildAndDeletesTheWrapper) {
	NodeUI* p = parentOf(100, 100);
	NodeUI* a = element(false);
	NodeUI* b = element(false);
	NodeUI* bChild = element(false);
	b->addChild(bChild);
	p->addChild(a);
	p->addChild(b);
	p->layoutDirty = false;
	a->layoutDirty = false;

	EXPECT_EQ(p->removeChild(b), 1);
	EXPECT_EQ(b->parent, nullptr);
	EXPECT_TRUE(b->parents.empty());
	ASSERT_EQ(p->contents->children.size(), 1u);
	EXPECT_TRUE(p->layoutDirty);
	EXPECT_TRUE(a->layoutDirty);
	// The removed element keeps its subtree and can be added elsewhere.
	EXPECT_EQ(bChild->parent, b);
	NodeUI* other = parentOf(50, 50);
	other->addChild(b);
	EXPECT_EQ(b->parent, other);

	// Not a child (here: a child of another element, and a loose element): -1 and nothing changes.
	NodeUI* loose = element(false);
	p->layoutDirty = false;
	EXPECT_EQ(p->removeChild(b), -1);
	EXPECT_EQ(p->removeChild(loose), -1);
	EXPECT_EQ(b->parent, other);
	EXPECT_EQ(p->contents->children.size(), 1u);
	EXPECT_FALSE(p->layoutDirty);
}

// Depth first, each child's subtree before the child, the element itself last.
TEST_F(NodeUITest, applyToChildrenVisitsChildrenFirst) {
	std::vector<std::string> destroyed;
	auto* a = new NamedElement(world, "a", &destroyed);
	auto* b = new NamedElement(world, "b", &destroyed);
	auto* c = new NamedElement(world, "c", &destroyed);
	auto* d = new NamedElement(world, "d", &destroyed);
	auto* e = new NamedElement(world, "e", &destroyed);
	b->addChild(d);
	b->addChild(e);
	a->addChild(b);
	a->addChild(c);
	// Something else under the contents is skipped.
	a->contents->addChild(new Transform(), false);

	std::vector<std::string> order;
	a->applyToChildren([&order](NodeUI* n) { order.push_back(static_cast<NamedElement*>(n)->name); }, true);
	EXPECT_EQ(order, (std::vector<std::string>{"d", "e", "b", "c", "a"}));
	order.clear();
	a->applyToChildren([&order](NodeUI* n) { order.push_back(static_cast<NamedElement*>(n)->name); }, false);
	EXPECT_EQ(order, (std::vector<std::string>{"d", "e", "b", "c"}));

	// The tree owns the child elements.
	delete a;
	std::sort(destroyed.begin(), destroyed.end());
	EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// The element moves by its wrapper; its own transform stays at the origin.
TEST_F(NodeUITest, translatePhysicalMovesTheWrapper) {
	NodeUI* p = parentOf(100, 100);
	NodeUI* child = element(false);
	child->translatePhysical(5, 5, 0, false); // no parent transform yet: nothing
	Transform* wrapper = p->addChild(child);
	child->translatePhysical(10, 20, 0, false);
	EXPECT_EQ(wrapper->translationVector, glm::vec3(10, 20, 0));
	child->translatePhysical(1, 2, 3, true);
	EXPECT_EQ(wrapper->translationVector, glm::vec3(11, 22, 3));
	child->translatePhysical(7, 8, 0, false);
	EXPECT_EQ(wrapper->translationVector, glm::vec3(7, 8, 0));
	EXPECT_EQ(child->childTransform->translationVector, glm::vec3(0, 0, 0));
}
