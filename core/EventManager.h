#pragma once

// Queues events and delivers them in its own update: each event, in queue order, to the listeners of its type
// in registration order, then to the child managers. Owns every queued event and deletes it after delivery
// or, undelivered, at its own destruction. Parents and children are linked, never owned.

#include "core/Event.h"
#include "core/NodeUpdatable.h"

#include <map>
#include <queue>
#include <string>
#include <vector>

namespace tessary {

class EventManager : public NodeUpdatable {
public:
	std::queue<Event*> events;                              // waiting for the next update; owned, deleted after delivery
	std::vector<EventManager*> parents;                     // managers forwarding to this one; not owned
	std::vector<EventManager*> children;                    // managers this one forwards to; not owned
	std::map<std::string, std::vector<Listener>> listeners; // per event type, in registration order

	EventManager() = default;
	// Owns raw event pointers and is linked to by others: never copied.
	EventManager(const EventManager&) = delete;
	EventManager& operator=(const EventManager&) = delete;
	// Deletes queued events undelivered and unlinks itself from every parent and child.
	~EventManager() override;

	// Queues a new argument-less event of that type; delivered at the next update.
	void triggerEvent(std::string type);
	// A listener added twice runs twice per event; there is no removal.
	void addEventListener(std::string type, Listener listener);
	// Delivers at once to this manager's listeners and then to its children; neither queues nor deletes.
	void handle(Event* event);
	// Drains the queue, including events raised by listeners during the drain. The step is not used.
	void update(Step* step) override;

	// Links a child both ways, so unlinking and destruction leave no dangling pointer on either side.
	void addChild(EventManager* child);
	// Unlinks both ways; the index the parent had in parents, or -1 when it was not there.
	int removeParent(EventManager* parent);
	// Removes the last occurrence from children only.
	void removeChild(EventManager* child);

private:
	bool draining = false; // inside update: a nested update call leaves the queue to the running drain
};

} // namespace tessary
