// The engine's random generator: Knuth's subtractive lagged-Fibonacci recurrence with its published
// check value, the fixed sequence of the engine's own seed, and how draws walk through batches.

#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t TWO_TO_30 = 1 << 30;

// The first five draws of a fresh process, recorded once: the sequence must never change between runs.
constexpr int32_t FIRST_DRAWS[] = {512263819, 544509292, 80597965, 904559797, 1050380187};
constexpr const char* FIRST_DRAWS_TEXT = "512263819 544509292 80597965 904559797 1050380187";

// Knuth's own test of the generator (rng.c, 2002): with seed 310952, the first element of the 2010th batch
// of 1009 values is 995235265, and so is the first element of the 1010th batch of 2009 values.
TEST(RandomTest, recurrenceMatchesKnuthsCheckValue) {
	struct Check {
		int batchSize;
		int batches;
	};
	for(const Check check : {Check{1009, 2010}, Check{2009, 1010}}) {
		SCOPED_TRACE(check.batchSize);
		std::vector<int32_t> batch(check.batchSize);
		tessary::seedRandom(310952);
		for(int i = 0; i < check.batches; ++i) {
			tessary::fillRandomArray(batch.data(), check.batchSize);
		}
		EXPECT_EQ(batch[0], 995235265);
	}
}

// A fresh process starts the generator itself on the first draw, with the fixed seed, so every run of the
// program (here two separately started child processes) draws the same sequence.
TEST(RandomDeathTest, freshProcessesDrawTheSameRecordedSequence) {
	GTEST_FLAG_SET(death_test_style, "threadsafe"); // re-executes the test binary: a truly fresh process
	for(int run = 0; run < 2; ++run) {
		EXPECT_EXIT(
		    {
			    int32_t draws[5];
			    for(int32_t& draw : draws) {
				    draw = tessary::nextRandom();
			    }
			    std::fprintf(stderr, "%d %d %d %d %d", draws[0], draws[1], draws[2], draws[3], draws[4]);
			    std::fflush(stderr);
			    std::exit(0);
		    },
		    ::testing::ExitedWithCode(0), FIRST_DRAWS_TEXT);
	}
}

TEST(RandomTest, explicitSeedRestartsTheRecordedSequence) {
	tessary::nextRandom(); // wherever the generator stood before
	tessary::seedRandom();
	for(int32_t expected : FIRST_DRAWS) {
		EXPECT_EQ(tessary::nextRandom(), expected);
	}
}

// Every draw generates a whole batch and hands out its first value: the second draw is element 0 of the
// second batch after the warm-up, not element 1 of the first.
TEST(RandomTest, eachDrawTakesTheFirstValueOfAFreshBatch) {
	std::vector<int32_t> first(tessary::RANDOM_BATCH);
	std::vector<int32_t> second(tessary::RANDOM_BATCH);
	tessary::seedRandom();
	tessary::fillRandomArray(first.data(), tessary::RANDOM_BATCH);
	tessary::fillRandomArray(second.data(), tessary::RANDOM_BATCH);
	ASSERT_NE(first[1], second[0]);

	tessary::seedRandom();
	EXPECT_EQ(tessary::nextRandom(), first[0]);
	EXPECT_EQ(tessary::nextRandom(), second[0]);
	// The handed-out batch stays in the buffer, with element 100 overwritten by -1.
	for(int i = 1; i < tessary::RANDOM_BATCH; ++i) {
		ASSERT_EQ(tessary::randomBuffer[i], i == tessary::RANDOM_LAG ? -1 : second[i]) << "element " << i;
	}
}

TEST(RandomTest, valuesAreThirtyBitNumbers) {
	tessary::seedRandom();
	int32_t lowest = TWO_TO_30;
	int32_t highest = -1;
	for(int i = 0; i < 5000; ++i) {
		int32_t value = tessary::nextRandom();
		ASSERT_GE(value, 0);
		ASSERT_LT(value, TWO_TO_30);
		lowest = std::min(lowest, value);
		highest = std::max(highest, value);
	}
	// The draws spread over the whole range, not only its low part (5000 uniform draws miss the outer
	// hundredths of it with a probability of about e^-50).
	EXPECT_LT(lowest, TWO_TO_30 / 100);
	EXPECT_GT(highest, TWO_TO_30 - TWO_TO_30 / 100);

	std::vector<int32_t> batch(5000);
	tessary::fillRandomArray(batch.data(), static_cast<int>(batch.size()));
	for(int32_t value : batch) {
		ASSERT_GE(value, 0);
		ASSERT_LT(value, TWO_TO_30);
	}
	for(int32_t value : tessary::randomState) {
		ASSERT_GE(value, 0);
		ASSERT_LT(value, TWO_TO_30);
	}
}

} // namespace
