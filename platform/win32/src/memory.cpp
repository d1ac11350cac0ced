#include "win32/memory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>

#include "win32/error.h"

namespace {

// Addresses start above the first 64 KB, so small numbers (indexes, counts,
// resource ids) are never taken for addresses, and stop below the top.
constexpr std::uint64_t kSpaceStart = 0x00010000;
constexpr std::uint64_t kSpaceEnd = 0xFFFF0000;
constexpr std::uint64_t kAlignment = 16;
// Every range is followed by unused space, so one past a block's end is never
// the start of another block.
constexpr std::uint64_t kGuard = 16;
constexpr std::uint64_t kPage = 4096;

enum class BlockKind { Global, Heap };

struct Block {
    VADDR base = 0;
    std::size_t size = 0;       // bytes asked for
    std::uint64_t reserve = 0;  // address range owned, guard included
    std::unique_ptr<BYTE[]> data;
    BlockKind kind = BlockKind::Global;
    UINT flags = 0;
    UINT locks = 0;
};

std::uint64_t roundUp(std::uint64_t value, std::uint64_t unit) { return (value + unit - 1) / unit * unit; }

// The table of live blocks and of the free parts of the address space. Free
// ranges are handed out next-fit from a roving cursor, so a freed address is
// reused as late as possible and a stale address mostly names no block.
class AddressTable {
public:
    AddressTable() { free_[kSpaceStart] = kSpaceEnd - kSpaceStart; }

    Block* allocate(std::size_t size, std::uint64_t reserve, BlockKind kind, UINT flags, bool zero) {
        std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[size ? size : 1]);
        if (!data) return nullptr;
        if (zero) std::memset(data.get(), 0, size ? size : 1);
        std::unique_lock lock(mutex_);
        std::uint64_t base = takeRange(reserve);
        if (!base) return nullptr;
        auto block = std::make_unique<Block>();
        block->base = static_cast<VADDR>(base);
        block->size = size;
        block->reserve = reserve;
        block->data = std::move(data);
        block->kind = kind;
        block->flags = flags;
        Block* raw = block.get();
        byPointer_[raw->data.get()] = raw;
        blocks_[raw->base] = std::move(block);
        return raw;
    }

    bool release(VADDR base, BlockKind kind) {
        std::unique_lock lock(mutex_);
        auto it = blocks_.find(base);
        if (it == blocks_.end() || it->second->kind != kind) return false;
        byPointer_.erase(it->second->data.get());
        giveRange(it->second->base, it->second->reserve);
        blocks_.erase(it);
        return true;
    }

    // Resizes a global block; returns its (possibly new) base, 0 on failure.
    VADDR resize(VADDR base, std::size_t size, std::uint64_t newReserve) {
        std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[size ? size : 1]);
        if (!data) return 0;
        std::unique_lock lock(mutex_);
        auto it = blocks_.find(base);
        if (it == blocks_.end() || it->second->kind != BlockKind::Global) return 0;
        Block& block = *it->second;
        std::size_t kept = std::min(block.size, size);
        std::memcpy(data.get(), block.data.get(), kept);
        if (size > kept) std::memset(data.get() + kept, 0, size - kept);  // deterministic, zero-init or not
        if (roundUp(size, kAlignment) + kGuard > block.reserve) {
            std::uint64_t moved = takeRange(newReserve);
            if (!moved) return 0;
            auto node = blocks_.extract(it);
            giveRange(block.base, block.reserve);
            block.base = static_cast<VADDR>(moved);
            block.reserve = newReserve;
            node.key() = block.base;
            blocks_.insert(std::move(node));
        }
        byPointer_.erase(block.data.get());
        block.data = std::move(data);
        block.size = size;
        byPointer_[block.data.get()] = &block;
        return block.base;
    }

    template <typename F>
    auto withBlock(VADDR base, F&& f) -> decltype(f(static_cast<Block*>(nullptr))) {
        std::unique_lock lock(mutex_);
        auto it = blocks_.find(base);
        return f(it == blocks_.end() || it->second->kind != BlockKind::Global ? nullptr : it->second.get());
    }

    std::span<BYTE> resolve(VADDR address) const {
        std::shared_lock lock(mutex_);
        auto it = blocks_.upper_bound(address);
        if (it == blocks_.begin()) return {};
        --it;
        const Block& block = *it->second;
        std::size_t offset = address - block.base;
        if (offset >= block.size) return {};
        return {block.data.get() + offset, block.size - offset};
    }

    VADDR addressOf(const void* pointer, bool baseOnly) const {
        auto p = static_cast<const BYTE*>(pointer);
        std::shared_lock lock(mutex_);
        auto it = byPointer_.upper_bound(p);
        if (it == byPointer_.begin()) return 0;
        --it;
        const Block& block = *it->second;
        std::size_t offset = static_cast<std::size_t>(p - block.data.get());
        if (offset > block.size) return 0;
        return baseOnly ? block.base : static_cast<VADDR>(block.base + offset);
    }

    std::size_t count() const {
        std::shared_lock lock(mutex_);
        return blocks_.size();
    }

