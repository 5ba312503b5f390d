#include "core/EventManager.h"

#include <utility>

namespace tessary {

namespace {
// Erases the last occurrence of a manager from a list; its index, or -1.
int eraseLast(std::vector<EventManager*>& list, EventManager* manager) {
	for(int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
		if(list[i] == manager) {
			list.erase(list.begin() + i);
			return i;
		}
	}
	return -1;
}
} // namespace

EventManager::~EventManager() {
	while(!events.empty()) {
		delete events.front();
		events.pop();
	}
	while(!parents.empty()) {
		removeParent(parents.back());
	}
	while(!children.empty()) {
		EventManager* child = children.back();
		children.pop_back();
		eraseLast(child->parents, this);
	}
}

void EventManager::triggerEvent(std::string type) {
	events.push(new Event(std::move(type)));
}

void EventManager::addEventListener(std::string type, Listener listener) {
	listeners[std::move(type)].push_back(std::move(listener));
}

void EventManager::handle(Event* event) {
	auto found = listeners.find(event->tag);
	if(found != listeners.end()) {
		// A listener may add listeners, which can move the list's elements: index the live list, call a copy
		// of each listener, and stop at the count from before delivery, so listeners added now run from the
		// next event of this type on. (Map entries themselves never move.)
		std::vector<Listener>& live = found->second;
		const size_t count = live.size();
		for(size_t i = 0; i < count; ++i) {
			Listener listener = live[i];
			listener(event);
		}
	}
	// By index over the live list: a child destroyed by a listener unlinks itself and is never reached.
	for(size_t i = 0; i < children.size(); ++i) {
		children[i]->handle(event);
	}
}

void EventManager::update(Step*) {
	// A listener that updates this manager again would redeliver the event it is handling, without end.
	if(draining) {
		return;
	}
	struct DrainFlag {
		bool& flag;
		explicit DrainFlag(bool& f) : flag(f) { flag = true; }
		~DrainFlag() { flag = false; }
	} drainFlag(draining);

	// The front stays queued until its delivery returns, so a throwing listener leaves it for the next update.
	while(!events.empty()) {
		Event* event = events.front();
		handle(event);
		events.pop();
		delete event;
	}
}

void EventManager::addChild(EventManager* child) {
	children.push_back(child);
	child->parents.push_back(this);
}

int EventManager::removeParent(EventManager* parent) {
	int index = eraseLast(parents, parent);
	if(index >= 0) {
		parent->removeChild(this);
	}
	return index;
}

void EventManager::removeChild(EventManager* child) {
	eraseLast(children, child);
}

} // namespace tessary
