#pragma once

// Shared pieces of the benchmark and the soak run: the program's own start-up and shut-down sequence
// around the real game (window, scenario, resources, MY_Game), one loop step on demand with exactly one
// step length of game time, order statistics of timings, and counts of what the process holds (resident
// memory, live GL and OpenAL objects).

// Set when built with AddressSanitizer (gcc defines the first, clang answers the second).
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Game;
class MY_Scene;

namespace bench {

// Engine up, scenario built and loaded, the game made and initialised: what the program does before its
// loop. Needs "assets/" under the working directory and a display. phaseEnded, when given, is called after
// each of the three: the window and context are up, the assets are loaded, the game is built.
Game* startGame(const std::function<void()>& phaseEnded = nullptr);
// The game scene the game runs ("test").
MY_Scene* gameScene(Game* game);
// The program's shut-down: game deleted, resources deleted, engine down.
void stopGame(Game* game);

// One call of the game loop that runs exactly one step with one step length of game time (the GLFW clock
// is moved on by one step length first, so play advances as at full rate however long a step takes here).
// Returns the wall-clock seconds of the call.
double timedStep(Game* game);

// Seconds on the monotonic clock shared by every process of the machine.
double monotonicSeconds();

// Order statistics of a set of timings (seconds).
struct Stats {
	double median = 0;
	double p25 = 0;
	double p75 = 0;
	double p10 = 0;
	double p90 = 0;
	double min = 0;
	double max = 0;
	size_t count = 0;
};
Stats summarize(std::vector<double> samples);
// "median 1.234 ms, spread (p25-p75) 1.100-1.400 ms, p10-p90 1.000-1.600 ms, n 600".
std::string describe(const Stats& stats);

// What the process holds at one moment.
struct Holdings {
	long residentKiB = 0;   // VmRSS
	long heapKiB = 0;       // heapInUseKiB(), below
	int textures = 0;       // live GL names, by kind
	int buffers = 0;
	int programs = 0;
	int framebuffers = 0;
	int alSources = 0;      // live OpenAL names
	int alBuffers = 0;
};
// KiB the allocator has handed out and not had back, blocks it mapped on their own included: glibc serves
// a large block from its own mapping or from its heap depending on a threshold that moves as the process
// runs, and a count of its heap alone jumps when a block moves from one to the other. In the
// AddressSanitizer build its allocator's count, which leaves out its quarantine.
long heapInUseKiB();

// Probes every GL name up to well past the highest live one, and OpenAL names likewise. The GL context
// must be current.
Holdings measureHoldings();
std::string describe(const Holdings& holdings);

// Keeps Mesa's software driver loaded until exit, so the leak checker does not see its allocations
// orphaned when it is unloaded.
void keepDriverLoaded();

} // namespace bench
