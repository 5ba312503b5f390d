#include "core/Entity.h"
#include "core/Game.h"
#include "core/NodeResource.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Transform.h"
#include "render/ComponentShaderBase.h"
#include "render/MatrixStack.h"
#include "render/MeshInterface.h"
#include "render/RenderOptions.h"
#include "support/DrawSupport.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingNode.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace {

class Leaf : public NodeChild {};

// A shared resource that can hang in the tree; counts its destruction.
class SharedResource : public virtual NodeResource, public virtual NodeChild {
public:
	int* destroyed; // owned by the test
	SharedResource(bool autoRelease, int* destroyedCounter) : NodeResource(autoRelease), destroyed(destroyedCounter) {}
	~SharedResource() override { ++*destroyed; }
};

glm::mat4 trs(glm::vec3 t, float degrees, glm::vec3 axis, glm::vec3 s) {
	glm::mat4 m = glm::translate(glm::mat4(1.0f), t);
	m = glm::rotate(m, glm::radians(degrees), glm::normalize(axis));
	return glm::scale(m, s);
}

void expectMatNear(const glm::mat4& a, const glm::mat4& b) {
	for(int c = 0; c < 4; ++c) {
		for(int r = 0; r < 4; ++r) {
			EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << "column " << c << " row " << r;
		}
	}
}

bool matNear(const glm::mat4& a, const glm::mat4& b) {
	for(int c = 0; c < 4; ++c) {
		for(int r = 0; r < 4; ++r) {
			if(std::abs(a[c][r] - b[c][r]) > 1e-5f) {
				return false;
			}
		}
	}
	return true;
}

void place(Transform& t, glm::vec3 translation, float degrees, glm::vec3 axis, glm::vec3 scale) {
	t.translate(translation.x, translation.y, translation.z, false);
	t.rotate(degrees, axis.x, axis.y, axis.z);
	t.scale(scale.x, scale.y, scale.z, false);
}

std::string line(const std::string& prefix, const void* node, const char* typeName) {
	std::ostringstream os;
	os << prefix << typeName << " " << node << "\n";
	return os.str();
}

} // namespace

// ---- placement and matrices ----

TEST(TransformTest, modelMatrixIsTranslationRotationScale) {
	struct Case {
		glm::vec3 translation;
		float degrees;
		glm::vec3 axis; // unit length, so the transform's unnormalised rotation matches GLM's
		glm::vec3 scale;
	};
	const Case cases[] = {
	    {{1, 0, 0}, 90, {0, 0, 1}, {2, 2, 2}},
	    {{-3, 4, 0.5f}, 30, {1, 0, 0}, {1, 2, 3}},
	    {{0, 0, -7}, -135, {0, 1, 0}, {0.5f, 1, 4}},
	};
	for(const Case& c : cases) {
		Transform t;
		place(t, c.translation, c.degrees, c.axis, c.scale);
		expectMatNear(t.getModelMatrix(), trs(c.translation, c.degrees, c.axis, c.scale));
		EXPECT_FALSE(t.isIdentity);
	}

	// The worked example: (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), moved to (1, 2, 0).
	Transform t;
	place(t, {1, 0, 0}, 90, {0, 0, 1}, {2, 2, 2});
	glm::vec4 p = t.getModelMatrix() * glm::vec4(1, 0, 0, 1);
	EXPECT_NEAR(p.x, 1, 1e-5f);
	EXPECT_NEAR(p.y, 2, 1e-5f);
	EXPECT_NEAR(p.z, 0, 1e-5f);
}

TEST(TransformTest, relativeTranslateAndScaleAccumulate) {
	Transform t;
	t.translate(1, 2, 3, false);
	t.translate(1, -1, 0.5f, true);
	t.scale(2, 3, 4, false);
	t.scale(0.5f, 2, 1, true);
	expectMatNear(t.getModelMatrix(),
	              glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(2, 1, 3.5f)), glm::vec3(1, 6, 4)));
	// Cached matrices are rebuilt after a later change.
	t.translate(0, 0, 0, false);
	expectMatNear(t.getModelMatrix(), glm::scale(glm::mat4(1.0f), glm::vec3(1, 6, 4)));
}