private:
    // Next-fit: the first free range at or after the rover that holds `size`
    // bytes, wrapping to the start of the space once.
    // The second pass takes in the range that holds the rover too: once every
    // block is freed it is the only range, and its part below the rover counts.
    std::uint64_t takeRange(std::uint64_t size) {
        if (free_.empty()) return 0;
        auto first = free_.upper_bound(rover_);
        if (first != free_.begin()) --first;
        for (int pass = 0; pass < 2; ++pass) {
            auto begin = pass == 0 ? first : free_.begin();
            auto end = pass == 0 ? free_.end() : std::next(first);
            for (auto it = begin; it != end; ++it) {
                std::uint64_t from = pass == 0 ? std::max(it->first, rover_) : it->first;
                if (from + size <= it->first + it->second) return carve(it, from, size);
            }
        }
        return 0;
    }

    std::uint64_t carve(std::map<std::uint64_t, std::uint64_t>::iterator range, std::uint64_t start,
                        std::uint64_t size) {
        std::uint64_t rangeStart = range->first, rangeEnd = range->first + range->second;
        free_.erase(range);
        if (start > rangeStart) free_[rangeStart] = start - rangeStart;
        if (start + size < rangeEnd) free_[start + size] = rangeEnd - (start + size);
        rover_ = start + size;
        return start;
    }

    void giveRange(std::uint64_t start, std::uint64_t size) {
        auto next = free_.lower_bound(start);
        if (next != free_.end() && start + size == next->first) {
            size += next->second;
            next = free_.erase(next);
        }
        if (next != free_.begin()) {
            auto prev = std::prev(next);
            if (prev->first + prev->second == start) {
                prev->second += size;
                return;
            }
        }
        free_[start] = size;
    }

    mutable std::shared_mutex mutex_;
    std::map<VADDR, std::unique_ptr<Block>> blocks_;
    std::map<const BYTE*, Block*> byPointer_;
    std::map<std::uint64_t, std::uint64_t> free_;
    std::uint64_t rover_ = kSpaceStart;
};

AddressTable& table() {
    static AddressTable* instance = new AddressTable;  // lives until the process ends
    return *instance;
}

// Global blocks reserve room to grow, so a handle usually survives GlobalReAlloc.
std::uint64_t globalReserve(std::size_t size) {
    return roundUp(std::max<std::uint64_t>(size * 2, 256), kPage) + kGuard;
}

std::uint64_t heapReserve(std::size_t size) { return roundUp(size ? size : 1, kAlignment) + kGuard; }

bool tooLarge(std::size_t size) { return size > 0x7FFFFFFF; }

}  // namespace

extern "C" HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (tooLarge(bytes)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    Block* block = table().allocate(bytes, globalReserve(bytes), BlockKind::Global, flags, flags & GMEM_ZEROINIT);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return block->base;
}

extern "C" HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    if (flags & GMEM_MODIFY) {
        return table().withBlock(handle, [&](Block* b) -> HGLOBAL {
            if (!b) return 0;
            b->flags = (b->flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
            return handle;
        });
    }
    if (tooLarge(bytes)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    HGLOBAL result = table().resize(handle, bytes, globalReserve(bytes));
    if (!result) SetLastError(table().withBlock(handle, [](Block* b) { return b != nullptr; })
                                  ? ERROR_NOT_ENOUGH_MEMORY
                                  : ERROR_INVALID_HANDLE);
    return result;
}

extern "C" void* GlobalLock(HGLOBAL handle) {
    return table().withBlock(handle, [](Block* b) -> void* {
        if (!b) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if ((b->flags & GMEM_MOVEABLE) && b->locks < GMEM_LOCKCOUNT) ++b->locks;
        return b->data.get();
    });
}

extern "C" BOOL GlobalUnlock(HGLOBAL handle) {
    return table().withBlock(handle, [](Block* b) -> BOOL {
        if (!b) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (b->locks > 0) --b->locks;
        if (b->locks == 0) SetLastError(ERROR_SUCCESS);
        return b->locks > 0 ? TRUE : FALSE;
    });
}

extern "C" SIZE_T GlobalSize(HGLOBAL handle) {
    return table().withBlock(handle, [](Block* b) -> SIZE_T { return b ? b->size : 0; });
}

extern "C" HGLOBAL GlobalFree(HGLOBAL handle) {
    if (handle == 0) return 0;
    if (table().release(handle, BlockKind::Global)) return 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}

extern "C" UINT GlobalFlags(HGLOBAL handle) {
    return table().withBlock(handle, [](Block* b) -> UINT {
        return b ? (b->locks & GMEM_LOCKCOUNT) : GMEM_INVALID_HANDLE;
    });
}

extern "C" HGLOBAL GlobalHandle(const void* pointer) {
    VADDR base = table().addressOf(pointer, true);
    if (!base || table().resolve(base).data() != pointer) return 0;
    return table().withBlock(base, [&](Block* b) -> HGLOBAL { return b ? base : 0; });
}

extern "C" VADDR AppFmallocExport(DWORD size) { return win32::heapAlloc(size); }

namespace win32 {

std::span<BYTE> resolve(VADDR address) { return table().resolve(address); }

std::span<BYTE> resolve(VADDR address, std::size_t bytes) {
    auto span = table().resolve(address);
    if (span.size() < bytes || (bytes == 0 && span.empty())) return {};
    return span;
}

VADDR addressOf(const void* pointer) { return pointer ? table().addressOf(pointer, false) : 0; }

VADDR heapAlloc(std::size_t bytes) {
    if (tooLarge(bytes)) return 0;
    Block* block = table().allocate(bytes, heapReserve(bytes), BlockKind::Heap, 0, false);
    return block ? block->base : 0;
}

VADDR heapCalloc(std::size_t bytes) {
    if (tooLarge(bytes)) return 0;
    Block* block = table().allocate(bytes, heapReserve(bytes), BlockKind::Heap, 0, true);
    return block ? block->base : 0;
}

bool heapFree(VADDR base) { return base == 0 || table().release(base, BlockKind::Heap); }

std::size_t liveBlockCount() { return table().count(); }

}  // namespace win32
