/*
 * Checks global and heap blocks through the virtual addresses that name them. Tests turn an
 * address into real bytes with win32::resolve or GlobalLock and go back with win32::addressOf or
 * GlobalHandle; a dead address must give an empty span, null or 0. Both kinds of block share one
 * address space, yet each kind is freed by its own call. Tests that watch win32::liveBlockCount
 * compare it with a count taken at their start, so blocks alive before them do not matter.
 */
#include <algorithm>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

#include "win32/heaptext.h"
#include "win32/memory.h"

namespace {

// Frees its block at the end of the scope, also when a failed ASSERT leaves the test early. The
// handle must still name the block then, so tests that resize or free a block themselves hold a
// bare HGLOBAL.
struct GlobalBlock {
    explicit GlobalBlock(SIZE_T size, UINT flags = GHND) : handle(GlobalAlloc(flags, size)) {}
    ~GlobalBlock() { GlobalFree(handle); }
    HGLOBAL handle;
};

}  // namespace

TEST(GlobalMemory, HandleIsAVirtualAddressThatResolvesToItsBlock) {
    GlobalBlock block(100);
    ASSERT_NE(block.handle, 0u);
    EXPECT_EQ(GlobalSize(block.handle), 100u);

    auto* bytes = static_cast<BYTE*>(GlobalLock(block.handle));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(bytes[i], 0) << "GHND zero-fills";
    bytes[10] = 0xAB;

    // Offset 10 of 100 leaves 90 bytes, and the first of them is the byte just written through the
    // locked pointer: both ways reach the same memory.
    auto span = win32::resolve(block.handle + 10);
    ASSERT_EQ(span.size(), 90u) << "the bytes left in the block";
    EXPECT_EQ(span[0], 0xAB);
    EXPECT_EQ(win32::addressOf(bytes + 10), block.handle + 10);
    EXPECT_EQ(GlobalHandle(bytes), block.handle);
    GlobalUnlock(block.handle);
}