TEST(TransformTest, rotationsCompose) {
	Transform twice;
	twice.rotate(90, 0, 0, 1);
	twice.rotate(90, 0, 0, 1);
	Transform once;
	once.rotate(180, 0, 0, 1);
	expectMatNear(twice.getModelMatrix(), once.getModelMatrix());
	expectMatNear(once.getModelMatrix(), glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 0, 1)));

	// The axis is used as given: a longer axis is not the same rotation.
	Transform longAxis;
	longAxis.rotate(90, 0, 0, 2);
	Transform unitAxis;
	unitAxis.rotate(90, 0, 0, 1);
	EXPECT_FALSE(matNear(longAxis.getModelMatrix(), unitAxis.getModelMatrix()));

	// A second rotation turns about the already-turned local axes: R = Rz x Rx, not Rx x Rz.
	Transform local;
	local.rotate(90, 0, 0, 1);
	local.rotate(90, 1, 0, 0);
	glm::mat4 rz = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
	glm::mat4 rx = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
	expectMatNear(local.getModelMatrix(), rz * rx);
	EXPECT_FALSE(matNear(local.getModelMatrix(), rx * rz));

	// setOrientation replaces the rotation.
	local.setOrientation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
	expectMatNear(local.getModelMatrix(), rx);
}

// grandparent x parent x child, and every move of an ancestor (the root included) shows in the next query.
TEST(TransformTest, cumulativeMatrixFollowsAncestors) {
	Transform root;
	Transform* parent = new Transform();
	root.addChild(parent, false);
	Transform* child = new Transform();
	parent->addChild(child, false);
	place(root, {1, 2, 3}, 30, {0, 1, 0}, {2, 2, 2});
	place(*parent, {0, -1, 0}, 45, {1, 0, 0}, {1, 1, 3});
	place(*child, {5, 0, 0}, 90, {0, 0, 1}, {1, 1, 1});

	auto expected = [&] { return root.getModelMatrix() * parent->getModelMatrix() * child->getModelMatrix(); };
	expectMatNear(child->getCumulativeModelMatrix(), expected());
	EXPECT_FALSE(child->cumulativeModelMatrixDirty);
	EXPECT_FALSE(parent->cumulativeModelMatrixDirty);

	root.translate(-4, 0, 0, true);
	EXPECT_TRUE(parent->cumulativeModelMatrixDirty);
	EXPECT_TRUE(child->cumulativeModelMatrixDirty);
	expectMatNear(child->getCumulativeModelMatrix(), expected());

	parent->rotate(20, 0, 1, 0);
	expectMatNear(child->getCumulativeModelMatrix(), expected());

	// Moving the root again after a query (its own world matrix is its model) still reaches the grandchild.
	expectMatNear(root.getCumulativeModelMatrix(), root.getModelMatrix());
	root.scale(0.5f, 1, 1, true);
	expectMatNear(child->getCumulativeModelMatrix(), expected());
}

// A subtree queried while detached, then moved, attached and detached again, never answers from a stale cache.
TEST(TransformTest, cumulativeMatrixOfDetachedSubtree) {
	Transform* top = new Transform();
	Transform* inner = new Transform();
	top->addChild(inner, false);
	place(*top, {0, 3, 0}, 10, {0, 0, 1}, {1, 1, 1});
	place(*inner, {2, 0, 0}, 0, {0, 0, 1}, {3, 3, 3});
	expectMatNear(inner->getCumulativeModelMatrix(), top->getModelMatrix() * inner->getModelMatrix());

	top->translate(0, 0, 9, true);
	expectMatNear(inner->getCumulativeModelMatrix(), top->getModelMatrix() * inner->getModelMatrix());

	Transform root;
	root.translate(100, 0, 0, false);
	root.addChild(top, false);
	expectMatNear(inner->getCumulativeModelMatrix(),
	              root.getModelMatrix() * top->getModelMatrix() * inner->getModelMatrix());

	EXPECT_EQ(root.removeChild(top), 0);
	expectMatNear(inner->getCumulativeModelMatrix(), top->getModelMatrix() * inner->getModelMatrix());
	delete top;
}

// ---- the child list ----

TEST(TransformTest, addChildWithAndWithoutWrapper) {
	Transform root;
	Leaf* plain = new Leaf();
	EXPECT_EQ(root.addChild(plain, false), nullptr);
	EXPECT_EQ(root.children, std::vector<NodeChild*>{plain});
	EXPECT_EQ(plain->parents, std::vector<Transform*>{&root});

	Leaf* wrapped = new Leaf();
	Transform* wrapper = root.addChild(wrapped, true);
	ASSERT_NE(wrapper, nullptr);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{plain, wrapper}));
	EXPECT_EQ(wrapper->children, std::vector<NodeChild*>{wrapped});
	EXPECT_EQ(wrapped->parents, std::vector<Transform*>{wrapper});
	EXPECT_EQ(wrapper->parents, std::vector<Transform*>{&root});
	EXPECT_TRUE(wrapper->isIdentity);

	// The same node again goes to the end, once, with this transform once in its parents.
	EXPECT_EQ(root.addChild(plain, false), nullptr);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{wrapper, plain}));
	EXPECT_EQ(plain->parents, std::vector<Transform*>{&root});
}

