// The node model's shared-resource rule and how mixins combine into one deletable object.

#include "core/NodeContent.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeResource.h"
#include "core/NodeUpdatable.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// A resource that reports its own deletion and the count it died with.
struct DeathReport {
	// Set by the destructor, so the test can read the outcome after the object is gone.
	// countAtDeath is referenceCount as the destructor sees it: the RELEASE_CASES values show it
	// already lowered by the release that caused the deletion.
	bool deleted = false;
	int countAtDeath = 0;
};

class ReportingResource : public NodeResource {
public:
	ReportingResource(bool autoRelease, DeathReport* report) : NodeResource(autoRelease), report(report) {}
	~ReportingResource() override {
		report->deleted = true;
		report->countAtDeath = referenceCount;
	}
	// Points at a DeathReport on the test's stack, which outlives this object in every test here.
	DeathReport* report; // not owned
};

// One release: the starting count, whether decrementAndDelete returns true, whether the object is
// deleted, and the count afterwards.
struct ReleaseCase {
	bool autoRelease;
	int startCount;
	bool expectResult;
	bool expectDeleted;
	int expectCount;
};

// Every row lowers the count by exactly one, and the result is true exactly when the object is
// deleted. With autoRelease, starting counts 1 and 0 delete the object while 2 and -1 do not.
// Without autoRelease, no row deletes it.
const ReleaseCase RELEASE_CASES[] = {
	{true, 2, false, false, 1},
	{true, 1, true, true, 0},
	{true, 0, true, true, -1},  // an uncounted auto-release resource dies at its first release
	{true, -1, false, false, -2},
	{false, 2, false, false, 1},
	{false, 1, false, false, 0},
	{false, 0, false, false, -1},
	{false, -1, false, false, -2},
};

} // namespace

TEST(NodeResource, DecrementAndDeleteFollowsTheCountAndAutoRelease) {
	for(const ReleaseCase& c : RELEASE_CASES) {
		SCOPED_TRACE("autoRelease " + std::to_string(c.autoRelease) + ", count " + std::to_string(c.startCount));
		DeathReport report;
		auto* resource = new ReportingResource(c.autoRelease, &report);
		resource->referenceCount = c.startCount;

		EXPECT_EQ(resource->decrementAndDelete(), c.expectResult);
		EXPECT_EQ(report.deleted, c.expectDeleted);
		// After a deletion the resource pointer dangles, so the count is read only from the
		// report.
		if(report.deleted) {
			EXPECT_EQ(report.countAtDeath, c.expectCount);
		} else {
			EXPECT_EQ(resource->referenceCount, c.expectCount);
			// A resource that survived the release is freed here, so the next case starts clean.
			delete resource;
		}
	}
}

// A fresh resource starts at 0, so two holders bring it to 2. The releases then go 2→1, returning
// false, and 1→0, which deletes it.
TEST(NodeResource, HoldersCountUpFromZero) {
	DeathReport report;
	auto* resource = new ReportingResource(true, &report);
	EXPECT_EQ(resource->referenceCount, 0);
	EXPECT_TRUE(resource->autoRelease);
	resource->incrementReferenceCount();
	resource->incrementReferenceCount();
	EXPECT_EQ(resource->referenceCount, 2);
	EXPECT_FALSE(resource->decrementAndDelete());
	EXPECT_TRUE(resource->decrementAndDelete());
	EXPECT_TRUE(report.deleted);
}

namespace {

// Every layer of a multi-mixin object counts its destructor runs here.
std::map<std::string, int> destructorRuns;

class CountedResource : public NodeResource {
public:
	// autoRelease is true, so the single decrementAndDelete way below deletes a fresh Combined
	// starting from count 0.
	CountedResource() : NodeResource(true) {}
	~CountedResource() override { ++destructorRuns["resource"]; }
};

class CountedUpdatable : public virtual NodeUpdatable {
public:
	~CountedUpdatable() override { ++destructorRuns["updatable"]; }
};

class CountedRenderable : public virtual NodeRenderable {
public:
	~CountedRenderable() override { ++destructorRuns["renderable"]; }
};

class CountedContent : public virtual NodeContent {
public:
	~CountedContent() override { ++destructorRuns["content"]; }
};

class Combined : public CountedResource, public CountedUpdatable, public CountedRenderable, public CountedContent {
public:
	~Combined() override { ++destructorRuns["combined"]; }
	void update(Step*) override {}
	void render(MatrixStack*, RenderOptions*) override {}
};

struct DeleteThrough {
	const char* name;
	std::function<void(Combined*)> destroy;
};

} // namespace

// Each way destroys a new Combined through a different base pointer. All five destructors must run
// exactly once, whichever static type the delete uses.
TEST(NodeMixins, DeletingThroughAnyMixinRunsEveryDestructorOnce) {
	const DeleteThrough ways[] = {
		{"Node", [](Combined* c) { delete static_cast<Node*>(static_cast<NodeLoadable*>(c)); }},
		{"NodeLoadable", [](Combined* c) { delete static_cast<NodeLoadable*>(c); }},
		{"NodeResource", [](Combined* c) { delete static_cast<NodeResource*>(c); }},
		{"NodeUpdatable", [](Combined* c) { delete static_cast<NodeUpdatable*>(c); }},
		{"NodeRenderable", [](Combined* c) { delete static_cast<NodeRenderable*>(c); }},
		{"NodeContent", [](Combined* c) { delete static_cast<NodeContent*>(c); }},
		{"decrementAndDelete", [](Combined* c) { EXPECT_TRUE(c->decrementAndDelete()); }},
	};
	for(const DeleteThrough& way : ways) {
		SCOPED_TRACE(way.name);
		// Cleared for each way so that counts from the previous way do not add up.
		destructorRuns.clear();
		way.destroy(new Combined());
		const std::map<std::string, int> once = {
			{"combined", 1}, {"content", 1}, {"renderable", 1}, {"resource", 1}, {"updatable", 1}};
		EXPECT_EQ(destructorRuns, once);
	}
}

// A fresh node is visible and not loaded. setVisible, load and unload each flip the one flag they
// name.
TEST(NodeMixins, FreshFlags) {
	Combined node;
	EXPECT_TRUE(node.visible);
	EXPECT_FALSE(node.loaded);

	node.setVisible(false);
	EXPECT_FALSE(node.visible);
	node.load();
	EXPECT_TRUE(node.loaded);
	node.unload();
	EXPECT_FALSE(node.loaded);
}