// An address must lie inside a live block even when no bytes are asked for, so one past the end is
// refused here although win32::addressOf gives that address for a real pointer there.
TEST(GlobalMemory, AddressesOutsideLiveBlocksAreRefused) {
    GlobalBlock block(64);
    struct Case {
        const char* what;
        VADDR address;
        std::size_t need;
    };
    // At offset 60 of 64 only 4 bytes are left, too few for a record of 8; the last offset that
    // holds one is 56.
    const Case cases[] = {
        {"one past the end", block.handle + 64, 0},
        {"record running past the end", block.handle + 60, 8},
        {"null", 0, 0},
        {"small number", 5, 0},
        {"top of the space", 0xFFFFFFF0u, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(win32::resolve(c.address, c.need).empty()) << c.what;
    }
    EXPECT_FALSE(win32::resolve(block.handle + 56, 8).empty()) << "a record ending at the end fits";
}

// A caller that copies what it gets asks for exactly its bytes: the rest of
// the block is not its to copy.
TEST(GlobalMemory, ExactResolveAnswersOnlyTheBytesAskedFor) {
    GlobalBlock block(64);
    // 64 - 10 leaves 54 bytes: the 6 asked for are a minimum here, not a limit.
    EXPECT_EQ(win32::resolve(block.handle + 10, 6).size(), 54u) << "the plain form answers the rest of the block";
    EXPECT_EQ(win32::resolveExactly(block.handle + 10, 6).size(), 6u);
    EXPECT_EQ(win32::resolveExactly(block.handle + 10, 6).data(), win32::resolve(block.handle + 10).data());
    EXPECT_EQ(win32::resolveExactly(block.handle, 64).size(), 64u) << "the whole block";
    // 4 bytes are left and 8 are wanted; the answer is empty, never a shorter span that a caller
    // might copy as if it were whole.
    EXPECT_TRUE(win32::resolveExactly(block.handle + 60, 8).empty()) << "fewer bytes left than asked for";
    EXPECT_TRUE(win32::resolveExactly(0, 4).empty());
}

TEST(GlobalMemory, ATextEndsAtItsZeroOrWithItsBlock) {
    GlobalBlock block(8);
    // Exactly 8 bytes are copied, which leaves out the literal's closing zero. The block then
    // holds one zero, at offset 3, and "defg" runs up to the block's last byte.
    std::memcpy(win32::resolve(block.handle).data(), "abc\0defg", 8);
    EXPECT_EQ(win32::textAt(block.handle), "abc");
    EXPECT_EQ(win32::textAt(block.handle + 4), "defg") << "no zero before the block ends";
    EXPECT_EQ(win32::textAt(block.handle + 3), "");
    EXPECT_EQ(win32::textAt(0), "") << "no block";
    EXPECT_EQ(win32::textAt(block.handle + 8), "") << "just past the block";
}

TEST(GlobalMemory, FreedHandleNamesNoBlock) {
    HGLOBAL handle = GlobalAlloc(GHND, 16);
    EXPECT_EQ(GlobalFree(handle), 0u);
    EXPECT_TRUE(win32::resolve(handle).empty());
    EXPECT_EQ(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalSize(handle), 0u);
    // GlobalFree answers 0 for success and the handle itself for failure, so a result that is not
    // 0 means nothing was freed.
    EXPECT_EQ(GlobalFree(handle), handle) << "a second free reports the handle back";
    EXPECT_EQ(GlobalFlags(handle), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST(GlobalMemory, ReAllocKeepsContentsAndZeroFillsGrowth) {
    HGLOBAL handle = GlobalAlloc(GHND, 8);
    std::memcpy(GlobalLock(handle), "abcdefgh", 8);
    GlobalUnlock(handle);

    // The zero fill may touch only the growth, bytes 8 to 15; the first 8 must come through
    // unchanged.
    HGLOBAL grown = GlobalReAlloc(handle, 16, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(grown, 0u);
    EXPECT_EQ(grown, handle) << "a small growth keeps the handle";
    auto* bytes = static_cast<BYTE*>(GlobalLock(grown));
    EXPECT_EQ(std::memcmp(bytes, "abcdefgh", 8), 0);
    for (int i = 8; i < 16; ++i) EXPECT_EQ(bytes[i], 0);
    GlobalUnlock(grown);

    // A growth to 1048576 bytes may move the block, so both the handle and the locked pointer are
    // taken anew; the earlier ones may name nothing now.
    HGLOBAL big = GlobalReAlloc(grown, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(big, 0u);
    EXPECT_EQ(std::memcmp(GlobalLock(big), "abcdefgh", 8), 0);
    GlobalUnlock(big);
    if (big != grown) {
        EXPECT_TRUE(win32::resolve(grown).empty()) << "the old range is gone";
    }

    // After the shrink, offset 4 is the first byte cut off. It must resolve to nothing, even if
    // the block still has room there.
    HGLOBAL shrunk = GlobalReAlloc(big, 4, GMEM_MOVEABLE);
    EXPECT_EQ(GlobalSize(shrunk), 4u);
    EXPECT_TRUE(win32::resolve(shrunk + 4).empty());
    GlobalFree(shrunk);
}

// Blocks made and freed one after another sweep the whole address space; when
// the next-fit cursor reaches its top, the space below it is found again.
TEST(GlobalMemory, AddressSpaceIsReusedAfterTheCursorWraps) {
    // 40000 rounds of 100000 bytes hand out 4,000,000,000 bytes in all, but this loop holds only
    // one block at a time. A 0 here would mean that freed addresses were not found again, not that
    // too much is in use.
    for (int round = 0; round < 40000; ++round) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100000);
        ASSERT_NE(block, 0u) << "round " << round;
        GlobalFree(block);
    }
}

// The bytes of a large block freed are kept for the next one: that one must
// show none of what the freed block held, past its size after shrinking in
// place too, and the kept bytes name no block while they wait.
TEST(GlobalMemory, ALargeBlockAfterAFreedOneShowsNoneOfItsBytes) {
    constexpr SIZE_T kLarge = 1 << 20;
    const std::size_t blocksBefore = win32::liveBlockCount();
    // The first pass resizes to the same size. The second cuts 1048576 bytes to 307200, so 741376
    // bytes of 0xAB lie past the block's size when it is freed; clearing only the size at the time
    // of the free would leave them.
    for (const SIZE_T shrunk : {kLarge, SIZE_T{300 * 1024}}) {
        HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, kLarge);
        ASSERT_NE(first, 0u);
        auto* written = static_cast<BYTE*>(GlobalLock(first));
        std::memset(written, 0xAB, kLarge);
        GlobalUnlock(first);
        // The handle must stay the same, as the block is freed through it below and the case is
        // about shrinking in place.
        ASSERT_EQ(GlobalReAlloc(first, shrunk, GMEM_MOVEABLE), first);
        ASSERT_EQ(GlobalFree(first), 0u);
        // The old pointer is only looked up, not read: its bytes may be kept, but they belong to
        // no live block.
        EXPECT_EQ(win32::addressOf(written), 0u) << "freed bytes name no block";
        EXPECT_EQ(win32::liveBlockCount(), blocksBefore);

        // Both sizes, 1048576 and 921600, reach past the 307200 of the shrunk block, so leftovers
        // beyond that size would show up in the count.
        for (const SIZE_T next : {kLarge, SIZE_T{900 * 1024}}) {
            HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, next);
            ASSERT_NE(second, 0u);
            const auto bytes = win32::resolve(second);
            ASSERT_EQ(bytes.size(), next);
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), BYTE{0xAB}), 0)
                << "after a block shrunk to " << shrunk << ", a block of " << next;
            GlobalFree(second);
        }
    }
    EXPECT_EQ(win32::liveBlockCount(), blocksBefore);
}