TEST(TransformTest, insertChildPositions) {
	LogCapture log;
	Transform root;
	Leaf* a = new Leaf();
	Leaf* b = new Leaf();
	Leaf* c = new Leaf();
	Leaf* d = new Leaf();
	root.addChild(a, false);
	root.addChild(b, false);
	root.addChild(c, false);

	EXPECT_EQ(root.insertChild(d, 1, false), nullptr);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{a, d, b, c}));
	EXPECT_EQ(d->parents, std::vector<Transform*>{&root});

	// A node already present is taken out first; the index counts after that.
	root.insertChild(a, 2, false);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{d, b, a, c}));
	EXPECT_EQ(a->parents, std::vector<Transform*>{&root});

	Leaf* e = new Leaf();
	Transform* wrapper = root.insertChild(e, 0, true);
	ASSERT_NE(wrapper, nullptr);
	EXPECT_EQ(root.children.front(), wrapper);
	EXPECT_EQ(e->firstParent(), wrapper);

	// Past the end the node is kept, appended, and the misuse reported.
	Leaf* f = new Leaf();
	root.insertChild(f, 99, false);
	EXPECT_EQ(root.children.back(), f);
	EXPECT_EQ(log.errors(), std::vector<std::string>{"Transform::insertChild index out of range - child appended"});
}

TEST(TransformTest, addingAnAncestorIsRefused) {
	for(bool wrap : {false, true}) {
		LogCapture log;
		Transform root;
		Transform* mid = new Transform();
		root.addChild(mid, false);
		Transform* low = new Transform();
		mid->addChild(low, false);

		for(Transform* ancestor : {mid, &root}) {
			std::vector<Transform*> parentsBefore = ancestor->parents;
			EXPECT_EQ(low->addChild(ancestor, wrap), nullptr);
			EXPECT_TRUE(low->children.empty());
			EXPECT_EQ(ancestor->parents, parentsBefore);
		}
		EXPECT_EQ(log.errors(), std::vector<std::string>(2, "Cannot parent a node to one of it's ancestors"));
		EXPECT_EQ(mid->children, std::vector<NodeChild*>{low});
	}
}

TEST(TransformTest, secondParentIsReportedButKept) {
	LogCapture log;
	Transform first, second;
	Transform* t = new Transform();
	first.addChild(t, false);
	second.addChild(t, false);
	EXPECT_EQ(log.errors(), std::vector<std::string>{"Transform should never have more than one parent"});
	EXPECT_EQ(t->parents, (std::vector<Transform*>{&first, &second}));
	// Only the first parent counts for the world matrix.
	second.translate(5, 0, 0, false);
	first.translate(0, 1, 0, false);
	expectMatNear(t->getCumulativeModelMatrix(), first.getModelMatrix());
	second.removeChild(t); // one owner only
}

TEST(TransformTest, removeChildAndRemoveChildAtIndex) {
	LogCapture log;
	Transform root;
	Leaf* a = new Leaf();
	Leaf* b = new Leaf();
	Leaf* c = new Leaf();
	root.addChild(a, false);
	root.addChild(b, false);
	root.addChild(c, false);

	Leaf stranger;
	EXPECT_EQ(root.removeChild(&stranger), -1);
	EXPECT_EQ(root.removeChild(nullptr), -1);
	EXPECT_EQ(root.children.size(), 3u);

	EXPECT_EQ(root.removeChild(b), 1);
	EXPECT_EQ(root.children, (std::vector<NodeChild*>{a, c}));
	EXPECT_TRUE(b->parents.empty());
	delete b; // no longer owned by the tree

	root.removeChildAtIndex(1);
	EXPECT_EQ(root.children, std::vector<NodeChild*>{a});
	EXPECT_TRUE(c->parents.empty());
	delete c;

	root.removeChildAtIndex(1);
	EXPECT_EQ(root.children, std::vector<NodeChild*>{a});
	EXPECT_EQ(log.errors(), std::vector<std::string>{"Transform::removeChildAtIndex index out of range"});
}

