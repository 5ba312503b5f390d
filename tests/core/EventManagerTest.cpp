// Queuing, delivery order, ownership and linking of event managers.

#include "core/EventManager.h"
#include "core/Step.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tessary::Event;
using tessary::EventManager;

// An event that counts its own deletion, to see when (and whether) a manager deletes it.
struct TrackedEvent : Event {
	int* deletions;
	TrackedEvent(const char* type, int* counter) : Event(type), deletions(counter) {}
	~TrackedEvent() override { ++*deletions; }
};

class EventManagerTest : public ::testing::Test {
protected:
	Step step;
	std::vector<std::string> calls; // "<listener>:<tag>" in call order

	tessary::Listener record(const std::string& who) {
		return [this, who](Event* event) { calls.push_back(who + ":" + event->tag); };
	}
	using Calls = std::vector<std::string>;
};

TEST_F(EventManagerTest, deliversToListenersInRegistrationOrderOnlyAtUpdate) {
	EventManager manager;
	manager.addEventListener("go", record("a"));
	manager.addEventListener("go", record("b"));
	manager.addEventListener("go", record("a")); // registered twice: runs twice
	manager.addEventListener("stop", record("s"));
	manager.triggerEvent("go");
	manager.triggerEvent("stop");
	manager.triggerEvent("go");

	// Triggering only queues.
	EXPECT_TRUE(calls.empty());
	EXPECT_EQ(manager.events.size(), 3u);

	manager.update(&step);
	EXPECT_EQ(calls, (Calls{"a:go", "b:go", "a:go", "s:stop", "a:go", "b:go", "a:go"}));
	EXPECT_TRUE(manager.events.empty());

	// Delivered events are gone: a second update calls nothing.
	calls.clear();
	manager.update(&step);
	EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, deletesEachEventRightAfterItsDelivery) {
	EventManager manager;
	int deletedA = 0, deletedB = 0, deletedQuiet = 0;
	std::vector<int> deletedAWhenBArrived;
	manager.addEventListener("a", record("l"));
	manager.addEventListener("b", [&](Event*) { deletedAWhenBArrived.push_back(deletedA); });
	manager.events.push(new TrackedEvent("a", &deletedA));
	manager.events.push(new TrackedEvent("nobody listens", &deletedQuiet));
	manager.events.push(new TrackedEvent("b", &deletedB));

	manager.update(&step);
	EXPECT_EQ(deletedAWhenBArrived, (std::vector<int>{1}));
	EXPECT_EQ(calls, (Calls{"l:a"}));
	// An event without listeners is deleted all the same, without a call.
	EXPECT_EQ(deletedQuiet, 1);
	EXPECT_EQ(deletedB, 1);
	EXPECT_TRUE(manager.events.empty());
}

TEST_F(EventManagerTest, eventsRaisedDuringDeliveryArriveInTheSameUpdateAfterThoseWaiting) {
	EventManager manager;
	manager.addEventListener("first", [&](Event* event) {
		record("l")(event);
		manager.triggerEvent("raised");
	});
	manager.addEventListener("raised", [&](Event* event) {
		record("l")(event);
		if(calls.size() < 5) {
			manager.triggerEvent("raised"); // a chain of raises drains in the same update too
		}
	});
	manager.addEventListener("second", record("l"));
	manager.triggerEvent("first");
	manager.triggerEvent("second");

	manager.update(&step);
	EXPECT_EQ(calls, (Calls{"l:first", "l:second", "l:raised", "l:raised", "l:raised"}));
	EXPECT_TRUE(manager.events.empty());
}

TEST_F(EventManagerTest, listenerAddedDuringDeliveryRunsFromTheNextEventOn) {
	EventManager manager;
	bool added = false;
	manager.addEventListener("t", [&](Event* event) {
		record("old")(event);
		if(!added) {
			added = true;
			// Many additions force the live list to reallocate while the delivery runs.
			for(int i = 0; i < 64; ++i) {
				manager.addEventListener("t", i == 0 ? record("new") : [](Event*) {});
			}
			manager.addEventListener("other type", record("x"));
		}
	});
	manager.addEventListener("t", record("after"));
	manager.triggerEvent("t");
	manager.triggerEvent("t");

	manager.update(&step);
	EXPECT_EQ(calls, (Calls{"old:t", "after:t", "old:t", "after:t", "new:t"}));
}

