// Timers driven by a hand-made step: when their events arrive, their progress values and their restarts.

#include "core/Timeout.h"

#include "core/Step.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tessary::Event;

// One recorded event; the defaulted-looking equality compares progress exactly, so tests whose
// expected values come from float arithmetic check each field with EXPECT_FLOAT_EQ instead.
struct Delivery {
	int update;          // the update (1-based) during which a listener saw the event
	std::string tag;
	float progress;      // the "progress" argument (0 when absent)
	bool operator==(const Delivery& o) const { return update == o.update && tag == o.tag && progress == o.progress; }
};

// Lets gtest print a mismatched delivery as {update, tag, progress} in failure messages.
std::ostream& operator<<(std::ostream& out, const Delivery& d) {
	return out << "{" << d.update << ", " << d.tag << ", " << d.progress << "}";
}

class TimeoutTest : public ::testing::Test {
protected:
	Step step;
	int updates = 0;                    // updates run so far
	std::vector<Delivery> deliveries;   // every event the recorder saw, in order

	// The listener captures this, so it must not outlive the fixture; it stamps each event with
	// the current value of updates, which run raises before calling update, so anything delivered
	// during the Nth update call records N.
	tessary::Listener recorder() {
		return [this](Event* event) { deliveries.push_back({updates, event->tag, event->getFloatData("progress")}); };
	}
	void listenToAll(Timeout& timer) {
		for(const char* type : {"start", "progress", "complete"}) {
			timer.eventManager->addEventListener(type, recorder());
		}
	}
	// Counts up before each update so events dispatched inside that call get a 1-based number
	// matching Delivery::update.
	void run(Timeout& timer, int count) {
		for(int i = 0; i < count; ++i) {
			++updates;
			timer.update(&step);
		}
	}
};

struct PeriodCase {
	const char* name;
	double duration;   // seconds
	int period;        // running updates needed to reach the duration with steps of 1/60 s
};

// Sixty steps a second: 3 x 1/60 reaches 0.05, but not the single-precision 0.05f (a little above 0.05),
// and 30 x 1/60 summed falls just short of 0.5.
const PeriodCase periodCases[] = {
    {"0.05f", 0.05f, 4},
    {"0.5f", 0.5f, 31},
    {"0.05", 0.05, 3},
};

TEST_F(TimeoutTest, restartedFromItsCompleteListenerKeepsItsPeriod) {
	for(const PeriodCase& c : periodCases) {
		SCOPED_TRACE(c.name);
		step.deltaTime = 1.0 / 60.0;
		updates = 0;
		deliveries.clear();

		std::vector<int> completions;
		Timeout* self = nullptr;
		// The listener clears completed, started and elapsedSeconds before start, so the timer
		// begins a new run from zero.
		Timeout timer(c.duration, [&](Event*) {
			completions.push_back(updates);
			self->completed = false;
			self->started = false;
			self->elapsedSeconds = 0;
			self->start();
		});
		self = &timer;
		timer.eventManager->addEventListener("start", recorder());
		timer.start();

		std::vector<int> expectedCompletions;
		// The first completion lands one update after the period, and each restart then needs
		// exactly one period more; for period 4 this gives 5, 9, 13 and so on.
		for(int update = c.period + 1; update <= 1000; update += c.period) {
			expectedCompletions.push_back(update);
		}
		for(int i = 0; i < 1000; ++i) {
			run(timer, 1);
			// The restart counts from the update in which the listener ran.
			if(!completions.empty() && completions.back() == updates) {
				// An exact 1/60 shows the restarted run already took the step of the update in
				// which it completed.
				ASSERT_EQ(timer.elapsedSeconds, 1.0 / 60.0) << "update " << updates;
			}
		}
		EXPECT_EQ(completions, expectedCompletions);

		// The restart's "start" is delivered in the same update as the "complete" that asked for it.
		std::vector<Delivery> expectedStarts = {{1, "start", 0}};
		// Each restart adds one "start", delivered at the same update as the completion that asked
		// for it.
		for(int update : expectedCompletions) {
			expectedStarts.push_back({update, "start", 0});
		}
		EXPECT_EQ(deliveries, expectedStarts);
	}
}

TEST_F(TimeoutTest, completingUpdateDeliversProgressThenCompleteThenTheRestartsStart) {
	step.deltaTime = 0.25;
	Timeout* self = nullptr;
	Timeout timer(0.5, [&](Event*) {
		self->completed = self->started = false;
		self->elapsedSeconds = 0;
		self->start();
	});
	self = &timer;
	listenToAll(timer);
	timer.start();
	// With 0.25 s steps and a 0.5 s duration, the third update reaches 0.5 s, so progress 1.0,
	// complete and the restart's start all arrive in it.
	run(timer, 3);

	const std::vector<Delivery> expected = {
	    {1, "start", 0}, {2, "progress", 0.5f}, {3, "progress", 1.0f}, {3, "complete", 0}, {3, "start", 0}};
	EXPECT_EQ(deliveries, expected);
}

struct ProgressCase {
	const char* name;
	double duration;                 // seconds
	double deltaTime;                // seconds per update
	std::vector<float> progress;     // values delivered at updates 2, 3, ...
};

