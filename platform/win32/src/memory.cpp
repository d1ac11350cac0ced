#include "win32/memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <deque>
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
constexpr unsigned kPageBits = 12;
constexpr std::uint64_t kPage = std::uint64_t{1} << kPageBits;

// Ranges up to this size come in size classes, many to a slab; larger ones
// are a slab of their own, cut from the free parts of the space.
constexpr std::uint64_t kLargestClass = 64 * 1024;
constexpr std::uint64_t kSlabBytes = 64 * 1024;
constexpr std::size_t kSlotsPerSlab = 4;  // at least, for the larger classes
// A class keeps more free ranges than this before it reuses one, so a freed
// address waits behind the others and a stale address mostly names no block.
constexpr std::size_t kReuseDelay = 8;

std::uint64_t roundUp(std::uint64_t value, std::uint64_t unit) { return (value + unit - 1) / unit * unit; }

// Sixteen-byte steps up to 128 bytes, then four steps to each power of two, so
// a range wastes at most a quarter of its size.
constexpr std::size_t kSmallSteps = 8;
constexpr std::size_t classOf(std::uint64_t size) {
    if (size <= 128) return static_cast<std::size_t>((std::max<std::uint64_t>(size, 1) + 15) / 16 - 1);
    const unsigned top = 63 - static_cast<unsigned>(std::countl_zero(size - 1));  // 2^top < size <= 2^(top+1)
    const std::uint64_t quarter = std::uint64_t{1} << (top - 2);
    const std::uint64_t step = (size - 1 - (std::uint64_t{1} << top)) / quarter;  // 0..3
    return kSmallSteps + (top - 7) * 4 + static_cast<std::size_t>(step);
}
constexpr std::uint64_t classSize(std::size_t sizeClass) {
    if (sizeClass < kSmallSteps) return (sizeClass + 1) * 16;
    const std::size_t k = sizeClass - kSmallSteps;
    const unsigned top = static_cast<unsigned>(k / 4) + 7;
    return (std::uint64_t{1} << top) + (std::uint64_t{1} << (top - 2)) * (k % 4 + 1);
}
constexpr std::size_t kClassCount = classOf(kLargestClass) + 1;
static_assert(classSize(classOf(kLargestClass)) == kLargestClass);
static_assert(classSize(classOf(129)) == 160 && classSize(classOf(257)) == 320 && classSize(classOf(4112)) == 5120);

enum class BlockKind { Global, Heap };

// A block's header and its bytes are one allocation; the bytes follow the
// header. The part of them past `size` is poisoned for the sanitizers.
struct alignas(16) Block {
    VADDR base = 0;
    std::size_t size = 0;       // bytes asked for
    std::size_t capacity = 0;   // bytes that follow the header
    std::uint64_t serial = 0;   // never the same for two blocks of the process
    BlockKind kind = BlockKind::Global;
    UINT flags = 0;
    UINT locks = 0;
    Block* pagePrev = nullptr;  // the other blocks listed under the same real page
    Block* pageNext = nullptr;

    BYTE* data() { return reinterpret_cast<BYTE*>(this + 1); }
    const BYTE* data() const { return reinterpret_cast<const BYTE*>(this + 1); }

    static Block* make(std::size_t capacity) {
        void* memory = ::operator new(sizeof(Block) + capacity, std::nothrow);
        if (!memory) return nullptr;
        Block* block = new (memory) Block;
        block->capacity = capacity;
        return block;
    }
    static void destroy(Block* block) {
        PAV_UNPOISON(block->data(), block->capacity);
        block->~Block();
        ::operator delete(static_cast<void*>(block));
    }
};
static_assert(sizeof(Block) % 16 == 0, "a block's bytes start 16-byte aligned");

// A run of address space cut into equal ranges, one block to a range.
struct Slab {
    std::uint64_t start = 0;
    std::uint64_t span = 0;
    std::uint64_t rangeSize = 0;
    std::size_t sizeClass = 0;  // kClassCount for a slab of one large range
    std::vector<Block*> blocks;
};

