#include "win32/memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <vector>

#include "win32/error.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PAV_POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define PAV_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define PAV_POISON(addr, size) ((void)(addr), (void)(size))
#define PAV_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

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

struct Block;
// Blocks by the real address of their bytes.
using PointerIndex = std::map<const BYTE*, Block*>;

struct Block {
    VADDR base = 0;
    std::size_t size = 0;       // bytes asked for
    std::size_t capacity = 0;   // bytes of `data`; the part past `size` is poisoned for the sanitizers
    std::uint64_t reserve = 0;  // address range owned, guard included
    std::uint64_t serial = 0;   // never the same for two blocks of the process
    std::unique_ptr<BYTE[]> data;
    PointerIndex::iterator byPointer;  // its entry there, so it leaves without a search
    BlockKind kind = BlockKind::Global;
    UINT flags = 0;
    UINT locks = 0;
};

std::uint64_t roundUp(std::uint64_t value, std::uint64_t unit) { return (value + unit - 1) / unit * unit; }

// The bytes a resized global block keeps room for. Growing a block a little at
// a time (a table gaining one entry per call) then copies its contents only
// when the room doubles, instead of on every call; the size asked for stays
// exact, so GlobalSize and every bounds check are unchanged.
std::size_t grownCapacity(std::size_t current, std::size_t size) {
    if (size <= current) return current;
    return std::max(size, current > std::size_t{0x3FFFFFFF} ? size : current * 2);
}

// A thread's last few resolved blocks. An entry is trusted only while the
// table's change count is the one recorded with it; every free and every
// resize moves that count on before the old bytes are released, so a cached
// block is never one that has gone. Lookups of the same few blocks (a record
// and its fields, read field by field) then skip the shared lock and the tree.
struct ResolveCache {
    struct Entry {
        VADDR base = 0;
        std::size_t size = 0;
        BYTE* data = nullptr;
    };
    static constexpr std::size_t kEntries = 4;
    std::uint64_t changes = ~std::uint64_t{0};
    std::array<Entry, kEntries> entries{};
    std::size_t next = 0;

    std::span<BYTE> find(VADDR address) const {
        for (const Entry& e : entries) {
            const std::size_t offset = static_cast<std::size_t>(address - e.base);
            if (address >= e.base && offset < e.size) return {e.data + offset, e.size - offset};
        }
        return {};
    }
    void remember(std::uint64_t atChanges, const Entry& entry) {
        if (atChanges != changes) {
            entries = {};
            changes = atChanges;
            next = 0;
        }
        entries[next] = entry;
        next = (next + 1) % kEntries;
    }
};

thread_local ResolveCache tlsResolveCache;

// Live blocks by their base address. Most lookups name a block's base (a
// handle, the address of a text or a list), and one probe of this open
// table answers them where a walk down the ordered tree of every block would
// touch a cold node at each level. Linear probing; a removal shifts the run
// behind it back, so no marks of removed entries pile up.
class BaseIndex {
public:
    Block* find(VADDR base) const {
        if (slots_.empty() || base == 0) return nullptr;
        for (std::size_t i = home(base);; i = (i + 1) & mask()) {
            if (slots_[i].base == base) return slots_[i].block;
            if (slots_[i].base == 0) return nullptr;
        }
    }

    void insert(VADDR base, Block* block) {
        if ((used_ + 1) * 2 > slots_.size()) regrow(std::max<std::size_t>(slots_.size() * 2, 1024));
        place(base, block);
        ++used_;
    }

    void erase(VADDR base) {
        if (slots_.empty()) return;
        std::size_t hole = home(base);
        while (slots_[hole].base != base) {
            if (slots_[hole].base == 0) return;
            hole = (hole + 1) & mask();
        }
        for (std::size_t next = (hole + 1) & mask(); slots_[next].base != 0; next = (next + 1) & mask()) {
            // An entry may fill the hole only if its home does not lie
            // (cyclically) after the hole and up to where it sits.
            const std::size_t wanted = home(slots_[next].base);
            const bool homeBetween = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
            if (homeBetween) continue;
            slots_[hole] = slots_[next];
            hole = next;
        }
        slots_[hole] = Slot{};
        --used_;
    }

private:
    struct Slot {
        VADDR base = 0;  // 0 marks an empty slot: no block starts at 0
        Block* block = nullptr;
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(VADDR base) const {
        return static_cast<std::size_t>((std::uint64_t{base} * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }
    void place(VADDR base, Block* block) {
        std::size_t i = home(base);
        while (slots_[i].base != 0) i = (i + 1) & mask();
        slots_[i] = Slot{base, block};
    }
    void regrow(std::size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.base != 0) place(slot.base, slot.block);
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t used_ = 0;
};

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
        // The block lives in its tree node, which keeps its place through a
        // move of the block, so pointers to it stay good while it lives.
        Block* raw = &blocks_.try_emplace(static_cast<VADDR>(base)).first->second;
        raw->base = static_cast<VADDR>(base);
        raw->size = size;
        raw->capacity = size ? size : 1;
        raw->serial = ++serials_;
        raw->reserve = reserve;
        raw->data = std::move(data);
        raw->kind = kind;
        raw->flags = flags;
        raw->byPointer = byPointer_.emplace(raw->data.get(), raw).first;
        byBase_.insert(raw->base, raw);
        return raw;
    }

    bool release(VADDR base, BlockKind kind) {
        std::unique_lock lock(mutex_);
        auto it = blocks_.find(base);
        if (it == blocks_.end() || it->second.kind != kind) return false;
        noteChange();
        PAV_UNPOISON(it->second.data.get(), it->second.capacity);
        byPointer_.erase(it->second.byPointer);
        byBase_.erase(base);
        giveRange(it->second.base, it->second.reserve);
        blocks_.erase(it);
        return true;
    }