TEST(GlobalMemory, LockCountsForMoveableBlocks) {
    GlobalBlock block(4, GMEM_MOVEABLE);
    GlobalLock(block.handle);
    GlobalLock(block.handle);
    EXPECT_EQ(GlobalFlags(block.handle) & GMEM_LOCKCOUNT, 2u);
    // The first unlock takes the count from 2 to 1 and answers TRUE, still locked. The second
    // takes it to 0 and answers FALSE, which here means unlocked.
    EXPECT_TRUE(GlobalUnlock(block.handle));
    EXPECT_FALSE(GlobalUnlock(block.handle));
}

// A resize of a handle that names nothing must not fall back to making a new block, which the
// count would show.
TEST(GlobalMemory, ReAllocOfUnknownHandleFailsAndLeavesNothing) {
    std::size_t before = win32::liveBlockCount();
    EXPECT_EQ(GlobalReAlloc(0x12345678u, 10, GMEM_MOVEABLE), 0u);
    EXPECT_EQ(win32::liveBlockCount(), before);
}

TEST(HeapBlocks, HaveAddressesAndAreFreedOnce) {
    VADDR text = win32::heapAlloc(6);
    ASSERT_NE(text, 0u);
    auto span = win32::resolve(text, 6);
    ASSERT_EQ(span.size(), 6u);
    std::memcpy(span.data(), "hello", 6);
    // The global calls must refuse a heap address and leave its block alone: GlobalFree gives the
    // address back, and the heapFree after it still finds a block to free.
    EXPECT_EQ(GlobalSize(text), 0u) << "a heap block is not a global block";
    EXPECT_EQ(GlobalFree(text), text);
    EXPECT_TRUE(win32::heapFree(text));
    EXPECT_FALSE(win32::heapFree(text));
    // Address 0 counts as freed, like free on a null pointer, while a second free of a real
    // address is refused.
    EXPECT_TRUE(win32::heapFree(0));

    VADDR zeroed = win32::heapCalloc(3);
    EXPECT_EQ(win32::resolve(zeroed, 3)[2], 0);
    win32::heapFree(zeroed);

    VADDR fromHost = AppFmallocExport(32);
    EXPECT_EQ(win32::resolve(fromHost).size(), 32u);
    EXPECT_TRUE(win32::heapFree(fromHost));
}

// An empty block is a block of its own: it is counted, named by its serial
// and freed once, whatever block follows it.
TEST(HeapBlocks, EmptyBlocksAreBlocksOfTheirOwn) {
    // Each form pairs a maker with its own release. GlobalFree answers 0 for success, so its
    // lambda turns that into true to match heapFree.
    const struct {
        const char* form;
        VADDR (*make)();
        bool (*release)(VADDR);
    } forms[] = {
        {"heapAlloc", [] { return win32::heapAlloc(0); }, [](VADDR a) { return win32::heapFree(a); }},
        {"heapCalloc", [] { return win32::heapCalloc(0); }, [](VADDR a) { return win32::heapFree(a); }},
        {"GlobalAlloc", [] { return static_cast<VADDR>(GlobalAlloc(GMEM_FIXED, 0)); },
         [](VADDR a) { return GlobalFree(a) == 0; }},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        const std::size_t before = win32::liveBlockCount();
        std::vector<VADDR> blocks;
        // All 64 are live together before the first is freed, so empty blocks that shared one
        // address would fail at their second release.
        for (int i = 0; i < 64; ++i) blocks.push_back(f.make());
        EXPECT_EQ(win32::liveBlockCount(), before + blocks.size());
        for (VADDR block : blocks) {
            ASSERT_NE(block, 0u);
            EXPECT_NE(win32::blockSerial(block), 0u);
            EXPECT_TRUE(f.release(block));
        }
        EXPECT_EQ(win32::liveBlockCount(), before);
    }
}

TEST(HeapBlocks, FreedAddressesAreNotReusedAtOnce) {
    VADDR first = win32::heapAlloc(8);
    win32::heapFree(first);
    // The first block is already free here, so only a delay before reuse keeps the two addresses
    // apart.
    VADDR second = win32::heapAlloc(8);
    EXPECT_NE(first, second) << "a stale address should not name the next block";
    win32::heapFree(second);
}

// If b began at a + 16, an overrun of a would resolve to bytes of b instead of being refused.
TEST(HeapBlocks, AdjacentBlocksNeverTouch) {
    VADDR a = win32::heapAlloc(16);
    VADDR b = win32::heapAlloc(16);
    EXPECT_TRUE(win32::resolve(a + 16).empty());
    EXPECT_NE(a + 16, b);
    win32::heapFree(a);
    win32::heapFree(b);
}