TEST(TransformTest, hasChildAndHasDescendant) {
	Transform root;
	Transform* mid = new Transform();
	root.addChild(mid, false);
	Leaf* deep = new Leaf();
	mid->addChild(deep, true);
	Entity* entity = new Entity();
	root.addChild(entity, false);
	Leaf* insideEntity = new Leaf();
	entity->childTransform->addChild(insideEntity, false);

	EXPECT_TRUE(root.hasChild(mid));
	EXPECT_FALSE(root.hasChild(deep));
	EXPECT_FALSE(root.hasChild(nullptr));
	EXPECT_TRUE(root.hasDescendant(deep));
	EXPECT_TRUE(root.hasDescendant(entity));
	EXPECT_FALSE(root.hasDescendant(insideEntity));
	EXPECT_FALSE(root.hasDescendant(nullptr));
}

// ---- ownership ----

TEST(TransformTest, destructionDeletesNodesAndReleasesResources) {
	int leavesDestroyed = 0;
	int resourceDestroyed = 0;
	SharedResource* shared = new SharedResource(true, &resourceDestroyed);
	Transform* keeper = new Transform();
	keeper->addChild(shared, false);
	shared->incrementReferenceCount();
	{
		Transform holder;
		holder.addChild(new RecordingNode(&leavesDestroyed), false);
		Transform* inner = holder.addChild(new RecordingNode(&leavesDestroyed), true);
		inner->addChild(shared, false); // the wrapper holds the resource too
		shared->incrementReferenceCount();
		EXPECT_EQ(shared->parents.size(), 2u);
	}
	EXPECT_EQ(leavesDestroyed, 2);
	EXPECT_EQ(resourceDestroyed, 0);
	EXPECT_EQ(shared->referenceCount, 1);
	// The survivor no longer lists the freed wrapper, so walking its parents is safe.
	EXPECT_EQ(shared->parents, std::vector<Transform*>{keeper});
	Transform unrelated;
	EXPECT_FALSE(shared->hasAncestor(&unrelated)); // walks every parent
	EXPECT_EQ(shared->calculateDepth(0), 1u);

	delete keeper; // the last holder: the auto-released resource goes with it
	EXPECT_EQ(resourceDestroyed, 1);
}

TEST(TransformTest, resourceWithoutAutoReleaseOutlivesTheTree) {
	int destroyed = 0;
	SharedResource* owned = new SharedResource(false, &destroyed);
	{
		Transform holder;
		holder.addChild(owned, false);
	}
	EXPECT_EQ(destroyed, 0);
	EXPECT_EQ(owned->referenceCount, -1);
	EXPECT_TRUE(owned->parents.empty());
	delete owned;
}

// ---- traversal ----

namespace {
// Adds one more recorder to its parent during its first update.
class SpawningNode : public RecordingNode {
public:
	RecordingNode* spawned = nullptr; // owned by the parent once added
	void update(Step* step) override {
		RecordingNode::update(step);
		if(spawned == nullptr) {
			spawned = new RecordingNode();
			parents.front()->addChild(spawned, false);
		}
	}
};
} // namespace

TEST(TransformTest, updateLoadUnloadReachChildrenByType) {
	Transform root;
	RecordingNode* direct = new RecordingNode();
	root.addChild(new Leaf(), false); // a node with none of the capabilities is passed over
	root.addChild(direct, false);
	Transform* wrapper = root.addChild(new Leaf(), true);
	RecordingNode* nested = new RecordingNode();
	wrapper->addChild(nested, false);
	SpawningNode* spawner = new SpawningNode();
	root.addChild(spawner, false);

	root.update(&tessary::step);
	EXPECT_EQ(direct->updates, 1);
	EXPECT_EQ(nested->updates, 1);
	ASSERT_NE(spawner->spawned, nullptr);
	EXPECT_EQ(spawner->spawned->updates, 1); // added during the pass, reached in the same pass

	root.load();
	EXPECT_TRUE(root.loaded);
	EXPECT_TRUE(wrapper->loaded);
	EXPECT_TRUE(nested->loaded);
	EXPECT_EQ(direct->loads, 1);
	root.load(); // the flag is not tested first
	EXPECT_EQ(direct->loads, 2);

	root.unload();
	EXPECT_FALSE(root.loaded);
	EXPECT_FALSE(wrapper->loaded);
	EXPECT_FALSE(nested->loaded);
	EXPECT_EQ(direct->unloads, 1);
}

