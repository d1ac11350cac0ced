/*
 * Makes zero-filled blocks with two allocators and logs each with a flag that names the function
 * able to free it. The copying methods build on global() and application(), so they inherit the
 * logging and the size limit and never log anything themselves. Freeing runs from the newest block
 * to the oldest. After a hand-over the log is empty and the destructor has nothing left to free.
 */
#include "Allocations.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace mprj {

HGLOBAL Allocations::global(std::size_t bytes) {
    if (bytes > std::numeric_limits<DWORD>::max()) return 0;
    const HGLOBAL block = GlobalAlloc(GHND, bytes);
    if (block) blocks_.push_back({true, block});
    return block;
}

VADDR Allocations::application(std::size_t bytes) {
    // Without the upper limit the cast to DWORD would wrap: 4,294,967,297 bytes would ask for a
    // block of 1.
    if (!allocator_ || bytes == 0 || bytes > std::numeric_limits<DWORD>::max()) return 0;
    const VADDR block = allocator_(static_cast<DWORD>(bytes));
    if (!block) return 0;
    auto span = win32::resolve(block, bytes);
    if (span.empty()) return 0;
    std::fill_n(span.begin(), bytes, BYTE{0});
    blocks_.push_back({false, block});
    return block;
}

HGLOBAL Allocations::globalCopy(std::span<const BYTE> bytes) {
    const HGLOBAL block = global(bytes.size());
    if (block && !bytes.empty()) std::memcpy(win32::resolve(block).data(), bytes.data(), bytes.size());
    return block;
}

VADDR Allocations::applicationCopy(std::span<const BYTE> bytes, std::size_t extra) {
    // The `extra` bytes behind the copy are already zero, because application() clears the whole
    // block.
    const VADDR block = application(bytes.size() + extra);
    if (block && !bytes.empty()) std::memcpy(win32::resolve(block).data(), bytes.data(), bytes.size());
    return block;
}

VADDR Allocations::countedCopy(std::span<const BYTE> bytes) {
    if (bytes.empty()) return 0;
    // Five bytes make a block of nine: the count 5 as a DWORD, then the bytes.
    const VADDR block = application(sizeof(DWORD) + bytes.size());
    if (!block) return 0;
    auto span = win32::resolve(block);
    const DWORD count = static_cast<DWORD>(bytes.size());
    std::memcpy(span.data(), &count, sizeof count);
    std::memcpy(span.data() + sizeof count, bytes.data(), bytes.size());
    return block;
}

// The block will be freed with heapFree, so it must come from that heap and have no other owner.
void Allocations::adoptApplication(VADDR block) {
    if (block) blocks_.push_back({false, block});
}

void Allocations::release(const std::vector<Block>& blocks) {
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        if (block->global)
            GlobalFree(block->address);
        else
            win32::heapFree(block->address);
    }
}

// The mark is a count of logged blocks: with five logged and a mark of 3, the fifth goes first,
// then the fourth.
void Allocations::releaseSince(std::size_t mark) {
    while (blocks_.size() > mark) {
        const Block block = blocks_.back();
        blocks_.pop_back();
        if (block.global)
            GlobalFree(block.address);
        else
            win32::heapFree(block.address);
    }
}

}  // namespace mprj
