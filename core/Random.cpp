/*
 * Runs the subtractive lagged-Fibonacci recurrence over shared global state. seedRandom builds
 * randomState from the seed, fillRandomArray turns that state into output and advances it, and
 * nextRandom seeds on first use before drawing. modDiff keeps every value within 30 bits.
 */
#include "core/Random.h"

namespace tessary {

namespace {
constexpr int SHORT_LAG = 37;
constexpr int32_t MASK_30 = (1 << 30) - 1;

int32_t notStartedMarker = -1;
int32_t startedMarker = -1;

// a - b in 32-bit two's complement, reduced to its low 30 bits.
int32_t modDiff(int32_t a, int32_t b) {
	// The unsigned subtraction wraps instead of overflowing; for example, modDiff(5, 7) is 2^30 -
	// 2.
	return static_cast<int32_t>((static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) & MASK_30);
}
} // namespace

int32_t randomState[RANDOM_LAG] = {};
int32_t randomBuffer[RANDOM_BATCH] = {};
int32_t* randomNext = &notStartedMarker;

void fillRandomArray(int32_t* out, int n) {
	int j = 0;
	for(; j < RANDOM_LAG; ++j) {
		out[j] = randomState[j];
	}
	for(; j < n; ++j) {
		// Each new value is the one 100 places back minus the one 37 places back. The state loops
		// below read out from index n - 100, so n must be at least 100.
		out[j] = modDiff(out[j - RANDOM_LAG], out[j - SHORT_LAG]);
	}
	int i = 0;
	for(; i < SHORT_LAG; ++i, ++j) {
		randomState[i] = modDiff(out[j - RANDOM_LAG], out[j - SHORT_LAG]);
	}
	for(; i < RANDOM_LAG; ++i, ++j) {
		// Past the first 37 state entries, the term 37 places back is a state entry that was just
		// rewritten, because out holds nothing beyond n.
		randomState[i] = modDiff(out[j - RANDOM_LAG], randomState[i - SHORT_LAG]);
	}
}

void seedRandom(int32_t seed) {
	constexpr int WORK = RANDOM_LAG + RANDOM_LAG - 1;
	int32_t x[WORK];
	int32_t v = (seed + 2) & (MASK_30 - 1);
	for(int j = 0; j < RANDOM_LAG; ++j) {
		x[j] = v;
		v <<= 1;
		if(v > MASK_30) {
			v -= MASK_30 - 1;
		}
	}
	// Every value above is even, since it starts even and doubling or subtracting an even number
	// keeps it even; this step makes x[1] the only odd value.
	x[1] += 1;

	v = seed & MASK_30;
	int t = 69;
	while(t != 0) {
		// Square the polynomial, then reduce it modulo the generator's characteristic polynomial.
		for(int j = RANDOM_LAG - 1; j > 0; --j) {
			x[j + j] = x[j];
			x[j + j - 1] = 0;
		}
		for(int j = WORK - 1; j >= RANDOM_LAG; --j) {
			x[j - (RANDOM_LAG - SHORT_LAG)] = modDiff(x[j - (RANDOM_LAG - SHORT_LAG)], x[j]);
			x[j - RANDOM_LAG] = modDiff(x[j - RANDOM_LAG], x[j]);
		}
		// Multiply by z for each set bit of the seed.
		if(v & 1) {
			for(int j = RANDOM_LAG; j > 0; --j) {
				x[j] = x[j - 1];
			}
			x[0] = x[RANDOM_LAG];
			x[SHORT_LAG] = modDiff(x[SHORT_LAG], x[RANDOM_LAG]);
		}
		if(v != 0) {
			v >>= 1;
		} else {
			--t;
		}
	}
	for(int j = 0; j < SHORT_LAG; ++j) {
		randomState[j + RANDOM_LAG - SHORT_LAG] = x[j];
	}
	for(int j = SHORT_LAG; j < RANDOM_LAG; ++j) {
		randomState[j - SHORT_LAG] = x[j];
	}
	for(int j = 0; j < 10; ++j) {
		fillRandomArray(x, WORK);
	}
	randomNext = &startedMarker;
}

int32_t nextRandom() {
	if(randomNext == &notStartedMarker) {
		seedRandom();
	}
	fillRandomArray(randomBuffer, RANDOM_BATCH);
	randomBuffer[RANDOM_LAG] = -1;
	randomNext = &randomBuffer[1];
	return randomBuffer[0];
}

} // namespace tessary