TEST_F(EventManagerTest, updateFromInsideAListenerDoesNotRedeliver) {
	EventManager manager;
	manager.addEventListener("t", [&](Event* event) {
		record("l")(event);
		manager.update(&step);
	});
	manager.triggerEvent("t");
	manager.triggerEvent("t");

	manager.update(&step);
	EXPECT_EQ(calls, (Calls{"l:t", "l:t"}));
	EXPECT_TRUE(manager.events.empty());
}

TEST_F(EventManagerTest, throwingListenerLeavesItsEventQueuedForTheNextUpdate) {
	EventManager manager;
	int deleted = 0;
	manager.addEventListener("t", record("a"));
	manager.addEventListener("t", tessary::Listener()); // empty: calling it throws
	manager.events.push(new TrackedEvent("t", &deleted));

	EXPECT_THROW(manager.update(&step), std::bad_function_call);
	EXPECT_EQ(deleted, 0);
	EXPECT_EQ(manager.events.size(), 1u);

	// Redelivered from its first listener on: the failed update left the manager able to drain.
	EXPECT_THROW(manager.update(&step), std::bad_function_call);
	EXPECT_EQ(calls, (Calls{"a:t", "a:t"}));
}

TEST_F(EventManagerTest, forwardsToChildrenAfterItsOwnListeners) {
	EventManager parent, first, second, grandchild;
	parent.addChild(&first);
	parent.addChild(&second);
	first.addChild(&grandchild);
	parent.addEventListener("t", record("parent"));
	first.addEventListener("t", record("first"));
	second.addEventListener("t", record("second"));
	grandchild.addEventListener("t", record("grandchild"));

	// A child delivers what it queues itself; its parent's events reach it only through the parent.
	first.triggerEvent("t");
	parent.triggerEvent("t");
	parent.update(&step);
	EXPECT_EQ(calls, (Calls{"parent:t", "first:t", "grandchild:t", "second:t"}));
	EXPECT_EQ(first.events.size(), 1u);
}

TEST_F(EventManagerTest, childDestroyedByAListenerIsNotReached) {
	EventManager parent;
	auto child = std::make_unique<EventManager>();
	parent.addChild(child.get());
	child->addEventListener("t", record("child"));
	parent.addEventListener("t", [&](Event*) { child.reset(); });
	parent.triggerEvent("t");

	parent.update(&step);
	EXPECT_TRUE(calls.empty());
	EXPECT_TRUE(parent.children.empty());
}

TEST_F(EventManagerTest, removeParentUnlinksTheLastOccurrenceBothWays) {
	EventManager a, b, child;
	a.addChild(&child);
	b.addChild(&child);
	a.addChild(&child);

	// Not a parent: -1, nothing changes.
	EventManager stranger;
	EXPECT_EQ(child.removeParent(&stranger), -1);
	EXPECT_EQ(child.parents, (std::vector<EventManager*>{&a, &b, &a}));

	EXPECT_EQ(child.removeParent(&a), 2);
	EXPECT_EQ(child.parents, (std::vector<EventManager*>{&a, &b}));
	EXPECT_EQ(a.children, (std::vector<EventManager*>{&child}));

	// removeChild leaves the child's own parent list alone.
	b.removeChild(&child);
	EXPECT_TRUE(b.children.empty());
	EXPECT_EQ(child.parents, (std::vector<EventManager*>{&a, &b}));
	child.parents.pop_back(); // restore consistency before the managers go
}

TEST_F(EventManagerTest, destructionUnlinksFromParentsAndChildren) {
	EventManager parent, child;
	auto middle = std::make_unique<EventManager>();
	parent.addChild(middle.get());
	middle->addChild(&child);
	middle->addChild(&child);

	middle.reset();
	EXPECT_TRUE(parent.children.empty());
	EXPECT_TRUE(child.parents.empty());
}

TEST_F(EventManagerTest, destructionDeletesQueuedEventsWithoutDelivering) {
	int deleted = 0;
	{
		EventManager manager;
		manager.addEventListener("t", record("l"));
		manager.events.push(new TrackedEvent("t", &deleted));
		manager.events.push(new TrackedEvent("t", &deleted));
		manager.triggerEvent("t"); // an untracked one: the leak check covers it
	}
	EXPECT_TRUE(calls.empty());
	EXPECT_EQ(deleted, 2);
}

} // namespace
