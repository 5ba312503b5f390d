// Horizontal and vertical linear layouts placing real elements: positions for every alignment on both
// axes, empty layouts and single children, and layouts of automatic size that must align from the size
// their children give them now rather than from a size an earlier pass left behind.

#include "ui/HorizontalLinearLayout.h"
#include "ui/VerticalLinearLayout.h"

#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "support/UIFixture.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <ostream>
#include <vector>

namespace glm {
// Readable failures for places.
inline void PrintTo(const vec2& v, std::ostream* os) {
	*os << "(" << v.x << ", " << v.y << ")";
}
} // namespace glm

namespace {

struct PlacementCase {
	HorizontalAlignment horizontal;
	VerticalAlignment vertical;
	std::vector<glm::vec2> sizes;    // outer sizes of the children, in order
	std::vector<glm::vec2> expected; // their places, in the same order
};

// Every test deletes its layouts (with their children) before the fixture deletes the world.
class LinearLayoutTest : public UIFixture {
protected:
	void SetUp() override {
		UIFixture::SetUp();
		step.deltaTime = 1.0 / 60.0;
	}

	// A plain element of the given outer size (no margins or paddings); the caller hands it to a layout.
	NodeUI* makeChild(glm::vec2 size) {
		auto* child = new NodeUI(world, false);
		child->setPixelWidth(size.x);
		child->setPixelHeight(size.y);
		return child;
	}

	// Adds elements of the given sizes to the layout and returns them in order.
	std::vector<NodeUI*> addChildren(NodeUI* layout, const std::vector<glm::vec2>& sizes) {
		std::vector<NodeUI*> children;
		for(glm::vec2 size : sizes) {
			children.push_back(makeChild(size));
			layout->addChild(children.back());
		}
		return children;
	}

	// Where the layout put the child: the translation of the wrapper that holds it.
	static glm::vec2 placeOf(NodeUI* child) {
		return glm::vec2(child->parents.front()->translationVector);
	}

	// Lays out each case in a fresh layout of the given pixel size and compares every child's place.
	template<typename MakeLayout>
	void expectPlacements(const std::vector<PlacementCase>& cases, MakeLayout makeLayout, glm::vec2 size) {
		for(size_t i = 0; i < cases.size(); ++i) {
			SCOPED_TRACE("case " + std::to_string(i));
			const PlacementCase& c = cases[i];
			LinearLayout* layout = makeLayout();
			layout->setPixelWidth(size.x);
			layout->setPixelHeight(size.y);
			layout->horizontalAlignment = c.horizontal;
			layout->verticalAlignment = c.vertical;
			std::vector<NodeUI*> children = addChildren(layout, c.sizes);
			layout->update(&step);
			for(size_t k = 0; k < children.size(); ++k) {
				EXPECT_EQ(placeOf(children[k]), c.expected[k]) << "child " << k;
			}
			delete layout;
		}
	}

	Step step;
};

} // namespace

// A row inside a 100 x 50 layout.
TEST_F(LinearLayoutTest, HorizontalPlacesChildrenInARow) {
	using H = HorizontalAlignment;
	using V = VerticalAlignment;
	const std::vector<glm::vec2> row = {{10, 20}, {20, 50}, {30, 10}};
	const std::vector<PlacementCase> cases = {
		{H::LEFT, V::BOTTOM, row, {{0, 0}, {10, 0}, {30, 0}}},
		{H::CENTER, V::BOTTOM, row, {{20, 0}, {30, 0}, {50, 0}}},
		{H::RIGHT, V::BOTTOM, row, {{40, 0}, {50, 0}, {70, 0}}},
		// Cross-axis alignment is per child.
		{H::LEFT, V::TOP, row, {{0, 30}, {10, 0}, {30, 40}}},
		{H::LEFT, V::CENTER, row, {{0, 15}, {10, 0}, {30, 20}}},
		{H::RIGHT, V::TOP, {{30, 20}}, {{70, 30}}},
		// A value outside the three counts as LEFT and BOTTOM.
		{static_cast<H>(7), static_cast<V>(-1), row, {{0, 0}, {10, 0}, {30, 0}}},
	};
	expectPlacements(cases, [this] { return new HorizontalLinearLayout(world); }, glm::vec2(100, 50));
}

// A stack inside a 100 x 100 layout: the first child on top, the last lowest.
TEST_F(LinearLayoutTest, VerticalStacksChildrenFromTheTop) {
	using H = HorizontalAlignment;
	using V = VerticalAlignment;
	const std::vector<glm::vec2> stack = {{10, 10}, {40, 20}, {20, 30}};
	const std::vector<PlacementCase> cases = {
		{H::LEFT, V::BOTTOM, stack, {{0, 50}, {0, 30}, {0, 0}}},
		{H::LEFT, V::TOP, stack, {{0, 90}, {0, 70}, {0, 40}}},
		{H::LEFT, V::CENTER, stack, {{0, 70}, {0, 50}, {0, 20}}},
		// Cross-axis alignment is per child.
		{H::RIGHT, V::BOTTOM, stack, {{90, 50}, {60, 30}, {80, 0}}},
		{H::CENTER, V::BOTTOM, stack, {{45, 50}, {30, 30}, {40, 0}}},
		{H::CENTER, V::TOP, {{20, 30}}, {{40, 70}}},
	};
	expectPlacements(cases, [this] { return new VerticalLinearLayout(world); }, glm::vec2(100, 100));
}

