// The space's chunk table: the slot an address falls in is found by a
// multiplication, which must give the exact quotient for every offset in a
// chunk and every slot size, or an address would name its neighbour.
#include <gtest/gtest.h>

#include <vector>

#include "../src/memory_classes.h"
#include "../src/memory_space.h"
#include "win32/memory.h"

using namespace win32::memory;

TEST(MemorySpace, SlotIndexIsExactForEveryOffsetOfEveryClass) {
    for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        const std::uint32_t slotBytes = classSize(sizeClass);
        const std::uint32_t multiplier = multiplierFor(slotBytes);
        for (std::uint32_t offset = 0; offset < kChunkBytes; ++offset)
            ASSERT_EQ(slotIndex(offset, multiplier), offset / slotBytes) << slotBytes << " at " << offset;
    }
}

// Blocks of every class side by side: every byte of each resolves to its own
// block, and the bytes between them (headers, a chunk's unused tail) to none.
TEST(MemorySpace, EveryAddressOfASlabNamesItsOwnBlockOrNone) {
    for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        const std::uint32_t size = classSize(sizeClass) - kHeaderBytes;
        std::vector<VADDR> blocks;
        for (int i = 0; i < 3; ++i) blocks.push_back(win32::heapAlloc(size));
        for (VADDR base : blocks) {
            ASSERT_NE(base, 0u);
            for (VADDR at = base - kHeaderBytes; at < base + size + kHeaderBytes; ++at) {
                const auto bytes = win32::resolve(at);
                if (at >= base && at < base + size) {
                    ASSERT_EQ(bytes.size(), base + size - at) << size << " at " << at - base;
                } else {
                    ASSERT_TRUE(bytes.empty()) << size << " at " << static_cast<long>(at - base);
                }
            }
        }
        for (VADDR base : blocks) win32::heapFree(base);
    }
}
