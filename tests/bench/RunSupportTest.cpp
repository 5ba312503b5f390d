// The heap-in-use count the soak run judges by: every block the allocator has handed out counts, wherever
// the allocator took it from, so a block that moves from a mapping of its own into the heap is no growth.

#include "RunSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t MIB = 1024 * 1024;

// A block of the given size, written to, so that it is really handed out and kept.
char* heldBlock(size_t bytes) {
	auto* block = static_cast<char*>(std::malloc(bytes));
	if(block != nullptr) {
		std::memset(block, 1, bytes);
	}
	return block;
}

} // namespace

// 48 MiB is more than glibc ever serves from its heap: it always maps such a block on its own.
TEST(RunSupportTest, heapInUseCountsABlockMappedOnItsOwn) {
	const long before = bench::heapInUseKiB();
	char* block = heldBlock(48 * MIB);
	ASSERT_NE(block, nullptr);
	const long held = bench::heapInUseKiB();
	std::free(block);
	const long after = bench::heapInUseKiB();

	EXPECT_GE(held - before, 48 * 1024);
	EXPECT_LT(after - before, 64);
}

// The software GL driver keeps a 1 MiB buffer that it replaces by an equal one now and then. glibc mapped
// the first on its own; by the time it is replaced, freeing other large blocks has raised the size from
// which glibc maps, and the new one comes from the heap. Done here by setting that size by hand.
TEST(RunSupportTest, aBlockMovedFromItsOwnMappingIntoTheHeapIsNoGrowth) {
#ifdef BENCH_UNDER_ASAN
	GTEST_SKIP() << "the sanitizer's allocator has no such threshold and counts every block alike";
#else
	ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, 128 * 1024), 1);
	char* mapped = heldBlock(MIB);
	ASSERT_NE(mapped, nullptr);
	const long before = bench::heapInUseKiB();
	const size_t mappingsBefore = mallinfo2().hblks;

	ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024), 1);
	char* fromHeap = heldBlock(MIB);
	ASSERT_NE(fromHeap, nullptr);
	std::free(mapped);
	const long after = bench::heapInUseKiB();
	// The move really happened: one mapping fewer, the new block in the heap.
	const size_t mappingsAfter = mallinfo2().hblks;
	std::free(fromHeap);
	mallopt(M_MMAP_THRESHOLD, 128 * 1024);

	EXPECT_EQ(mappingsAfter, mappingsBefore - 1);
	EXPECT_NEAR(after, before, 64);
#endif
}