TEST(TransformTest, renderAppliesLocalMatricesOnTheStack) {
	MatrixStack stack;
	RenderOptions options;
	glm::mat4 start = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -10));
	stack.currentModelMatrix = start;

	Transform root;
	RecordingNode* direct = new RecordingNode();
	root.addChild(direct, false);
	Transform* inner = new Transform();
	root.addChild(inner, false);
	RecordingNode* nested = new RecordingNode();
	inner->addChild(nested, false);

	// Never moved: the stack's matrix is handed down without a multiply.
	stack.getMVP();
	root.render(&stack, &options);
	EXPECT_EQ(direct->seenModel, start);
	EXPECT_FALSE(direct->seenMvpDirty);
	EXPECT_EQ(stack.currentModelMatrix, start);
	EXPECT_TRUE(stack.matrixStack.empty());

	// A zero relative move still ends the identity shortcut: the multiply happens, by the identity.
	root.translate(0, 0, 0, true);
	stack.getMVP();
	root.render(&stack, &options);
	EXPECT_TRUE(direct->seenMvpDirty);
	EXPECT_EQ(direct->seenModel, start);

	place(root, {1, 2, 3}, 90, {0, 0, 1}, {2, 2, 2});
	place(*inner, {0, 1, 0}, 45, {1, 0, 0}, {1, 1, 1});
	root.render(&stack, &options);
	glm::mat4 rootModel = trs({1, 2, 3}, 90, {0, 0, 1}, {2, 2, 2});
	expectMatNear(direct->seenModel, start * rootModel);
	expectMatNear(nested->seenModel, start * rootModel * trs({0, 1, 0}, 45, {1, 0, 0}, {1, 1, 1}));
	EXPECT_EQ(stack.currentModelMatrix, start);
	EXPECT_TRUE(stack.matrixStack.empty());

	// Invisible: nothing below is drawn.
	int before = direct->renders;
	root.setVisible(false);
	root.render(&stack, &options);
	EXPECT_EQ(direct->renders, before);
	EXPECT_EQ(nested->renders, before);
}

TEST(TransformTest, printHierarchyDrawsTheTree) {
	Transform root;
	Transform* a = new Transform();
	root.addChild(a, false);
	Leaf* a1 = new Leaf();
	a->addChild(a1, false);
	Transform* a2 = new Transform();
	a->addChild(a2, false);
	Leaf* a2x = new Leaf();
	a2->addChild(a2x, false);
	Leaf* b = new Leaf();
	root.addChild(b, false);

	const char* tName = typeid(Transform).name();
	const char* lName = typeid(Leaf).name();
	std::string expected = line("", &root, tName) + line("\xC3\xC4", a, tName) + line("\xB3 \xC3\xC4", a1, lName) +
	                       line("\xB3 \xC0\xC4", a2, tName) + line("\xB3   \xC0\xC4", a2x, lName) +
	                       line("\xC0\xC4", b, lName);
	std::vector<unsigned int> open;
	testing::internal::CaptureStdout();
	root.printHierarchy(0, true, open);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
	EXPECT_TRUE(open.empty());
}

// Transforms are made before start-up and in tests without any window: making one must not touch GL.
TEST(TransformTest, constructionWithoutAContextBuildsNoIndicatorStatics) {
	ASSERT_EQ(tessary::window, nullptr);
	Transform first;
	Transform second;
	EXPECT_TRUE(Transform::staticsPending);
	EXPECT_EQ(Transform::indicatorShader, nullptr);
	EXPECT_EQ(Transform::indicatorMesh, nullptr);
}

// The axis indicators in a real 64 x 64 window, read back from the back buffer before any swap.
class TransformIndicatorTest : public EngineFixture {
protected:
	static constexpr int SIZE = 64; // window width and height, pixels

	void SetUp() override {
		writeConfig(R"({"resolution": {"x": 64, "y": 64}})");
		EngineFixture::SetUp();
		glViewport(0, 0, SIZE, SIZE);
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_BLEND);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		// 8 pixels per unit, x from 0 and y from -4; y = 0 falls on the middle of pixel row 32.
		stack.setProjectionMatrix(glm::ortho(0.0f, 8.0f, -4.0625f, 3.9375f, -10.0f, 10.0f));
	}
	void TearDown() override {
		Transform::drawIndicators = false;
		EngineFixture::TearDown();
	}

	MatrixStack stack;
	RenderOptions options;
};