// The negative case expects 0.5 s elapsed over -1 s, that is -0.5; both zero-duration cases expect
// a single progress of exactly 1.
const ProgressCase progressCases[] = {
    {"quarters", 1.0, 0.25, {0.25f, 0.5f, 0.75f, 1.0f}},
    {"overshoot clamps to 1", 1.0, 0.75, {0.75f, 1.0f}},
    {"thirds of 0.05 s", 0.05, 1.0 / 60.0, {1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},
    {"zero duration", 0.0, 0.25, {1.0f}},
    {"zero duration and zero step", 0.0, 0.0, {1.0f}},
    {"negative duration", -1.0, 0.5, {-0.5f}},
};

TEST_F(TimeoutTest, progressValuesArriveOneUpdateLateAndStopAtOne) {
	for(const ProgressCase& c : progressCases) {
		SCOPED_TRACE(c.name);
		step.deltaTime = c.deltaTime;
		updates = 0;
		deliveries.clear();
		int completedAt = 0;
		Timeout timer(c.duration, [&](Event*) { completedAt = updates; });
		listenToAll(timer);
		timer.start();
		// Five updates past the last expected progress show that nothing more arrives once the
		// timer has completed.
		run(timer, static_cast<int>(c.progress.size()) + 5);

		std::vector<Delivery> expected = {{1, "start", 0}};
		int update = 2;
		for(float value : c.progress) {
			expected.push_back({update++, "progress", value});
		}
		// Complete arrives in the same update as the last progress value.
		expected.push_back({update - 1, "complete", 0});
		ASSERT_EQ(deliveries.size(), expected.size());
		for(size_t i = 0; i < expected.size(); ++i) {
			EXPECT_EQ(deliveries[i].update, expected[i].update) << i;
			EXPECT_EQ(deliveries[i].tag, expected[i].tag) << i;
			EXPECT_FLOAT_EQ(deliveries[i].progress, expected[i].progress) << i;
			EXPECT_LE(deliveries[i].progress, 1.0f) << i;
		}
		EXPECT_EQ(completedAt, update - 1);
		EXPECT_TRUE(timer.completed);
	}
}

// A timer that was never started raises none of its own events, yet its update still dispatches
// anything else queued on its manager.
TEST_F(TimeoutTest, neverStartedRaisesNothingButStillDrainsItsManager) {
	step.deltaTime = 1.0 / 60.0;
	bool completed = false;
	Timeout timer(0.05, [&](Event*) { completed = true; });
	listenToAll(timer);
	timer.eventManager->addEventListener("other", recorder());
	run(timer, 100);
	EXPECT_TRUE(deliveries.empty());
	EXPECT_FALSE(completed);
	EXPECT_EQ(timer.elapsedSeconds, 0.0);

	// The triggered event is only queued; it reaches the recorder during the next update, number
	// 101.
	timer.eventManager->triggerEvent("other");
	run(timer, 1);
	EXPECT_EQ(deliveries, (std::vector<Delivery>{{101, "other", 0}}));
}

TEST_F(TimeoutTest, startingTwiceQueuesOneStart) {
	Timeout timer(1.0, [](Event*) {});
	listenToAll(timer);
	timer.start();
	timer.start();
	// The second start while already started adds nothing to the queue.
	EXPECT_EQ(timer.eventManager->events.size(), 1u);
	run(timer, 1);
	EXPECT_EQ(deliveries, (std::vector<Delivery>{{1, "start", 0}}));
}

TEST_F(TimeoutTest, ownerCompletingARunningTimerStopsItWithoutAProgressOfOne) {
	step.deltaTime = 0.25;
	int completions = 0;
	Timeout timer(1.0, [&](Event*) { ++completions; });
	listenToAll(timer);
	timer.start();
	run(timer, 2); // "progress" 0.5 is now queued
	// Jumps elapsed to the full duration and queues complete behind the pending 0.5 progress, so
	// no progress of 1 is ever delivered.
	timer.complete();
	EXPECT_EQ(timer.elapsedSeconds, 1.0);
	run(timer, 5);

	const std::vector<Delivery> expected = {{1, "start", 0}, {2, "progress", 0.25f}, {3, "progress", 0.5f}, {3, "complete", 0}};
	EXPECT_EQ(deliveries, expected);
	EXPECT_EQ(completions, 1);

	// Started and completed: start alone neither raises nor resumes.
	timer.start();
	EXPECT_TRUE(timer.eventManager->events.empty());
	run(timer, 5);
	EXPECT_EQ(deliveries.size(), expected.size());
	EXPECT_EQ(timer.elapsedSeconds, 1.0);
}

TEST_F(TimeoutTest, completeRaisedOnTheManagerRunsListenersWithoutCompleting) {
	step.deltaTime = 0.25;
	int completions = 0;
	Timeout timer(1.0, [&](Event*) { ++completions; });
	timer.start();
	// Dispatching "complete" from the manager runs the callback but leaves completed false, so the
	// timer keeps counting (0.25 s after one step).
	timer.eventManager->triggerEvent("complete");
	run(timer, 1);
	EXPECT_EQ(completions, 1);
	EXPECT_FALSE(timer.completed);
	EXPECT_EQ(timer.elapsedSeconds, 0.25);
}

TEST_F(TimeoutTest, destroyedWithQueuedEventsRunsNoListener) {
	bool anyCall = false;
	{
		auto timer = std::make_unique<Timeout>(1.0, [&](Event*) { anyCall = true; });
		timer->eventManager->addEventListener("start", [&](Event*) { anyCall = true; });
		timer->start();
		timer->complete();
		// Both the start and the complete stay queued when the timer is destroyed, and neither
		// listener runs.
		ASSERT_EQ(timer->eventManager->events.size(), 2u);
	}
	EXPECT_FALSE(anyCall);
}

} // namespace