// The summed axis adds outer sizes (margins and paddings count); the other axis takes the largest child.
TEST_F(LinearLayoutTest, ContentsSizes) {
	auto* row = new HorizontalLinearLayout(world);
	auto* column = new VerticalLinearLayout(world);
	EXPECT_EQ(row->getContentsWidth(), 0.0f);
	EXPECT_EQ(row->getContentsHeight(), 0.0f);
	EXPECT_EQ(column->getContentsWidth(), 0.0f);
	EXPECT_EQ(column->getContentsHeight(), 0.0f);
	// An empty layout places nothing and keeps its automatic size at 0.
	row->update(&step);
	column->update(&step);
	EXPECT_EQ(row->getInnerWidth(), 0.0f);
	EXPECT_EQ(column->getInnerHeight(), 0.0f);

	for(NodeUI* layout : std::vector<NodeUI*>{row, column}) {
		addChildren(layout, {{10, 40}, {25, 5}});
		NodeUI* padded = makeChild({0, 0});
		padded->boxSizing = 0;
		padded->setMargin(3);   // pixels on every side
		padded->setPadding(2);
		padded->setPixelWidth(4);
		padded->setPixelHeight(6);
		layout->addChild(padded);
	}
	// The padded child is 4 + 2 * 2 + 2 * 3 = 14 wide and 6 + 10 = 16 high.
	EXPECT_EQ(row->getContentsWidth(), 10.0f + 25.0f + 14.0f);
	EXPECT_EQ(row->getContentsHeight(), 40.0f);
	EXPECT_EQ(column->getContentsWidth(), 25.0f);
	EXPECT_EQ(column->getContentsHeight(), 40.0f + 5.0f + 16.0f);
	delete row;
	delete column;
}

// A layout of automatic size is as large as its children, so centred, right and top alignment place them
// as left and bottom alignment do, also after a wider child was replaced by a narrower one.
TEST_F(LinearLayoutTest, AutomaticSizeAlignsFromTheCurrentChildren) {
	using H = HorizontalAlignment;
	using V = VerticalAlignment;
	const std::vector<std::pair<H, V>> alignments = {
		{H::CENTER, V::CENTER}, {H::RIGHT, V::TOP}, {H::LEFT, V::BOTTOM}};
	for(const auto& [h, v] : alignments) {
		SCOPED_TRACE(static_cast<int>(h));
		auto* row = new HorizontalLinearLayout(world);
		auto* column = new VerticalLinearLayout(world);
		for(LinearLayout* layout : std::vector<LinearLayout*>{row, column}) {
			layout->horizontalAlignment = h;
			layout->verticalAlignment = v;
			NodeUI* wide = makeChild({100, 80});
			layout->addChild(wide);
			layout->update(&step);
			EXPECT_EQ(placeOf(wide), glm::vec2(0, 0));
			EXPECT_EQ(layout->getInnerWidth(), 100.0f);

			ASSERT_NE(layout->removeChild(wide), -1);
			delete wide;
			NodeUI* narrow = makeChild({30, 10});
			layout->addChild(narrow);
			layout->update(&step);
			EXPECT_EQ(placeOf(narrow), glm::vec2(0, 0));
			EXPECT_EQ(layout->getInnerWidth(), 30.0f);
			EXPECT_EQ(layout->getInnerHeight(), 10.0f);
		}
		delete row;
		delete column;
	}
}

// Placement happens in the update after an invalidation: a child added later takes its place then, and
// the earlier children move along when the added one changes the alignment offset.
TEST_F(LinearLayoutTest, AddedChildIsPlacedAtTheNextUpdate) {
	auto* layout = new HorizontalLinearLayout(world);
	layout->setPixelWidth(100);
	layout->setPixelHeight(50);
	layout->horizontalAlignment = HorizontalAlignment::RIGHT;
	std::vector<NodeUI*> children = addChildren(layout, {{10, 10}});
	layout->update(&step);
	EXPECT_EQ(placeOf(children[0]), glm::vec2(90, 0));

	// Changing the alignment alone moves nothing.
	layout->horizontalAlignment = HorizontalAlignment::LEFT;
	layout->update(&step);
	EXPECT_EQ(placeOf(children[0]), glm::vec2(90, 0));

	layout->horizontalAlignment = HorizontalAlignment::RIGHT;
	NodeUI* added = makeChild({20, 10});
	layout->addChild(added);
	EXPECT_TRUE(layout->layoutDirty);
	EXPECT_TRUE(children[0]->layoutDirty);
	layout->update(&step);
	EXPECT_EQ(placeOf(children[0]), glm::vec2(70, 0));
	EXPECT_EQ(placeOf(added), glm::vec2(80, 0));
	delete layout;
}