TEST_F(TransformIndicatorTest, switchOffDrawsNothingButGameLoadBuildsTheStatics) {
	Transform root;
	root.translate(2, 0, 0, false);
	EXPECT_TRUE(Transform::staticsPending) << "a transform made in a context still builds nothing by itself";

	Game game(nullptr, true, "none");
	game.load();
	ASSERT_FALSE(Transform::staticsPending);
	ASSERT_NE(Transform::indicatorShader, nullptr);
	EXPECT_NE(Transform::indicatorShader->programId, -1);
	EXPECT_FALSE(Transform::indicatorShader->autoRelease);
	MeshInterface* mesh = Transform::indicatorMesh;
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->polygonalDrawMode, static_cast<unsigned int>(GL_LINES));
	EXPECT_TRUE(mesh->loaded);
	EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
	// Position and colour of each of the six vertices: every axis from the origin to its unit point.
	const float expected[6][6] = {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0},
	                              {0, 1, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 1}};
	ASSERT_EQ(mesh->vertices.size(), 6u);
	for(int i = 0; i < 6; ++i) {
		const Vertex& v = mesh->vertices[i];
		EXPECT_EQ((std::vector<float>{v.x, v.y, v.z, v.red, v.green, v.blue}),
		          std::vector<float>(expected[i], expected[i] + 6)) << "vertex " << i;
		EXPECT_EQ(v.alpha, 1.0f);
	}

	root.render(&stack, &options);
	for(int y = 0; y < SIZE; y += 2) {
		for(int x = 0; x < SIZE; x += 2) {
			ASSERT_EQ(DrawSupport::readPixel(x, y), (std::array<int, 4>{0, 0, 0, 255})) << x << ", " << y;
		}
	}

	game.unload();
	EXPECT_FALSE(mesh->loaded);
	EXPECT_EQ(Transform::indicatorShader->programId, -1);
	game.load();
	EXPECT_NE(Transform::indicatorShader->programId, -1) << "a later load brings the same statics back";
	EXPECT_EQ(Transform::indicatorMesh, mesh);
}

TEST_F(TransformIndicatorTest, switchOnDrawsTheAxesFiveWideAndRestoresTheState) {
	Transform::drawIndicators = true;
	Transform root;
	root.translate(2, 0, 0, false);
	Shader outer(false); // stands for the shader a parent entity put into the options
	options.shader = &outer;
	glLineWidth(2);

	root.render(&stack, &options);
	EXPECT_FALSE(Transform::staticsPending) << "the first draw built the statics";
	EXPECT_EQ(options.shader, &outer);
	GLfloat width = 0;
	glGetFloatv(GL_LINE_WIDTH, &width);
	EXPECT_EQ(width, 2.0f);

	const std::array<int, 4> red{255, 0, 0, 255};
	const std::array<int, 4> black{0, 0, 0, 255};
	// The x axis runs from (2, 0, 0) to (3, 0, 0): pixels 16 to 24 across, row 32 down the middle (the
	// green y axis covers columns 14 to 18).
	for(int x : {20, 23}) {
		int redRows = 0;
		for(int y = 24; y < 40; ++y) {
			if(DrawSupport::readPixel(x, y) == red) {
				++redRows;
			}
		}
		EXPECT_EQ(redRows, 5) << "column " << x;
		EXPECT_EQ(DrawSupport::readPixel(x, 32), red) << "column " << x;
	}
	// Nothing red before (2, 0, 0) or past (3, 0, 0).
	EXPECT_EQ(DrawSupport::readPixel(12, 32), black);
	EXPECT_EQ(DrawSupport::readPixel(28, 32), black);
	// The y axis goes up from (2, 0, 0) in green.
	EXPECT_EQ(DrawSupport::readPixel(16, 37), (std::array<int, 4>{0, 255, 0, 255}));
}

// Shut-down frees the statics while their context is current; the next context builds its own.
TEST_F(TransformIndicatorTest, shutDownReleasesTheStaticsForTheNextContext) {
	Game game(nullptr, true, "none");
	game.load();
	ASSERT_FALSE(Transform::staticsPending);
	tessary::destruct();
	EXPECT_TRUE(Transform::staticsPending);
	EXPECT_EQ(Transform::indicatorShader, nullptr);
	EXPECT_EQ(Transform::indicatorMesh, nullptr);

	tessary::initialize("Driftwing test");
	glViewport(0, 0, SIZE, SIZE);
	glClear(GL_COLOR_BUFFER_BIT);
	Transform::drawIndicators = true;
	Transform root;
	root.translate(2, 0, 0, false);
	root.render(&stack, &options);
	EXPECT_EQ(DrawSupport::readPixel(20, 32), (std::array<int, 4>{255, 0, 0, 255}));
}
