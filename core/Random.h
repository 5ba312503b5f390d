#pragma once

// The engine's pseudo-random source: Knuth's subtractive lagged-Fibonacci generator (lags 100 and 37,
// modulus 2^30) with a fixed seed, so every run draws the same sequence. Callers scale the 30-bit values
// by 2^-30 to get a number in [0, 1].

#include <cstdint>

namespace tessary {

constexpr int RANDOM_LAG = 100;         // state size, the long lag
constexpr int RANDOM_BATCH = 1009;      // values generated per draw
constexpr int32_t RANDOM_SEED = 314159; // the engine's fixed seed

extern int32_t randomState[RANDOM_LAG];
extern int32_t randomBuffer[RANDOM_BATCH];
extern int32_t* randomNext; // points at a "not started" or "started" marker, or into randomBuffer

// Fills out[0..n) with the next n values (n >= 100) and advances randomState.
void fillRandomArray(int32_t* out, int n);
// Starts the generator; the engine always uses RANDOM_SEED (other seeds exist to check the recurrence).
void seedRandom(int32_t seed = RANDOM_SEED);
// One draw: a fresh batch of RANDOM_BATCH values is generated and its first one returned.
int32_t nextRandom();

} // namespace tessary