    // Resizes a global block; returns its (possibly new) base, 0 on failure.
    // The bytes stay where they are while they fit the block's room.
    VADDR resize(VADDR base, std::size_t size, std::uint64_t newReserve) {
        std::unique_lock lock(mutex_);
        auto it = blocks_.find(base);
        if (it == blocks_.end() || it->second.kind != BlockKind::Global) return 0;
        Block& block = it->second;
        std::unique_ptr<BYTE[]> moved;
        const std::size_t capacity = roomAfterResize(block, size);
        if (capacity != block.capacity) {
            moved.reset(new (std::nothrow) BYTE[capacity]);
            if (!moved) return 0;
        }
        if (roundUp(size, kAlignment) + kGuard > block.reserve) {
            std::uint64_t range = takeRange(newReserve);
            if (!range) return 0;
            auto node = blocks_.extract(it);
            byBase_.erase(block.base);
            giveRange(block.base, block.reserve);
            block.base = static_cast<VADDR>(range);
            block.reserve = newReserve;
            node.key() = block.base;
            blocks_.insert(std::move(node));
            byBase_.insert(block.base, &block);
        }
        noteChange();
        if (moved) {
            byPointer_.erase(block.byPointer);
            moveBytes(block, std::move(moved), capacity, size);
            block.byPointer = byPointer_.emplace(block.data.get(), &block).first;
        } else {
            setSizeInPlace(block, size);
        }
        return block.base;
    }

    template <typename F>
    auto withBlock(VADDR base, F&& f) -> decltype(f(static_cast<Block*>(nullptr))) {
        std::unique_lock lock(mutex_);
        Block* block = byBase_.find(base);
        return f(block == nullptr || block->kind != BlockKind::Global ? nullptr : block);
    }

    std::span<BYTE> resolve(VADDR address) const {
        ResolveCache& cache = tlsResolveCache;
        if (cache.changes == changes_.load(std::memory_order_acquire)) {
            if (auto hit = cache.find(address); !hit.empty()) return hit;
        }
        std::shared_lock lock(mutex_);
        const Block* found = byBase_.find(address);
        if (found == nullptr) {
            auto it = blocks_.upper_bound(address);
            if (it == blocks_.begin()) return {};
            found = &std::prev(it)->second;
        }
        const Block& block = *found;
        std::size_t offset = address - block.base;
        if (offset >= block.size) return {};
        // Read under the lock: no free or resize can slip in between.
        cache.remember(changes_.load(std::memory_order_relaxed), {block.base, block.size, block.data.get()});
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

    std::uint64_t serialOf(VADDR base) const {
        std::shared_lock lock(mutex_);
        const Block* block = byBase_.find(base);
        return block == nullptr ? 0 : block->serial;
    }

private:
    // Cached resolutions are trusted only while this count stays; it moves on
    // before any block's bytes are released or its size changes.
    void noteChange() { changes_.fetch_add(1, std::memory_order_acq_rel); }

    // The room a global block keeps after a resize: the same while the new
    // size fits and is not far smaller, otherwise freshly sized.
    static std::size_t roomAfterResize(const Block& block, std::size_t size) {
        const std::size_t wanted = size ? size : 1;
        if (wanted <= block.capacity && wanted >= block.capacity / 4) return block.capacity;
        return wanted < block.capacity ? wanted : grownCapacity(block.capacity, wanted);
    }

    // Growth is zero-filled, so the contents stay deterministic with or
    // without GMEM_ZEROINIT.
    static void moveBytes(Block& block, std::unique_ptr<BYTE[]> moved, std::size_t capacity, std::size_t size) {
        const std::size_t kept = std::min(block.size, size);
        std::memcpy(moved.get(), block.data.get(), kept);
        if (size > kept) std::memset(moved.get() + kept, 0, size - kept);
        PAV_UNPOISON(block.data.get(), block.capacity);
        block.data = std::move(moved);
        block.capacity = capacity;
        block.size = size;
        poisonRoom(block);
    }

    // The room past the size (at least one byte stays open, as a block of
    // size 0 has one) is out of bounds for the sanitizers.
    static void poisonRoom(const Block& block) {
        const std::size_t open = std::max<std::size_t>(block.size, 1);
        PAV_POISON(block.data.get() + open, block.capacity - open);
    }

    static void setSizeInPlace(Block& block, std::size_t size) {
        PAV_UNPOISON(block.data.get(), block.capacity);
        if (size > block.size) std::memset(block.data.get() + block.size, 0, size - block.size);
        block.size = size;
        poisonRoom(block);
    }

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
        const std::uint64_t rangeStart = range->first, rangeEnd = range->first + range->second;
        const std::uint64_t after = start + size;
        // The range's own entry is kept for what is left of it, so carving the
        // front of a range (the usual case) allocates nothing.
        const auto next = std::next(range);
        if (start > rangeStart) {
            range->second = start - rangeStart;
            if (after < rangeEnd) free_.emplace_hint(next, after, rangeEnd - after);
        } else {
            auto node = free_.extract(range);
            if (after < rangeEnd) {
                node.key() = after;
                node.mapped() = rangeEnd - after;
                free_.insert(next, std::move(node));
            }
        }
        rover_ = after;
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
    std::atomic<std::uint64_t> changes_{0};
    std::uint64_t serials_ = 0;
    std::map<VADDR, Block> blocks_;
    PointerIndex byPointer_;
    BaseIndex byBase_;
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

HGLOBAL globalCopy(std::span<const BYTE> bytes) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!block) return 0;
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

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

std::uint64_t blockSerial(VADDR base) { return base ? table().serialOf(base) : 0; }

}  // namespace win32
