// Soak run of the real game: many steps of play (default 20,000) with the ship steered by a fixed pattern
// of held arrow keys, so rings and puffs keep coming and going. Prints resident memory, heap in use and the
// live GL and OpenAL objects before the first step, after the warm-up (810 steps, whatever the length of
// the run) and at the end, and fails when the end holds more than the warm-up did. Under AddressSanitizer
// resident memory is printed only (freed memory is held back in quarantine there), the heap in use is its
// allocator's count, and the leak checker judges at exit.
//   driftwing-soak [--steps N]      (run from a folder holding "assets/"; N more than the warm-up)

#include "RunSupport.h"

#include "core/Game.h"
#include "core/Tessary.h"
#include "game/MY_Scene.h"
#include "ui/TextLabel.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The keys held in each stretch of 45 steps, in turn: the ship sweeps right, up, left, down and across,
// with stretches of two keys and one of none.
const std::vector<std::set<int>> PATTERN = {
	{GLFW_KEY_RIGHT}, {GLFW_KEY_UP}, {GLFW_KEY_LEFT}, {GLFW_KEY_LEFT, GLFW_KEY_DOWN},
	{}, {GLFW_KEY_RIGHT, GLFW_KEY_W}, {GLFW_KEY_S}, {GLFW_KEY_A, GLFW_KEY_UP}, {GLFW_KEY_D},
};
const int STRETCH = 45; // steps
const long ROUND = STRETCH * static_cast<long>(PATTERN.size()); // steps: 405, the whole pattern once

// Steps played before the holdings the end is judged against are taken. Play fills up in the first round
// of the pattern: a ring appears every 30 steps and lives until it passes the camera about 305 steps later
// (300 units at 1 unit a step), so their count reaches its steady ten, and the heap its plateau, after some
// 340 steps. The second round is margin, and plays every stretch again with the sky full. Fixed, not a
// share of the run: a judgement must not depend on how long the run is.
const long WARMUP = 2 * ROUND;

// Presses and releases through the engine's own key callback, as GLFW would deliver them.
void holdKeys(const std::set<int>& held, const std::set<int>& wanted) {
	for(int key : held) {
		if(wanted.count(key) == 0) {
			tessary::keyCallback(tessary::window, key, 0, GLFW_RELEASE, 0);
		}
	}
	for(int key : wanted) {
		if(held.count(key) == 0) {
			tessary::keyCallback(tessary::window, key, 0, GLFW_PRESS, 0);
		}
	}
}

} // namespace

int main(int argc, char** argv) {
	bench::keepDriverLoaded();
	std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure shows as it is measured, also into a file
	long steps = 20000;
	for(int i = 1; i < argc; ++i) {
		const std::string arg = argv[i];
		if(arg == "--steps" && i + 1 < argc) {
			steps = std::atol(argv[++i]);
		} else {
			std::cerr << "usage: driftwing-soak [--steps N]\n";
			return 2;
		}
	}
	if(steps <= WARMUP) {
		std::cerr << "driftwing-soak: --steps must be more than the warm-up of " << WARMUP << " steps\n";
		return 2;
	}

	Game* game = bench::startGame();
	MY_Scene* scene = bench::gameScene(game);
	const bench::Holdings first = bench::measureHoldings();
	std::printf("start:   %s\n", bench::describe(first).c_str());

	// The score label gains characters as the score grows, and the font makes each new character's glyph
	// once (texture and quad, kept for the font's life). Showing every character a score can need, once,
	// before the warm-up makes those for good, so the check below sees leaks, not a longer score.
	scene->scoreLabel->setText(MY_Scene::scoreText(0) + "0123456789.e+-");
	scene->scoreLabel->applyToChildren(&NodeUI::invalidate, true);
	bench::timedStep(game);
	scene->scoreLabel->setText(MY_Scene::scoreText(scene->score));
	scene->scoreLabel->applyToChildren(&NodeUI::invalidate, true);

	std::set<int> held;
	bench::Holdings warm;
	size_t mostRings = 0;
	size_t mostPuffs = 0;
	double seconds = 0;
	for(long step = 0; step < steps; ++step) {
		const std::set<int>& wanted = PATTERN[static_cast<size_t>(step / STRETCH) % PATTERN.size()];
		holdKeys(held, wanted);
		held = wanted;
		seconds += bench::timedStep(game);
		mostRings = std::max(mostRings, scene->rings.size());
		mostPuffs = std::max(mostPuffs, scene->puffs.size());
		if(step + 1 == WARMUP) {
			warm = bench::measureHoldings();
			std::printf("warm:    %s (after %ld steps)\n", bench::describe(warm).c_str(), WARMUP);
		} else if(step + 1 > WARMUP && (step + 1) % 2000 == 0 && step + 1 < steps) {
			// The trend between warm-up and end: a leak climbs steadily, the allocator's wander does not.
			const bench::Holdings now = bench::measureHoldings();
			std::printf("  step %ld: resident %.1f MiB, heap in use %.2f MiB\n", step + 1, now.residentKiB / 1024.0,
				now.heapKiB / 1024.0);
		}
	}
	holdKeys(held, {});
	const bench::Holdings last = bench::measureHoldings();
	std::printf("end:     %s (after %ld steps)\n", bench::describe(last).c_str(), steps);
	std::printf("play: score %.0f, at most %zu rings and %zu puffs live, %.2f ms per step on average\n",
		scene->score, mostRings, mostPuffs, seconds / static_cast<double>(steps) * 1e3);

	// Object counts must come back to what they were once play was under way; resident memory may wander
	// with the allocator by a little, not by a leak's steady climb.
	std::vector<std::string> grown;
	auto check = [&grown](const char* what, long warmValue, long lastValue, long allowed) {
		if(lastValue > warmValue + allowed) {
			grown.push_back(std::string(what) + " grew from " + std::to_string(warmValue) + " to " +
			                std::to_string(lastValue));
		}
	};
	check("GL textures", warm.textures, last.textures, 0);
	check("GL buffers", warm.buffers, last.buffers, 0);
	check("GL programs", warm.programs, last.programs, 0);
	check("GL frame buffers", warm.framebuffers, last.framebuffers, 0);
	check("OpenAL sources", warm.alSources, last.alSources, 0);
	check("OpenAL buffers", warm.alBuffers, last.alBuffers, 0);
#ifndef BENCH_UNDER_ASAN
	check("resident memory (KiB)", warm.residentKiB, last.residentKiB, 4096);
#endif
	check("heap in use (KiB)", warm.heapKiB, last.heapKiB, 1024);

	bench::stopGame(game);
	if(!grown.empty()) {
		for(const std::string& line : grown) {
			std::printf("FAIL: %s\n", line.c_str());
		}
		return 1;
	}
	std::printf("soak passed: nothing grew\n");
	return 0;
}
