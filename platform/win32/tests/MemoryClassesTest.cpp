// The size classes: freed slots wait before reuse, empty slabs go back to the
// space so memory follows the live blocks, and the count of live blocks holds
// when threads free each other's blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "../src/memory_classes.h"
#include "../src/memory_space.h"
#include "win32/memory.h"

namespace {

// A mix like a decoder's: many small records and texts, some tables, a few
// blocks larger than a slab's slots.
std::size_t pickSize(std::mt19937& random) {
    const unsigned kind = random() % 100;
    if (kind < 70) return 1 + random() % 64;
    if (kind < 97) return 64 + random() % 4000;
    return 20000 + random() % 100000;
}

}  // namespace

// The fault this guards against: classes that kept every slab they ever made
// grew a fuzz run without bound.
TEST(MemoryClasses, ChunksFollowTheLiveBlocksThroughRounds) {
    std::mt19937 random(3);
    const std::uint32_t before = win32::memory::chunksInUse();
    std::uint32_t afterFirst = 0;
    for (int round = 0; round < 12; ++round) {
        std::vector<std::pair<VADDR, bool>> made;
        for (int i = 0; i < 20000; ++i) {
            const bool global = i % 8 == 0;
            const std::size_t size = pickSize(random);
            made.emplace_back(global ? GlobalAlloc(GMEM_MOVEABLE, size) : win32::heapAlloc(size), global);
            ASSERT_NE(made.back().first, 0u);
        }
        const std::uint32_t peak = win32::memory::chunksInUse() - before;
        std::shuffle(made.begin(), made.end(), random);
        for (auto [block, global] : made) ASSERT_TRUE(global ? GlobalFree(block) == 0 : win32::heapFree(block));
        const std::uint32_t held = win32::memory::chunksInUse() - before;
        if (round == 0) afterFirst = held;
        // What waits for reuse pins some slabs of each class, no more; the
        // rounds stay within a fifth of the first.
        EXPECT_LE(held, peak / 2) << "round " << round << " of " << peak;
        EXPECT_LE(held, afterFirst + afterFirst / 5) << "round " << round;
    }
}

// A freed address names no block while later blocks of its size are made,
// however many, until enough other frees let it be reused.
TEST(MemoryClasses, FreedAddressesStayDeadWhileOthersAreMade) {
    for (const std::size_t size : {std::size_t{8}, std::size_t{100}, std::size_t{3000}, std::size_t{70000}}) {
        const VADDR heap = win32::heapAlloc(size);
        const HGLOBAL global = GlobalAlloc(GHND, size);
        ASSERT_TRUE(win32::heapFree(heap));
        ASSERT_EQ(GlobalFree(global), 0u);
        std::vector<VADDR> later;
        for (int i = 0; i < 100; ++i) {
            later.push_back(win32::heapAlloc(size));
            ASSERT_NE(later.back(), heap) << size;
            later.push_back(GlobalAlloc(GHND, size));
            ASSERT_NE(later.back(), global) << size;
        }
        EXPECT_TRUE(win32::resolve(heap).empty()) << size;
        EXPECT_FALSE(win32::heapFree(heap)) << size;
        EXPECT_EQ(GlobalLock(global), nullptr) << size;
        EXPECT_EQ(GlobalFree(global), global) << size;
        for (std::size_t i = 0; i < later.size(); i += 2) {
            win32::heapFree(later[i]);
            GlobalFree(later[i + 1]);
        }
    }
}

// Blocks made on one thread and freed on another: each thread keeps freed
// slots of its own, and the count of live blocks and the chunks held must
// come out right once the threads are gone.
TEST(MemoryClasses, BlocksFreedOnOtherThreadsAreCountedAndGivenBack) {
    const std::size_t live = win32::liveBlockCount();
    const std::uint32_t chunks = win32::memory::chunksInUse();
    constexpr int kThreads = 4;
    std::vector<std::vector<VADDR>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            std::mt19937 random(t);
            for (int i = 0; i < 5000; ++i) made[t].push_back(win32::heapAlloc(pickSize(random)));
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(win32::liveBlockCount(), live + kThreads * 5000);
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (VADDR block : made[(t + 1) % kThreads]) ASSERT_TRUE(win32::heapFree(block));
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(win32::liveBlockCount(), live);
    EXPECT_LE(win32::memory::chunksInUse(), chunks + 4 * win32::memory::kClassCount);
}
