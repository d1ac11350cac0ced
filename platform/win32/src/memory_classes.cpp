#include "memory_classes.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace win32::memory {

namespace {

// At most this many freed slots wait for reuse in a class's stack; more go
// back to their slabs, so a class does not keep slabs it no longer needs.
constexpr std::size_t kStackDepth = 32;

static_assert(classSize(classOf(kLargestSlot)) == kLargestSlot);
static_assert(classSize(classOf(129)) == 160 && classSize(classOf(257)) == 320 && classSize(classOf(4112)) == 5120);

// The pools: one per class and kind of chunk, and one per kind for runs.
constexpr std::size_t kPoolsPerHolds = kClassCount + 1;
constexpr std::uint16_t poolIndex(Holds holds, std::size_t sizeClass) {
    return static_cast<std::uint16_t>((holds == Holds::Records ? kPoolsPerHolds : 0) + sizeClass);
}
constexpr bool isRunPool(std::uint16_t pool) { return pool % kPoolsPerHolds == kClassCount; }
constexpr Holds holdsOf(std::uint16_t pool) { return pool >= kPoolsPerHolds ? Holds::Records : Holds::Headers; }

// What a slab knows of its slots beyond the chunk table.
struct Slab {
    std::uint32_t used = 0;   // slots not back in the slab (live, waiting in a ring or stack)
    std::uint32_t fresh = 0;  // slots below this were handed out at least once
    std::int32_t partialAt = -1;  // position in its pool's list of slabs with free slots
    std::vector<std::uint16_t> free;
};

struct Pool {
    SpinLock lock;
    std::uint16_t index = 0;
    std::array<std::uint32_t, kReuseDelay> ring{};
    std::size_t ringSize = 0, ringNext = 0;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> partial;  // chunks with slots free
    std::uint64_t taken = 0;
    std::uint64_t given = 0;
    // Runs are taken without the pool's lock: a block moving to a larger run
    // holds it already.
    std::atomic<std::uint64_t> runsTaken{0};
};

struct Pools {
    std::array<Pool, 2 * kPoolsPerHolds> pools;
    std::vector<Slab> slabs = std::vector<Slab>(kChunkCount);
    Pools() {
        for (std::size_t i = 0; i < pools.size(); ++i) {
            pools[i].index = static_cast<std::uint16_t>(i);
            pools[i].stack.reserve(kStackDepth);
        }
    }
};

Pools& pools() {
    static Pools* instance = new Pools;  // lives until the process ends
    return *instance;
}

std::uint64_t serialOf(Pool& pool) { return (++pool.taken << 8) | pool.index; }

void listPartial(Pool& pool, std::uint32_t chunk, Slab& slab) {
    if (slab.partialAt >= 0) return;
    slab.partialAt = static_cast<std::int32_t>(pool.partial.size());
    pool.partial.push_back(chunk);
}

void unlistPartial(Pool& pool, Slab& slab) {
    if (slab.partialAt < 0) return;
    const std::uint32_t last = pool.partial.back();
    pool.partial[static_cast<std::size_t>(slab.partialAt)] = last;
    pools().slabs[last].partialAt = slab.partialAt;
    pool.partial.pop_back();
    slab.partialAt = -1;
}

bool addSlab(Pool& pool, std::size_t sizeClass) {
    const Holds holds = holdsOf(pool.index);
    const std::uint32_t chunk = takeChunks(1, holds == Holds::Headers);
    if (!chunk) return false;
    if (!describeChunks(chunk, 1, holds, pool.index, classSize(sizeClass))) {
        giveChunks(chunk, 1);
        return false;
    }
    Slab& slab = pools().slabs[chunk];
    slab.used = slab.fresh = 0;
    slab.free.clear();
    listPartial(pool, chunk, slab);
    return true;
}

std::uint32_t takeFromSlab(Pool& pool, std::size_t sizeClass) {
    if (pool.partial.empty() && !addSlab(pool, sizeClass)) return 0;
    const std::uint32_t chunk = pool.partial.back();
    Slab& slab = pools().slabs[chunk];
    const std::uint32_t slotBytes = classSize(sizeClass);
    const std::uint32_t slots = kChunkBytes / slotBytes;
    std::uint32_t index;
    if (!slab.free.empty()) {
        index = slab.free.back();
        slab.free.pop_back();
    } else {
        index = slab.fresh++;
    }
    ++slab.used;
    if (slab.free.empty() && slab.fresh == slots) unlistPartial(pool, slab);
    return (chunk << kChunkBits) + index * slotBytes;
}

void backToSlab(Pool& pool, std::uint32_t slotStart) {
    const std::uint32_t chunk = slotStart >> kChunkBits;
    Slab& slab = pools().slabs[chunk];
    slab.free.push_back(static_cast<std::uint16_t>((slotStart & (kChunkBytes - 1)) / gChunks[chunk].slotBytes));
    --slab.used;
    listPartial(pool, chunk, slab);
    if (slab.used == 0) {
        unlistPartial(pool, slab);
        slab.free.clear();
        giveChunks(chunk, 1);
    }
}

Taken takeRun(Pool& pool, std::uint32_t bytes) {
    const std::uint32_t count = static_cast<std::uint32_t>((std::uint64_t{bytes} + kChunkBytes - 1) >> kChunkBits);
    const Holds holds = holdsOf(pool.index);
    const std::uint32_t first = takeChunks(count, holds == Holds::Headers);
    if (!first) return {};
    if (!describeChunks(first, count, holds, pool.index, count << kChunkBits)) {
        giveChunks(first, count);
        return {};
    }
    const std::uint64_t serial = (pool.runsTaken.fetch_add(1, std::memory_order_relaxed) + 1) << 8 | pool.index;
    return {first << kChunkBits, count << kChunkBits, serial};
}

}  // namespace

