// Resolving an address a thread has resolved before must give the block as it
// is now: after a free, a shrink, a growth in place or a move, and when the
// lookup happens on another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "win32/memory.h"

namespace {

// Resolves the address twice, so the second answer comes from whatever the
// thread remembers of the first.
std::size_t bytesLeftAt(VADDR address) {
    (void)win32::resolve(address);
    return win32::resolve(address).size();
}

}  // namespace

TEST(ResolveCache, FreedBlockResolvesToNothingOnceSeen) {
    const VADDR heap = win32::heapAlloc(32);
    const HGLOBAL global = GlobalAlloc(GHND, 64);
    ASSERT_EQ(bytesLeftAt(heap + 8), 24u);
    ASSERT_EQ(bytesLeftAt(global), 64u);
    win32::heapFree(heap);
    GlobalFree(global);
    EXPECT_TRUE(win32::resolve(heap + 8).empty());
    EXPECT_TRUE(win32::resolve(global).empty());
}

TEST(ResolveCache, ResizeIsSeenAtOnce) {
    HGLOBAL handle = GlobalAlloc(GHND, 4096);
    ASSERT_EQ(bytesLeftAt(handle + 100), 3996u);

    handle = GlobalReAlloc(handle, 200, GMEM_MOVEABLE);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(win32::resolve(handle + 100).size(), 100u) << "a shrink is seen";
    EXPECT_TRUE(win32::resolve(handle + 200).empty()) << "the cut-off part is gone";
    EXPECT_TRUE(win32::resolve(handle + 150, 51).empty());

    handle = GlobalReAlloc(handle, 300, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(bytesLeftAt(handle + 250), 50u) << "a growth is seen";
    GlobalFree(handle);
}

TEST(ResolveCache, MovedBlockLeavesItsOldAddressEmpty) {
    HGLOBAL handle = GlobalAlloc(GHND, 16);
    std::memcpy(win32::resolve(handle, 4).data(), "abcd", 4);
    ASSERT_EQ(bytesLeftAt(handle), 16u);
    const HGLOBAL moved = GlobalReAlloc(handle, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(moved, 0u);
    ASSERT_NE(moved, handle) << "a growth past the reserved room moves the block";
    EXPECT_TRUE(win32::resolve(handle).empty());
    ASSERT_EQ(win32::resolve(moved).size(), std::size_t{1} << 20);
    EXPECT_EQ(std::memcmp(win32::resolve(moved).data(), "abcd", 4), 0);
    GlobalFree(moved);
}

// Growing a block a step at a time keeps its bytes and zero-fills every step,
// whether or not the block had to move its bytes for the step.
TEST(ResolveCache, StepwiseGrowthKeepsContentsAndHandle) {
    HGLOBAL handle = GlobalAlloc(GHND, 8);
    for (SIZE_T size = 8; size < 2000; size += 8) {
        auto bytes = win32::resolve(handle, size);
        ASSERT_FALSE(bytes.empty()) << size;
        for (SIZE_T i = size - 8; i < size; ++i) {
            ASSERT_EQ(bytes[i], 0) << "growth is zero-filled at " << i;
            bytes[i] = static_cast<BYTE>(i);
        }
        const HGLOBAL grown = GlobalReAlloc(handle, size + 8, GMEM_MOVEABLE);
        ASSERT_EQ(grown, handle) << "the reserved range keeps the handle";
        EXPECT_EQ(GlobalSize(grown), size + 8) << "the size is exact, not the room";
    }
    auto bytes = win32::resolve(handle);
    for (SIZE_T i = 0; i + 8 < bytes.size(); ++i) ASSERT_EQ(bytes[i], static_cast<BYTE>(i)) << i;
    GlobalFree(handle);
}

// One thread's remembered block must not outlive a free done by another.
TEST(ResolveCache, FreeOnAnotherThreadIsSeen) {
    const VADDR heap = win32::heapAlloc(48);
    ASSERT_EQ(bytesLeftAt(heap), 48u);
    std::thread([&] { win32::heapFree(heap); }).join();
    EXPECT_TRUE(win32::resolve(heap).empty());
}

TEST(ResolveCache, ThreadsResolvingAndFreeingTogetherAgree) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int round = 0; round < 2000; ++round) {
                const VADDR block = win32::heapCalloc(24);
                ASSERT_EQ(bytesLeftAt(block + 4), 20u);
                win32::heapFree(block);
                ASSERT_TRUE(win32::resolve(block + 4).empty());
            }
        });
    }
    for (auto& thread : threads) thread.join();
}

TEST(BlockSerial, NamesOneBlockForItsWholeLife) {
    HGLOBAL handle = GlobalAlloc(GHND, 16);
    const std::uint64_t serial = win32::blockSerial(handle);
    EXPECT_NE(serial, 0u);
    const HGLOBAL moved = GlobalReAlloc(handle, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(moved, 0u);
    EXPECT_EQ(win32::blockSerial(moved), serial) << "a move keeps it";
    EXPECT_EQ(win32::blockSerial(handle + 1), 0u) << "only a block's base has one";
    GlobalFree(moved);
    EXPECT_EQ(win32::blockSerial(moved), 0u);
    const HGLOBAL later = GlobalAlloc(GHND, 16);
    EXPECT_NE(win32::blockSerial(later), serial);
    GlobalFree(later);
    EXPECT_EQ(win32::blockSerial(0), 0u);
}

// Blocks freed in a random order, among many live ones: every live block is
// still found at its base and inside, every freed one nowhere.
TEST(BlockLookup, LiveAndFreedBlocksAfterRandomFrees) {
    struct Made {
        VADDR base;
        std::size_t size;
        bool live;
    };
    std::vector<Made> made;
    for (std::size_t n = 0; n < 6000; ++n) {
        const std::size_t size = 1 + n % 97;
        made.push_back({win32::heapAlloc(size), size, true});
    }
    std::mt19937 random(7);
    std::vector<std::size_t> order(made.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i = 0; i < order.size() * 2 / 3; ++i) {
        ASSERT_TRUE(win32::heapFree(made[order[i]].base));
        made[order[i]].live = false;
    }
    for (const Made& m : made) {
        if (m.live) {
            ASSERT_EQ(win32::resolve(m.base).size(), m.size);
            ASSERT_EQ(win32::resolve(m.base + static_cast<VADDR>(m.size - 1)).size(), 1u);
            ASSERT_TRUE(win32::heapFree(m.base));
        } else {
            ASSERT_TRUE(win32::resolve(m.base).empty());
            ASSERT_FALSE(win32::heapFree(m.base)) << "a second free is refused";
        }
    }
}
