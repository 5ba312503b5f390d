#include "core/Timeout.h"

#include "core/Step.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace {
// elapsed / target as a float, clamped to 1 from above (an infinite or undefined ratio, from a zero duration,
// reads as 1). No lower bound; a ratio below the float range becomes -infinity instead of an undefined cast.
float progressRatio(double elapsedSeconds, double targetSeconds) {
	double ratio = elapsedSeconds / targetSeconds;
	if(std::isnan(ratio) || ratio >= 1.0) {
		return 1.0f;
	}
	if(ratio < -FLT_MAX) {
		return -INFINITY;
	}
	float progress = static_cast<float>(ratio);
	return progress >= 1.0f ? 1.0f : progress;
}
} // namespace

Timeout::Timeout(double duration, tessary::Listener onComplete)
    : targetSeconds(duration), eventManager(new tessary::EventManager()) {
	eventManager->addEventListener("complete", std::move(onComplete));
}

Timeout::~Timeout() {
	delete eventManager;
}

void Timeout::start() {
	if(started) {
		return;
	}
	eventManager->triggerEvent("start");
	started = true;
}

void Timeout::complete() {
	completed = true;
	elapsedSeconds = targetSeconds;
	eventManager->triggerEvent("complete");
}

void Timeout::update(Step* step) {
	// Deliver first: listeners see last update's events, and a restart from a "complete" listener counts
	// from this very update.
	eventManager->update(step);
	if(completed || !started) {
		return;
	}
	elapsedSeconds += step->deltaTime;

	tessary::Event* progress = new tessary::Event("progress");
	progress->setFloatData("progress", progressRatio(elapsedSeconds, targetSeconds));
	eventManager->events.push(progress);

	if(elapsedSeconds >= targetSeconds) {
		complete();
	}
}