Taken takeSlot(std::uint32_t bytes, Holds holds) {
    if (bytes > kLargestSlot) {
        if (bytes > (kEndChunk - kFirstChunk) * kChunkBytes) return {};
        return takeRun(pools().pools[poolIndex(holds, kClassCount)], bytes);
    }
    const std::size_t sizeClass = classOf(bytes);
    Pool& pool = pools().pools[poolIndex(holds, sizeClass)];
    std::lock_guard guard(pool.lock);
    std::uint32_t slot;
    if (!pool.stack.empty()) {
        slot = pool.stack.back();
        pool.stack.pop_back();
    } else {
        slot = takeFromSlab(pool, sizeClass);
        if (!slot) return {};
    }
    return {slot, classSize(sizeClass), serialOf(pool)};
}

SpinLock& lockOf(const Slot& slot) { return pools().pools[slot.chunk->pool.load(std::memory_order_relaxed)].lock; }

void giveSlotLocked(const Slot& slot) {
    Pool& pool = pools().pools[slot.chunk->pool.load(std::memory_order_relaxed)];
    ++pool.given;
    if (isRunPool(pool.index)) {
        giveChunks(slot.start >> kChunkBits, slot.chunk->slotBytes.load(std::memory_order_relaxed) >> kChunkBits);
        return;
    }
    std::uint32_t leaving = slot.start;
    if (pool.ringSize < kReuseDelay) {
        pool.ring[(pool.ringNext + pool.ringSize++) % kReuseDelay] = leaving;
        return;
    }
    std::swap(leaving, pool.ring[pool.ringNext]);
    pool.ringNext = (pool.ringNext + 1) % kReuseDelay;
    if (pool.stack.size() < kStackDepth)
        pool.stack.push_back(leaving);
    else
        backToSlab(pool, leaving);
}

std::size_t slotsInUse(Holds holds) {
    std::size_t inUse = 0;
    for (Pool& pool : pools().pools) {
        if (holdsOf(pool.index) != holds) continue;
        std::lock_guard guard(pool.lock);
        inUse += static_cast<std::size_t>(pool.taken + pool.runsTaken.load() - pool.given);
    }
    return inUse;
}

}  // namespace win32::memory
