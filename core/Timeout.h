#pragma once

// A timer: once started it adds up the step time of each update and completes when the sum reaches its
// duration, raising "start", "progress" and "complete" on its own event manager. Its manager drains first in
// every update, so what the timer raises reaches listeners one update later. Owners restart it by clearing
// completed, started and elapsedSeconds and calling start.

#include "core/EventManager.h"
#include "core/NodeChild.h"
#include "core/NodeUpdatable.h"

class Timeout : public virtual NodeChild, public virtual NodeUpdatable {
public:
	bool completed = false;                  // reached its duration (or was completed); no longer advances
	bool started = false;                    // set by start; an unstarted timer does not advance
	double elapsedSeconds = 0;               // seconds: step time summed while running
	double targetSeconds;                    // seconds: the duration
	tessary::EventManager* eventManager;     // owned: made by the constructor, deleted with the timer

	// onComplete becomes the first "complete" listener. The timer does not start by itself.
	Timeout(double targetSeconds, tessary::Listener onComplete);
	// Owns its manager: never copied.
	Timeout(const Timeout&) = delete;
	Timeout& operator=(const Timeout&) = delete;
	// Deletes the manager with anything still queued on it, undelivered.
	~Timeout() override;

	// Queues "start" unless already started.
	virtual void start();
	// Marks completed, jumps elapsedSeconds to the duration and queues "complete"; every call queues one more.
	virtual void complete();
	// Drains the manager, then, when running, advances by the step's delta time and queues "progress"
	// (and "complete" once the duration is reached).
	void update(Step* step) override;
};
