// Global handles: the handle is an address range apart from the bytes, so a
// resize moves the bytes and keeps the handle while the block fits its range;
// when it outgrows it, everything the handle carried goes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "win32/memory.h"

TEST(GlobalHandles, ResizesKeepContentsLocksAndHandleWhileTheRangeHolds) {
    struct Case {
        SIZE_T from, to;
        bool sameHandle;
    };
    const Case cases[] = {
        {8, 4000, true},       // grows within the range of a small block
        {3000, 6000, true},    // twice the size always fits
        {100000, 150000, true},
        {16, 1 << 20, false},  // far past the range: a new handle
        {5000, 10, true},      // shrinks keep the handle
    };
    for (const Case& c : cases) {
        const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, c.from);
        auto* bytes = static_cast<BYTE*>(GlobalLock(handle));
        ASSERT_NE(bytes, nullptr) << c.from;
        for (SIZE_T i = 0; i < c.from; ++i) bytes[i] = static_cast<BYTE>(i * 7);
        GlobalLock(handle);
        const std::uint64_t serial = win32::blockSerial(handle);

        const HGLOBAL resized = GlobalReAlloc(handle, c.to, GMEM_MOVEABLE);
        ASSERT_NE(resized, 0u) << c.from << " to " << c.to;
        EXPECT_EQ(resized == handle, c.sameHandle) << c.from << " to " << c.to;
        EXPECT_EQ(GlobalSize(resized), c.to);
        EXPECT_EQ(GlobalFlags(resized) & GMEM_LOCKCOUNT, 2u) << "the locks go with the block";
        EXPECT_EQ(win32::blockSerial(resized), serial);
        const auto now = win32::resolve(resized);
        ASSERT_EQ(now.size(), c.to);
        const SIZE_T kept = std::min(c.from, c.to);
        for (SIZE_T i = 0; i < kept; ++i) ASSERT_EQ(now[i], static_cast<BYTE>(i * 7)) << i;
        for (SIZE_T i = kept; i < c.to; ++i) ASSERT_EQ(now[i], 0) << "growth is zero-filled at " << i;
        EXPECT_EQ(GlobalHandle(now.data()), resized) << "the bytes name their handle";
        EXPECT_EQ(win32::addressOf(now.data() + kept), resized + kept);
        if (resized != handle) {
            EXPECT_EQ(GlobalLock(handle), nullptr) << "the old handle is dead";
            EXPECT_EQ(GlobalFree(handle), handle);
            EXPECT_EQ(GlobalFlags(handle), static_cast<UINT>(GMEM_INVALID_HANDLE));
        }
        EXPECT_EQ(GlobalFree(resized), 0u);
    }
}

// Heap blocks larger than any slot of a slab: a run of chunks of their own.
TEST(GlobalHandles, HeapBlocksLargerThanASlotResolveEverywhereInside) {
    for (const std::size_t size : {std::size_t{16369}, std::size_t{70000}, std::size_t{3} << 20}) {
        const VADDR block = win32::heapCalloc(size);
        ASSERT_NE(block, 0u) << size;
        EXPECT_EQ(win32::resolve(block).size(), size);
        EXPECT_EQ(win32::resolve(block + static_cast<VADDR>(size) - 1).size(), 1u);
        EXPECT_TRUE(win32::resolve(block + static_cast<VADDR>(size)).empty());
        EXPECT_EQ(GlobalSize(block), 0u) << "a heap block has no global size";
        BYTE* bytes = win32::resolve(block).data();
        EXPECT_EQ(win32::addressOf(bytes + size), block + size) << "one past the end";
        EXPECT_TRUE(win32::heapFree(block));
        EXPECT_TRUE(win32::resolve(block).empty());
    }
}