// The sanitizers watch the blocks' real bytes: reading past the size asked for
// (into the block's spare room or beyond it) and reading a freed block are
// reported, not passed over.
#if defined(__SANITIZE_ADDRESS__)
namespace {

// The volatile read keeps the compiler from dropping a load whose result nobody uses; without it
// there might be nothing to report.
BYTE readByte(const volatile BYTE* at) { return *at; }

}  // namespace

TEST(GlobalMemoryDeathTest, SanitizerReportsReadsPastTheEndAndAfterFree) {
    // This style runs the test program afresh for each death check instead of going on in a bare
    // fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        SIZE_T size;
        SIZE_T shrinkTo;  // 0: no resize
        SIZE_T readAt;
        const char* report;
    };
    // The shrunk case reads byte 2000 of a block made with 4096: that memory is still allocated,
    // so only poisoning can catch it.
    const Case cases[] = {
        {"one past the end", 24, 0, 24, "AddressSanitizer"},
        {"into the room a shrink left", 4096, 2000, 2000, "use-after-poison"},
        {"past the room a block was made with", 100, 0, 100, "heap-buffer-overflow"},
    };
    for (const Case& c : cases) {
        HGLOBAL handle = GlobalAlloc(GHND, c.size);
        if (c.shrinkTo) handle = GlobalReAlloc(handle, c.shrinkTo, GMEM_MOVEABLE);
        ASSERT_NE(handle, 0u) << c.what;
        const BYTE* bytes = win32::resolve(handle).data();
        // The bad read happens in a child process, so the block is still live here and is freed as
        // usual.
        EXPECT_DEATH(readByte(bytes + c.readAt), c.report) << c.what;
        GlobalFree(handle);
    }

    const VADDR heap = win32::heapAlloc(32);
    // The real pointer has to be fetched before the free, since the address resolves to nothing
    // afterwards.
    const BYTE* freed = win32::resolve(heap).data();
    win32::heapFree(heap);
    EXPECT_DEATH(readByte(freed), "heap-use-after-free");
}
#endif

// A real pointer anywhere in a block, one past its end included, gives its
// address back, whatever the block's size and wherever its bytes lie against
// the pages of real memory; other pointers give 0.
TEST(GlobalMemory, RealPointersMapBackToAddressesForEverySize) {
    const SIZE_T sizes[] = {1, 24, 100, 4000, 4096, 5000, 100000};
    std::vector<HGLOBAL> blocks;
    for (SIZE_T size : sizes) blocks.push_back(GlobalAlloc(GHND, size));
    const VADDR heap = win32::heapAlloc(3000);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const SIZE_T size = sizes[i];
        auto* bytes = static_cast<BYTE*>(GlobalLock(blocks[i]));
        ASSERT_NE(bytes, nullptr) << size;
        // For 4096 these are offsets 0, 2048, 4095 and 4096, the last being one past the end.
        for (SIZE_T offset : {SIZE_T{0}, size / 2, size - 1, size})
            EXPECT_EQ(win32::addressOf(bytes + offset), blocks[i] + offset) << size << " at " << offset;
        EXPECT_EQ(GlobalHandle(bytes), blocks[i]) << size;
        if (size > 1) EXPECT_EQ(GlobalHandle(bytes + 1), 0u) << "only the first byte names the handle";
        GlobalUnlock(blocks[i]);
    }
    BYTE* heapBytes = win32::resolve(heap).data();
    EXPECT_EQ(win32::addressOf(heapBytes + 2999), heap + 2999);
    EXPECT_EQ(GlobalHandle(heapBytes), 0u) << "a heap block has no global handle";

    int local = 0;
    EXPECT_EQ(win32::addressOf(&local), 0u);
    EXPECT_EQ(win32::addressOf(nullptr), 0u);

    // A block moved by a resize is found at its new bytes, never its old ones.
    BYTE* before = static_cast<BYTE*>(GlobalLock(blocks[1]));
    GlobalUnlock(blocks[1]);
    blocks[1] = GlobalReAlloc(blocks[1], 300000, GMEM_MOVEABLE);
    ASSERT_NE(blocks[1], 0u);
    BYTE* after = win32::resolve(blocks[1]).data();
    EXPECT_EQ(win32::addressOf(after + 200000), blocks[1] + 200000);
    // If the bytes moved, the old pointer must not lead to this block; what else it may give is
    // left open.
    if (after != before) EXPECT_NE(win32::addressOf(before), blocks[1]);

    for (HGLOBAL block : blocks) GlobalFree(block);
    win32::heapFree(heap);
}
