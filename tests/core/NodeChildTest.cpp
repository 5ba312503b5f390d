#include "core/NodeChild.h"
#include "core/Transform.h"
#include "support/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace {

class Leaf : public NodeChild {};

std::string addressText(const void* p) {
	std::ostringstream os;
	os << p;
	return os.str();
}

} // namespace

// A holder added twice is listed twice; one removal takes only the last occurrence; an absent one is ignored.
TEST(NodeChildTest, duplicateParentsAndRemoveLastOccurrence) {
	Transform a, b, stranger;
	Leaf leaf;
	leaf.addParent(&a);
	leaf.addParent(&b);
	leaf.cumulativeModelMatrixDirty = false;
	leaf.addParent(&a);
	EXPECT_TRUE(leaf.cumulativeModelMatrixDirty);
	EXPECT_EQ(leaf.parents, (std::vector<Transform*>{&a, &b, &a}));

	leaf.cumulativeModelMatrixDirty = false;
	leaf.removeParent(&a);
	EXPECT_EQ(leaf.parents, (std::vector<Transform*>{&a, &b}));
	EXPECT_FALSE(leaf.cumulativeModelMatrixDirty);
	leaf.removeParent(&stranger);
	EXPECT_EQ(leaf.parents, (std::vector<Transform*>{&a, &b}));
}

TEST(NodeChildTest, calculateDepthFollowsFirstParents) {
	Transform root;
	Transform* mid = new Transform();
	root.addChild(mid, false);
	Leaf* underRoot = new Leaf();
	root.addChild(underRoot, false);
	Leaf* underMid = new Leaf();
	mid->addChild(underMid, false);

	EXPECT_EQ(underRoot->calculateDepth(0), 1u);
	EXPECT_EQ(underMid->calculateDepth(0), 2u);
	EXPECT_EQ(underRoot->calculateDepth(5), 0u);
	EXPECT_EQ(root.calculateDepth(0), 0u);
}

// Root -> holder -> leaf: the world position names the holder's frame origin; the root's own model is not
// applied to it.
TEST(NodeChildTest, worldPositionUnderRoot) {
	struct Case {
		glm::vec3 root, holder, expected;
	};
	const Case cases[] = {
	    {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
	    {{4, 5, 6}, {0, 0, 0}, {4, 5, 6}},
	    {{4, 5, 6}, {1, 2, 3}, {1, 2, 3}},
	};
	for(const Case& c : cases) {
		Transform root;
		Transform* holder = new Transform();
		root.addChild(holder, false);
		Leaf* leaf = new Leaf();
		holder->addChild(leaf, false);
		root.translate(c.root.x, c.root.y, c.root.z, false);
		holder->translate(c.holder.x, c.holder.y, c.holder.z, false);

		EXPECT_EQ(leaf->getWorldPosition(0), c.expected);
		EXPECT_EQ(leaf->worldPosition, c.expected);
	}
}

// Deeper: the translated holder's parent is skipped and the matrix above it is applied to the translation.
TEST(NodeChildTest, worldPositionDeeperAndOutOfRange) {
	Transform root;
	Transform* upper = new Transform();
	root.addChild(upper, false);
	Transform* holder = new Transform();
	upper->addChild(holder, false);
	Leaf* leaf = new Leaf();
	holder->addChild(leaf, false);
	root.translate(10, 0, 0, false);
	root.rotate(90, 0, 0, 1);
	upper->translate(0, 5, 0, false);
	holder->translate(1, 2, 3, false);

	glm::mat4 rootModel = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), glm::radians(90.0f),
	                                  glm::vec3(0, 0, 1));
	glm::vec3 expected = glm::vec3(rootModel * glm::vec4(1, 2, 3, 1));
	glm::vec3 got = leaf->getWorldPosition(0);
	for(int i = 0; i < 3; ++i) {
		EXPECT_NEAR(got[i], expected[i], 1e-5f);
	}

	leaf->worldPosition = glm::vec3(7, 7, 7);
	EXPECT_EQ(leaf->getWorldPosition(1), glm::vec3(0.0f));
	EXPECT_EQ(leaf->worldPosition, glm::vec3(7, 7, 7));
}

// The ancestor test searches every parent, so a grandparent reached only through a second parent counts.
TEST(NodeChildTest, hasAncestorThroughSecondParent) {
	LogCapture log; // the second parent of a transform is reported; not the point here
	Transform grand, first, second, unrelated;
	second.addParent(&grand);
	Transform middle;
	middle.addParent(&first);
	middle.addParent(&second);
	Leaf leaf;
	leaf.addParent(&middle);

	EXPECT_TRUE(leaf.hasAncestor(&middle));
	EXPECT_TRUE(leaf.hasAncestor(&grand));
	EXPECT_TRUE(leaf.hasAncestor(&first));
	EXPECT_FALSE(leaf.hasAncestor(&unrelated));
	EXPECT_FALSE(leaf.hasAncestor(nullptr));
}

TEST(NodeChildTest, firstParent) {
	LogCapture log;
	Leaf leaf;
	EXPECT_EQ(leaf.firstParent(), nullptr);
	EXPECT_EQ(log.warnings(), std::vector<std::string>{"The list of parents was empty - Return nullptr"});

	Transform a, b;
	leaf.addParent(&a);
	leaf.addParent(&b);
	EXPECT_EQ(leaf.firstParent(), &a);
	EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(NodeChildTest, printHierarchyLineBytes) {
	struct Case {
		unsigned int depth;
		bool last;
		std::vector<unsigned int> open;
		std::string prefix;
	};
	const Case cases[] = {
	    {3, true, {1}, "\xB3   \xC0\xC4"},
	    {0, false, {}, ""},
	    {1, false, {}, "\xC3\xC4"},
	    {3, false, {1, 2}, "\xB3 \xB3 \xC3\xC4"},
	    {2, true, {2}, "  \xC0\xC4"}, // only columns before the node's own are drawn from the open levels
	};
	Leaf leaf;
	for(const Case& c : cases) {
		std::vector<unsigned int> open = c.open;
		testing::internal::CaptureStdout();
		leaf.printHierarchy(c.depth, c.last, open);
		std::string out = testing::internal::GetCapturedStdout();
		EXPECT_EQ(out, c.prefix + typeid(Leaf).name() + " " + addressText(&leaf) + "\n") << "depth " << c.depth;
		EXPECT_EQ(open, c.open);
	}
}
