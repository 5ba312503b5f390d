#include "core/Entity.h"
#include "core/Step.h"
#include "core/Transform.h"
#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "support/LogCapture.h"
#include "support/RecordingNode.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace {

class Leaf : public NodeChild {};

// An entity with a recorder hung under its child transform.
struct EntityWithRecorder : ::testing::Test {
	Entity* entity = new Entity();         // owned by the test unless handed to a transform
	RecordingNode* recorder = new RecordingNode(); // owned by the entity's child transform

	void SetUp() override { entity->childTransform->addChild(recorder, false); }
	void TearDown() override { delete entity; }
};

} // namespace

TEST(EntityTest, ownsItsChildTransform) {
	int destroyed = 0;
	Entity* entity = new Entity();
	ASSERT_NE(entity->childTransform, nullptr);
	EXPECT_TRUE(entity->ownsChildTransform);
	entity->childTransform->addChild(new RecordingNode(&destroyed), true);
	delete entity;
	EXPECT_EQ(destroyed, 1);

	// Not owned: the child transform and what it holds outlive the entity.
	Entity* lender = new Entity();
	Transform* kept = lender->childTransform;
	kept->addChild(new RecordingNode(&destroyed), false);
	lender->ownsChildTransform = false;
	delete lender;
	EXPECT_EQ(destroyed, 1);
	delete kept;
	EXPECT_EQ(destroyed, 2);
}

TEST_F(EntityWithRecorder, updateLoadUnloadReachTheChildTransform) {
	entity->update(&tessary::step);
	EXPECT_EQ(recorder->updates, 1);

	entity->load();
	EXPECT_TRUE(entity->loaded);
	EXPECT_TRUE(entity->childTransform->loaded);
	entity->load(); // loads again although already loaded
	EXPECT_EQ(recorder->loads, 2);

	entity->unload();
	EXPECT_FALSE(entity->loaded);
	EXPECT_FALSE(entity->childTransform->loaded);
	EXPECT_EQ(recorder->unloads, 1);
}

TEST_F(EntityWithRecorder, renderGoesThroughTheChildTransformWhileVisible) {
	Transform root;
	root.addChild(entity, false);
	entity = nullptr; // the root owns it now
	Entity* inTree = dynamic_cast<Entity*>(root.children.front());
	root.translate(0, 0, -5, false);
	inTree->childTransform->rotate(90, 0, 1, 0);

	MatrixStack stack;
	RenderOptions options;
	root.render(&stack, &options);
	EXPECT_EQ(recorder->renders, 1);
	glm::mat4 expected = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5)), glm::radians(90.0f),
	                                 glm::vec3(0, 1, 0));
	for(int c = 0; c < 4; ++c) {
		for(int r = 0; r < 4; ++r) {
			EXPECT_NEAR(recorder->seenModel[c][r], expected[c][r], 1e-5f);
		}
	}

	// Hidden: nothing drawn, yet updates still arrive.
	inTree->setVisible(false);
	root.render(&stack, &options);
	root.update(&tessary::step);
	EXPECT_EQ(recorder->renders, 1);
	EXPECT_EQ(recorder->updates, 1);
}

// Adding and removing the entity moves both it and its child transform; the child transform's world matrix
// builds on the entity's parent and follows later moves of it.
TEST_F(EntityWithRecorder, parentChangesAreForwarded) {
	Transform holder;
	holder.addChild(entity, false);
	Transform* child = entity->childTransform;
	EXPECT_EQ(entity->firstParent(), &holder);
	EXPECT_EQ(child->firstParent(), &holder);
	EXPECT_TRUE(child->children.size() == 1 && recorder->parents.front() == child);

	holder.translate(1, 2, 3, false);
	child->scale(2, 2, 2, false);
	glm::mat4 expected = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), glm::vec3(2, 2, 2));
	EXPECT_EQ(child->getCumulativeModelMatrix(), expected);
	holder.translate(0, 0, 1, true);
	expected = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 4)), glm::vec3(2, 2, 2));
	EXPECT_EQ(child->getCumulativeModelMatrix(), expected);

	EXPECT_EQ(holder.removeChild(entity), 0);
	EXPECT_TRUE(entity->parents.empty());
	EXPECT_TRUE(child->parents.empty());
}

TEST_F(EntityWithRecorder, markingDirtyReachesTheChildTransformSubtree) {
	Transform holder;
	holder.addChild(entity, false);
	Transform* child = entity->childTransform;
	child->getCumulativeModelMatrix();
	recorder->cumulativeModelMatrixDirty = false;
	entity->cumulativeModelMatrixDirty = false;
	ASSERT_FALSE(child->cumulativeModelMatrixDirty);

	entity->makeCumulativeModelMatrixDirty();
	EXPECT_TRUE(entity->cumulativeModelMatrixDirty);
	EXPECT_TRUE(child->cumulativeModelMatrixDirty);
	EXPECT_TRUE(recorder->cumulativeModelMatrixDirty);

	// The entity's own flag is set every time, even when its child transform stops the walk.
	entity->cumulativeModelMatrixDirty = false;
	recorder->cumulativeModelMatrixDirty = false;
	entity->makeCumulativeModelMatrixDirty();
	EXPECT_TRUE(entity->cumulativeModelMatrixDirty);
	EXPECT_FALSE(recorder->cumulativeModelMatrixDirty);
	holder.removeChild(entity);
}

TEST_F(EntityWithRecorder, secondParentReportedByTheChildTransform) {
	LogCapture log;
	Transform first, second;
	entity->addParent(&first);
	entity->addParent(&second);
	EXPECT_EQ(entity->parents, (std::vector<Transform*>{&first, &second}));
	EXPECT_EQ(entity->childTransform->parents, (std::vector<Transform*>{&first, &second}));
	EXPECT_EQ(log.errors(), std::vector<std::string>{"Transform should never have more than one parent"});
}

// The entity prints its own line as a non-last child, then its child transform at the same depth with the
// transform's children one level deeper.
TEST(EntityTest, printHierarchyContinuesIntoTheChildTransform) {
	Transform root;
	Entity* entity = new Entity();
	root.addChild(entity, false);
	Leaf* inside = new Leaf();
	entity->childTransform->addChild(inside, false);
	Leaf* after = new Leaf();
	root.addChild(after, false);

	auto line = [](const std::string& prefix, const void* node, const char* name) {
		std::ostringstream os;
		os << prefix << name << " " << node << "\n";
		return os.str();
	};
	const char* tName = typeid(Transform).name();
	std::string expected = line("", &root, tName) + line("\xC3\xC4", entity, typeid(Entity).name()) +
	                       line("\xC3\xC4", entity->childTransform, tName) +
	                       line("\xB3 \xC0\xC4", inside, typeid(Leaf).name()) +
	                       line("\xC0\xC4", after, typeid(Leaf).name());
	std::vector<unsigned int> open;
	testing::internal::CaptureStdout();
	root.printHierarchy(0, true, open);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
	EXPECT_TRUE(open.empty());
}