// The slab of every page of the 32-bit space: two levels of 1024 entries, the
// lower ones made when a slab first covers them. Lookups cost two reads
// whatever the number of blocks.
class PageTable {
public:
    Slab* find(std::uint64_t address) const {
        const auto& leaf = top_[(address >> (kPageBits + 10)) & 1023];
        return leaf ? (*leaf)[(address >> kPageBits) & 1023] : nullptr;
    }
    bool set(std::uint64_t start, std::uint64_t span, Slab* slab) {
        for (std::uint64_t page = start; page < start + span; page += kPage) {
            auto& leaf = top_[(page >> (kPageBits + 10)) & 1023];
            if (!leaf) {
                leaf.reset(new (std::nothrow) std::array<Slab*, 1024>{});
                if (!leaf) return false;
            }
            (*leaf)[(page >> kPageBits) & 1023] = slab;
        }
        return true;
    }

private:
    std::array<std::unique_ptr<std::array<Slab*, 1024>>, 1024> top_{};
};

// Live blocks by the real address of their bytes, so that a real pointer
// finds its block. A block smaller than a page is listed under the page its
// bytes start in (a pointer into it, or one past its end, lies in that page or
// the next), in a list threaded through the blocks themselves: listing and
// unlisting it is one probe of an open table of pages. The few blocks of a
// page or more are kept in order of their bytes instead.
class PointerIndex {
public:
    bool insert(Block* block) {
        if (isLarge(block)) {
            try {
                large_.emplace(block->data(), block);
                return true;
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        if ((used_ + 1) * 2 > slots_.size() && !regrow(std::max<std::size_t>(slots_.size() * 2, 1024))) return false;
        const std::uintptr_t page = pageOf(block->data());
        Slot& slot = slots_[findSlot(page)];
        if (slot.page == 0) {
            slot.page = page;
            ++used_;
        }
        block->pageNext = slot.head;
        block->pagePrev = nullptr;
        if (slot.head) slot.head->pagePrev = block;
        slot.head = block;
        return true;
    }

    void erase(Block* block) {
        if (isLarge(block)) {
            large_.erase(block->data());
            return;
        }
        if (slots_.empty()) return;
        const std::size_t at = findSlot(pageOf(block->data()));
        Slot& slot = slots_[at];
        if (slot.page == 0) return;
        if (block->pagePrev) {
            block->pagePrev->pageNext = block->pageNext;
        } else if (slot.head == block) {
            slot.head = block->pageNext;
        } else {
            return;  // never listed
        }
        if (block->pageNext) block->pageNext->pagePrev = block->pagePrev;
        block->pagePrev = block->pageNext = nullptr;
        if (slot.head == nullptr) removeSlot(at);
    }

    const Block* find(const BYTE* pointer) const {
        const std::uintptr_t page = pageOf(pointer);
        for (std::uintptr_t start : {page, page - 1}) {
            if (slots_.empty()) break;
            const Slot& slot = slots_[findSlot(start)];
            for (const Block* b = slot.head; b != nullptr; b = b->pageNext)
                if (holds(b, pointer)) return b;
        }
        auto it = large_.upper_bound(pointer);
        if (it == large_.begin()) return nullptr;
        const Block* b = std::prev(it)->second;
        return holds(b, pointer) ? b : nullptr;
    }

private:
    struct Slot {
        std::uintptr_t page = 0;  // 0 marks an empty slot: no block's bytes lie in the first page
        Block* head = nullptr;
    };

    static std::uintptr_t pageOf(const BYTE* pointer) { return reinterpret_cast<std::uintptr_t>(pointer) >> kPageBits; }
    static bool isLarge(const Block* block) { return block->capacity >= kPage; }
    static bool holds(const Block* b, const BYTE* pointer) {
        return pointer >= b->data() && pointer <= b->data() + b->size;
    }

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(std::uintptr_t page) const {
        return static_cast<std::size_t>((std::uint64_t{page} * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }
    // The slot that holds the page, or the empty slot where it would go.
    std::size_t findSlot(std::uintptr_t page) const {
        std::size_t i = home(page);
        while (slots_[i].page != 0 && slots_[i].page != page) i = (i + 1) & mask();
        return i;
    }
    // Linear probing; a removal shifts the run behind it back, so no marks of
    // removed entries pile up.
    void removeSlot(std::size_t hole) {
        for (std::size_t next = (hole + 1) & mask(); slots_[next].page != 0; next = (next + 1) & mask()) {
            // An entry may fill the hole only if its home does not lie
            // (cyclically) after the hole and up to where it sits.
            const std::size_t wanted = home(slots_[next].page);
            const bool homeBetween = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
            if (homeBetween) continue;
            slots_[hole] = slots_[next];
            hole = next;
        }
        slots_[hole] = Slot{};
        --used_;
    }
    bool regrow(std::size_t size) {
        std::vector<Slot> old;
        try {
            old.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.page != 0) slots_[findSlot(slot.page)] = slot;
        return true;
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t used_ = 0;
    std::map<const BYTE*, Block*> large_;
};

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
// and its fields, read field by field) then skip the shared lock.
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

// The table of live blocks and of the free parts of the address space.
// Ranges up to kLargestClass come from per-class queues of free ranges, cut
// from slabs; a freed range joins the back of its queue, so it is reused as
// late as possible. Larger ranges are cut next-fit from the free space from a
// roving cursor and go back to it when freed. Finding, making and freeing a
// block of a class then costs the same whatever the number of live blocks.
class AddressTable {
public:
    AddressTable() : queues_(kClassCount) { free_[kSpaceStart] = kSpaceEnd - kSpaceStart; }

    VADDR allocate(std::size_t size, std::uint64_t reserve, BlockKind kind, UINT flags, bool zero) {
        Block* block = Block::make(size ? size : 1);
        if (!block) return 0;
        if (zero) std::memset(block->data(), 0, size ? size : 1);
        block->size = size;
        block->kind = kind;
        block->flags = flags;
        std::unique_lock lock(mutex_);
        if (!byPointer_.insert(block)) {
            Block::destroy(block);
            return 0;
        }
        if (!place(block, reserve)) {
            byPointer_.erase(block);
            Block::destroy(block);
            return 0;
        }
        block->serial = ++serials_;
        return block->base;
    }

    bool release(VADDR base, BlockKind kind) {
        std::unique_lock lock(mutex_);
        Block* block = blockAt(base);
        if (block == nullptr || block->kind != kind) return false;
        noteChange();
        byPointer_.erase(block);
        giveRange(block->base);
        ++released_;
        Block::destroy(block);
        return true;
    }

    // Resizes a global block; returns its (possibly new) base, 0 on failure.
    // The bytes stay where they are while they fit the block's room, and the
    // address while the block fits its range.
    VADDR resize(VADDR base, std::size_t size, std::uint64_t newReserve) {
        std::unique_lock lock(mutex_);
        Block* block = blockAt(base);
        if (block == nullptr || block->kind != BlockKind::Global) return 0;
        const std::size_t capacity = roomAfterResize(*block, size);
        Block* moved = nullptr;
        if (capacity != block->capacity) {
            moved = Block::make(capacity);
            if (!moved) return 0;
        }
        const bool newRange = roundUp(size, kAlignment) + kGuard > rangeOf(block->base)->rangeSize;
        if (newRange) {
            const std::uint64_t range = takeRange(newReserve);
            if (!range) {
                if (moved) Block::destroy(moved);
                return 0;
            }
            giveRange(block->base);
            block->base = static_cast<VADDR>(range);
            slotOf(block->base) = block;
        }
        noteChange();
        if (moved) {
            byPointer_.erase(block);
            block = moveBytes(block, moved, size);
            slotOf(block->base) = block;
            // Out of memory here only hides the block from addressOf; its
            // bytes and address stay good.
            (void)byPointer_.insert(block);
        } else {
            setSizeInPlace(*block, size);
        }
        return block->base;
    }

    template <typename F>
    auto withBlock(VADDR base, F&& f) -> decltype(f(static_cast<Block*>(nullptr))) {
        std::unique_lock lock(mutex_);
        Block* block = blockAt(base);
        return f(block == nullptr || block->kind != BlockKind::Global ? nullptr : block);
    }

    std::span<BYTE> resolve(VADDR address) const {
        ResolveCache& cache = tlsResolveCache;
        if (cache.changes == changes_.load(std::memory_order_acquire)) {
            if (auto hit = cache.find(address); !hit.empty()) return hit;
        }
        std::shared_lock lock(mutex_);
        Block* block = blockHolding(address);
        if (block == nullptr) return {};
        const std::size_t offset = address - block->base;
        if (offset >= block->size) return {};
        // Read under the lock: no free or resize can slip in between.
        cache.remember(changes_.load(std::memory_order_relaxed), {block->base, block->size, block->data()});
        return {block->data() + offset, block->size - offset};
    }

    VADDR addressOf(const void* pointer, bool baseOnly) const {
        auto p = static_cast<const BYTE*>(pointer);
        std::shared_lock lock(mutex_);
        const Block* block = byPointer_.find(p);
        if (block == nullptr) return 0;
        return baseOnly ? block->base : static_cast<VADDR>(block->base + (p - block->data()));
    }

    std::size_t count() const {
        std::shared_lock lock(mutex_);
        return static_cast<std::size_t>(serials_ - released_);
    }

    std::uint64_t serialOf(VADDR base) const {
        std::shared_lock lock(mutex_);
        const Block* block = blockAt(base);
        return block == nullptr ? 0 : block->serial;
    }

private:
    // Cached resolutions are trusted only while this count stays; it moves on
    // before any block's bytes are released or its size changes.
    void noteChange() { changes_.fetch_add(1, std::memory_order_acq_rel); }

    const Slab* rangeOf(std::uint64_t address) const { return pages_.find(address); }

    Block*& slotOf(std::uint64_t base) {
        Slab* slab = pages_.find(base);
        return slab->blocks[(base - slab->start) / slab->rangeSize];
    }

    // The live block whose range holds the address, if any.
    Block* blockHolding(std::uint64_t address) const {
        if (address < kSpaceStart || address >= kSpaceEnd) return nullptr;
        const Slab* slab = pages_.find(address);
        if (slab == nullptr) return nullptr;
        const std::uint64_t slot = (address - slab->start) / slab->rangeSize;
        return slot < slab->blocks.size() ? slab->blocks[slot] : nullptr;
    }

    Block* blockAt(VADDR base) const {
        Block* block = blockHolding(base);
        return block != nullptr && block->base == base ? block : nullptr;
    }

    bool place(Block* block, std::uint64_t reserve) {
        const std::uint64_t range = takeRange(reserve);
        if (!range) return false;
        block->base = static_cast<VADDR>(range);
        slotOf(range) = block;
        return true;
    }

    // A free range of at least `reserve` bytes, guard included; 0 when the
    // space is used up.
    std::uint64_t takeRange(std::uint64_t reserve) {
        if (reserve > kLargestClass) return takeLarge(roundUp(reserve, kPage));
        const std::size_t sizeClass = classOf(reserve);
        auto& queue = queues_[sizeClass];
        if (queue.size() <= kReuseDelay && !addSlab(sizeClass) && queue.empty()) return 0;
        const std::uint64_t range = queue.front();
        queue.pop_front();
        return range;
    }

    bool addSlab(std::size_t sizeClass) {
        const std::uint64_t rangeSize = classSize(sizeClass);
        const std::uint64_t span = roundUp(std::max(kSlabBytes, rangeSize * kSlotsPerSlab), kPage);
        const std::uint64_t start = takeSpace(span);
        if (!start) return false;
        try {
            auto slab = std::make_unique<Slab>();
            slab->start = start;
            slab->span = span;
            slab->rangeSize = rangeSize;
            slab->sizeClass = sizeClass;
            slab->blocks.assign(span / rangeSize, nullptr);
            if (!pages_.set(start, span, slab.get())) throw std::bad_alloc();
            for (std::uint64_t at = start; at + rangeSize <= start + span; at += rangeSize)
                queues_[sizeClass].push_back(at);
            slabs_.push_back(std::move(slab));
            return true;
        } catch (const std::bad_alloc&) {
            pages_.set(start, span, nullptr);
            giveSpace(start, span);
            return false;
        }
    }

    std::uint64_t takeLarge(std::uint64_t span) {
        const std::uint64_t start = takeSpace(span);
        if (!start) return 0;
        auto* slab = new (std::nothrow) Slab;
        if (slab) {
            slab->start = start;
            slab->span = span;
            slab->rangeSize = span;
            slab->sizeClass = kClassCount;
            try {
                slab->blocks.assign(1, nullptr);
                if (pages_.set(start, span, slab)) return start;
            } catch (const std::bad_alloc&) {
            }
            pages_.set(start, span, nullptr);
            delete slab;
        }
        giveSpace(start, span);
        return 0;
    }

    // The range that starts at `base` is free again.
    void giveRange(std::uint64_t base) {
        Slab* slab = pages_.find(base);
        if (slab->sizeClass == kClassCount) {
            pages_.set(slab->start, slab->span, nullptr);
            giveSpace(slab->start, slab->span);
            delete slab;
        } else {
            slab->blocks[(base - slab->start) / slab->rangeSize] = nullptr;
            queues_[slab->sizeClass].push_back(base);
        }
    }

    // The room a global block keeps after a resize: the same while the new
    // size fits and is not far smaller, otherwise freshly sized.
    static std::size_t roomAfterResize(const Block& block, std::size_t size) {
        const std::size_t wanted = size ? size : 1;
        if (wanted <= block.capacity && wanted >= block.capacity / 4) return block.capacity;
        return wanted < block.capacity ? wanted : grownCapacity(block.capacity, wanted);
    }

    // Growth is zero-filled, so the contents stay deterministic with or
    // without GMEM_ZEROINIT.
    static Block* moveBytes(Block* block, Block* moved, std::size_t size) {
        const std::size_t kept = std::min(block->size, size);
        std::memcpy(moved->data(), block->data(), kept);
        if (size > kept) std::memset(moved->data() + kept, 0, size - kept);
        moved->base = block->base;
        moved->size = size;
        moved->serial = block->serial;
        moved->kind = block->kind;
        moved->flags = block->flags;
        moved->locks = block->locks;
        Block::destroy(block);
        poisonRoom(*moved);
        return moved;
    }

    // The room past the size (at least one byte stays open, as a block of
    // size 0 has one) is out of bounds for the sanitizers.
    static void poisonRoom(Block& block) {
        const std::size_t open = std::max<std::size_t>(block.size, 1);
        PAV_POISON(block.data() + open, block.capacity - open);
    }

    static void setSizeInPlace(Block& block, std::size_t size) {
        PAV_UNPOISON(block.data(), block.capacity);
        if (size > block.size) std::memset(block.data() + block.size, 0, size - block.size);
        block.size = size;
        poisonRoom(block);
    }

    // Next-fit: the first free range at or after the rover that holds `size`
    // bytes, wrapping to the start of the space once.
    // The second pass takes in the range that holds the rover too: once every
    // block is freed it is the only range, and its part below the rover counts.
    std::uint64_t takeSpace(std::uint64_t size) {
        if (free_.empty()) return 0;
        auto first = free_.upper_bound(rover_);
        if (first != free_.begin()) --first;
        for (int pass = 0; pass < 2; ++pass) {
            auto begin = pass == 0 ? first : free_.begin();
            auto end = pass == 0 ? free_.end() : std::next(first);
            for (auto it = begin; it != end; ++it) {
                std::uint64_t from = pass == 0 ? std::max(it->first, rover_) : it->first;
                from = roundUp(from, kPage);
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

    void giveSpace(std::uint64_t start, std::uint64_t size) {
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
    std::uint64_t released_ = 0;
    PageTable pages_;
    PointerIndex byPointer_;
    std::vector<std::deque<std::uint64_t>> queues_;
    std::vector<std::unique_ptr<Slab>> slabs_;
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
    const HGLOBAL block = table().allocate(bytes, globalReserve(bytes), BlockKind::Global, flags, flags & GMEM_ZEROINIT);
    if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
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
        return b->data();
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

std::span<BYTE> resolveExactly(VADDR address, std::size_t bytes) {
    const auto span = resolve(address, bytes);
    return span.empty() ? span : span.first(bytes);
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
    return table().allocate(bytes, heapReserve(bytes), BlockKind::Heap, 0, false);
}

VADDR heapCalloc(std::size_t bytes) {
    if (tooLarge(bytes)) return 0;
    return table().allocate(bytes, heapReserve(bytes), BlockKind::Heap, 0, true);
}

bool heapFree(VADDR base) { return base == 0 || table().release(base, BlockKind::Heap); }

std::size_t liveBlockCount() { return table().count(); }

std::uint64_t blockSerial(VADDR base) { return base ? table().serialOf(base) : 0; }

}  // namespace win32
