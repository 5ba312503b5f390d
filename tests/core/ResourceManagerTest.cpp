// The resource list: load and unload in registration order, deletion last first whatever the counts.

#include "core/ResourceManager.h"

#include "core/Game.h"
#include "core/NodeResource.h"
#include "core/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Appends "load <name>", "unload <name>" and "delete <name>" to a shared journal.
class JournalResource : public NodeResource {
public:
	// Built with autoRelease false, so decrementAndDelete never deletes it. Only
	// ResourceManager::destruct does.
	JournalResource(std::string name, std::vector<std::string>* journal) :
		NodeResource(false), name(std::move(name)), journal(journal) {}
	~JournalResource() override { journal->push_back("delete " + name); }
	// The journal entry comes first, and the base load still runs, so the resource's own loaded
	// state is kept.
	void load() override {
		journal->push_back("load " + name);
		NodeResource::load();
	}
	void unload() override {
		journal->push_back("unload " + name);
		NodeResource::unload();
	}
	std::string name;
	std::vector<std::string>* journal; // not owned
};

class ResourceManagerTest : public ::testing::Test {
protected:
	// Deletes whatever a test left in the static list, even after a failed expectation, so every
	// test starts with it empty.
	void TearDown() override { ResourceManager::destruct(); }
	std::vector<std::string> journal;
};

} // namespace

TEST_F(ResourceManagerTest, anEmptyListDoesNothing) {
	ResourceManager::load();
	ResourceManager::unload();
	ResourceManager::destruct();
	EXPECT_TRUE(ResourceManager::resources.empty());
}

// load and unload follow registration order (A, B), while destruct deletes in reverse (B, A) and
// empties the list.
TEST_F(ResourceManagerTest, loadsAndUnloadsFirstToLastAndDeletesLastFirst) {
	ResourceManager::resources.push_back(new JournalResource("A", &journal));
	ResourceManager::resources.push_back(new JournalResource("B", &journal));
	ResourceManager::load();
	ResourceManager::unload();
	ResourceManager::destruct();
	EXPECT_EQ(journal, (std::vector<std::string>{"load A", "load B", "unload A", "unload B", "delete B", "delete A"}));
	EXPECT_TRUE(ResourceManager::resources.empty());
}

// held still counts two holders, yet destruct deletes it. The null entry adds no journal line and
// is dropped with the rest.
TEST_F(ResourceManagerTest, deletesResourcesThatOthersStillCountAndSkipsNullEntries) {
	auto* held = new JournalResource("held", &journal);
	held->incrementReferenceCount();
	held->incrementReferenceCount();
	ResourceManager::resources.push_back(held);
	ResourceManager::resources.push_back(nullptr);
	ResourceManager::load();
	ResourceManager::destruct();
	EXPECT_EQ(journal, (std::vector<std::string>{"load held", "delete held"}));
	EXPECT_TRUE(ResourceManager::resources.empty());
}

namespace {

class ResourceManagerGameTest : public EngineFixture {
protected:
	// Resources are deleted before the engine fixture's own teardown runs.
	void TearDown() override {
		ResourceManager::destruct();
		EngineFixture::TearDown();
	}
	std::vector<std::string> journal;
};

} // namespace

// The game's own load and unload reach the registered resources too.
TEST_F(ResourceManagerGameTest, theGamesLoadAndUnloadReachTheList) {
	ResourceManager::resources.push_back(new JournalResource("A", &journal));
	Scene* scene = new Scene(nullptr);
	Game game(scene, true, "first");
	scene->game = &game;
	game.load();
	EXPECT_TRUE(game.loaded);
	game.unload();
	// No "delete A" here: unloading keeps the resource, and TearDown deletes it later.
	EXPECT_EQ(journal, (std::vector<std::string>{"load A", "unload A"}));
}
