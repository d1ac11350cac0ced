#include "memory_classes.h"

#include <array>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace win32::memory {

namespace {

// A thread keeps at most this many freed slots of a class for reuse; more go
// back to the class, so a thread does not hold slabs it no longer needs.
constexpr std::uint32_t kStackDepth = 32;
// Slots moved between a thread and its class at a time.
constexpr std::uint32_t kBatch = kStackDepth / 2;

static_assert(classSize(classOf(kLargestSlot)) == kLargestSlot);
static_assert(classSize(classOf(129)) == 160 && classSize(classOf(257)) == 320 && classSize(classOf(4112)) == 5120);

// The pools: one per class and kind of chunk, and one per kind for runs.
constexpr std::size_t kPoolsPerHolds = kClassCount + 1;
constexpr std::size_t kPoolCount = 2 * kPoolsPerHolds;
constexpr std::uint16_t poolIndex(Holds holds, std::size_t sizeClass) {
    return static_cast<std::uint16_t>((holds == Holds::Records ? kPoolsPerHolds : 0) + sizeClass);
}
constexpr bool isRunPool(std::uint16_t pool) { return pool % kPoolsPerHolds == kClassCount; }
constexpr Holds holdsOf(std::uint16_t pool) { return pool >= kPoolsPerHolds ? Holds::Records : Holds::Headers; }
constexpr std::size_t classOfPool(std::uint16_t pool) { return pool % kPoolsPerHolds; }
constexpr std::size_t countIndex(Holds holds) { return holds == Holds::Records ? 1 : 0; }

// What a slab knows of its slots beyond the chunk table.
struct Slab {
    std::uint32_t used = 0;   // slots not back in the slab (live or waiting for reuse)
    std::uint32_t fresh = 0;  // slots below this were handed out at least once
    std::int32_t partialAt = -1;  // position in its pool's list of slabs with free slots
    std::vector<std::uint16_t> free;
};

struct Pool {
    SpinLock lock;
    std::uint16_t index = 0;
    // A run pool's freed runs (first chunk, count), waiting with their
    // bytes given back before their addresses are.
    std::array<std::pair<std::uint32_t, std::uint32_t>, kReuseDelay> runs{};
    std::size_t runsWaiting = 0, nextRun = 0;
    std::vector<std::uint32_t> stack;    // slots threads handed back
    std::vector<std::uint32_t> partial;  // chunks with slots free
};

// Serials are handed to threads in blocks, so a thread numbers its slots
// without touching shared memory.
constexpr std::uint64_t kSerialBlock = std::uint64_t{1} << 16;
std::atomic<std::uint64_t> gSerialBlocks{0};

struct ThreadCache;

struct Pools {
    std::array<Pool, kPoolCount> pools;
    std::vector<Slab> slabs = std::vector<Slab>(kChunkCount);
    std::mutex threadsLock;
    std::vector<ThreadCache*> threads;
    std::array<std::int64_t, 2> leftByEndedThreads{};
    Pools() {
        for (std::size_t i = 0; i < pools.size(); ++i) pools[i].index = static_cast<std::uint16_t>(i);
    }
};

Pools* gPools = nullptr;
std::once_flag gPoolsMade;

Pools& pools() { return *gPools; }

// A thread's freed slots of every class: each waits in the ring behind
// kReuseDelay later ones, then in the stack that allocation takes from.
struct ThreadCache {
    struct Class {
        std::array<std::uint32_t, kReuseDelay> ring{};
        std::uint32_t ringSize = 0, ringNext = 0;
        std::uint32_t stackSize = 0;
        std::array<std::uint32_t, kStackDepth> stack{};
    };
    std::array<Class, kPoolCount> classes{};
    std::uint64_t nextSerial = 0, serialsLeft = 0;
    // Slots this thread took less those it gave back, by what they hold;
    // written only by the thread, read by whoever counts.
    std::array<std::atomic<std::int64_t>, 2> inUse{};

    std::uint64_t serial() {
        if (serialsLeft == 0) {
            nextSerial = (gSerialBlocks.fetch_add(1, std::memory_order_relaxed) + 1) * kSerialBlock;
            serialsLeft = kSerialBlock;
        }
        --serialsLeft;
        return nextSerial++;
    }
    void count(Holds holds, std::int64_t change) {
        auto& n = inUse[countIndex(holds)];
        n.store(n.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
    }
};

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

bool addSlab(Pool& pool) {
    const Holds holds = holdsOf(pool.index);
    const std::uint32_t chunk = takeChunks(1, holds == Holds::Headers);
    if (!chunk) return false;
    if (!describeChunks(chunk, 1, holds, pool.index, classSize(classOfPool(pool.index)))) {
        giveChunks(chunk, 1);
        return false;
    }
    Slab& slab = pools().slabs[chunk];
    slab.used = slab.fresh = 0;
    slab.free.clear();
    listPartial(pool, chunk, slab);
    return true;
}

std::uint32_t takeFromSlab(Pool& pool) {
    if (pool.partial.empty() && !addSlab(pool)) return 0;
    const std::uint32_t chunk = pool.partial.back();
    Slab& slab = pools().slabs[chunk];
    const std::uint32_t slotBytes = classSize(classOfPool(pool.index));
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

// Slots a thread hands back: the class keeps a few for other threads, the
// rest go back to their slabs.
void handBack(Pool& pool, const std::uint32_t* slots, std::uint32_t count) {
    std::lock_guard guard(pool.lock);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (pool.stack.size() < kStackDepth)
            pool.stack.push_back(slots[i]);
        else
            backToSlab(pool, slots[i]);
    }
}

// Fills a thread's empty stack from its class; false when no slot is left.
bool refill(Pool& pool, ThreadCache::Class& cached) {
    std::lock_guard guard(pool.lock);
    while (cached.stackSize < kBatch) {
        std::uint32_t slot;
        if (!pool.stack.empty()) {
            slot = pool.stack.back();
            pool.stack.pop_back();
        } else {
            slot = takeFromSlab(pool);
            if (!slot) break;
        }
        cached.stack[cached.stackSize++] = slot;
    }
    return cached.stackSize > 0;
}

void flush(ThreadCache& cache) {
    for (std::uint16_t p = 0; p < kPoolCount; ++p) {
        ThreadCache::Class& cached = cache.classes[p];
        if (cached.stackSize) handBack(pools().pools[p], cached.stack.data(), cached.stackSize);
        for (std::uint32_t i = 0; i < cached.ringSize; ++i)
            handBack(pools().pools[p], &cached.ring[(cached.ringNext + i) % kReuseDelay], 1);
        cached = {};
    }
}

// Read on every allocation and free: in the static block of thread storage,
// found without a call.
__attribute__((tls_model("initial-exec"))) thread_local ThreadCache* tlsCache = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local bool tlsCacheEnded = false;

// Gives a thread's slots back to their classes when the thread ends.
struct ThreadCacheOwner {
    ThreadCache* cache = nullptr;
    ~ThreadCacheOwner() {
        if (!cache) return;
        flush(*cache);
        std::lock_guard guard(pools().threadsLock);
        auto& threads = pools().threads;
        threads.erase(std::find(threads.begin(), threads.end(), cache));
        for (std::size_t i = 0; i < 2; ++i) pools().leftByEndedThreads[i] += cache->inUse[i].load();
        delete cache;
        tlsCache = nullptr;
        tlsCacheEnded = true;
    }
};

thread_local ThreadCacheOwner tlsCacheOwner;

// Blocks made or freed by a thread after its own cache went (destructors of
// the main thread's statics, at exit) share this one.
std::mutex gLateLock;
ThreadCache* gLateCache = nullptr;

ThreadCache* registeredCache() {
    auto* cache = new (std::nothrow) ThreadCache;
    if (!cache) return nullptr;
    std::lock_guard guard(pools().threadsLock);
    try {
        pools().threads.push_back(cache);
    } catch (const std::bad_alloc&) {
        delete cache;
        return nullptr;
    }
    return cache;
}

ThreadCache* makeThreadCache() {
    std::call_once(gPoolsMade, [] { gPools = new Pools; });  // lives until the process ends
    if (tlsCacheEnded) return nullptr;
    ThreadCache* cache = registeredCache();
    tlsCacheOwner.cache = cache;
    tlsCache = cache;
    return cache;
}

// The calling thread's cache, or the shared late one (with its lock taken).
class CacheUse {
public:
    CacheUse() : cache_(tlsCache) {
        if (cache_ || (cache_ = makeThreadCache())) return;
        late_ = std::unique_lock(gLateLock);
        if (!gLateCache) gLateCache = registeredCache();
        cache_ = gLateCache;
    }
    ThreadCache* get() const { return cache_; }

private:
    ThreadCache* cache_;
    std::unique_lock<std::mutex> late_;
};

Taken takeRun(std::uint16_t pool, std::uint32_t bytes, ThreadCache& cache) {
    const std::uint32_t count = static_cast<std::uint32_t>((std::uint64_t{bytes} + kChunkBytes - 1) >> kChunkBits);
    const Holds holds = holdsOf(pool);
    const std::uint32_t first = takeChunks(count, holds == Holds::Headers);
    if (!first) return {};
    if (!describeChunks(first, count, holds, pool, count << kChunkBits)) {
        giveChunks(first, count);
        return {};
    }
    cache.count(holds, 1);
    return {first << kChunkBits, count << kChunkBits, cache.serial()};
}

void giveRun(Pool& pool, const Slot& slot) {
    const std::pair<std::uint32_t, std::uint32_t> run{slot.start >> kChunkBits,
                                                      slot.chunk->slotBytes.load(std::memory_order_relaxed) >> kChunkBits};
    retireChunks(run.first, run.second);
    std::pair<std::uint32_t, std::uint32_t> leaving{};
    {
        std::lock_guard guard(pool.lock);
        if (pool.runsWaiting < kReuseDelay) {
            pool.runs[(pool.nextRun + pool.runsWaiting++) % kReuseDelay] = run;
            return;
        }
        leaving = std::exchange(pool.runs[pool.nextRun], run);
        pool.nextRun = (pool.nextRun + 1) % kReuseDelay;
    }
    giveChunks(leaving.first, leaving.second);
}

__attribute__((noinline)) Taken takeSlotSlowly(std::uint32_t bytes, Holds holds) {
    const CacheUse use;
    ThreadCache* cache = use.get();
    if (!cache) return {};
    if (bytes > kLargestSlot) {
        if (bytes > (kEndChunk - kFirstChunk) * kChunkBytes) return {};
        return takeRun(poolIndex(holds, kClassCount), bytes, *cache);
    }
    const std::size_t sizeClass = classOf(bytes);
    const std::uint16_t pool = poolIndex(holds, sizeClass);
    ThreadCache::Class& cached = cache->classes[pool];
    if (cached.stackSize == 0 && !refill(pools().pools[pool], cached)) return {};
    cache->count(holds, 1);
    return {cached.stack[--cached.stackSize], classSize(sizeClass), cache->serial()};
}

__attribute__((noinline)) void giveSlotSlowly(const Slot& slot);

}  // namespace

// The usual case, kept small: the thread's cache has a slot of the class.
Taken takeSlot(std::uint32_t bytes, Holds holds) {
    ThreadCache* cache = tlsCache;
    if (cache && bytes <= kLargestSlot) {
        const std::size_t sizeClass = classOf(bytes);
        ThreadCache::Class& cached = cache->classes[poolIndex(holds, sizeClass)];
        if (cached.stackSize > 0) {
            cache->count(holds, 1);
            return {cached.stack[--cached.stackSize], classSize(sizeClass), cache->serial()};
        }
    }
    return takeSlotSlowly(bytes, holds);
}

// The usual case, kept small: the slot fits the thread's cache.
void giveSlot(const Slot& slot) {
    ThreadCache* cache = tlsCache;
    const std::uint16_t pool = slot.chunk->pool.load(std::memory_order_relaxed);
    if (!cache || isRunPool(pool)) return giveSlotSlowly(slot);
    ThreadCache::Class& cached = cache->classes[pool];
    if (cached.ringSize < kReuseDelay) {
        cache->count(holdsOf(pool), -1);
        cached.ring[(cached.ringNext + cached.ringSize++) % kReuseDelay] = slot.start;
        return;
    }
    if (cached.stackSize == kStackDepth) return giveSlotSlowly(slot);
    cache->count(holdsOf(pool), -1);
    cached.stack[cached.stackSize++] = std::exchange(cached.ring[cached.ringNext], slot.start);
    cached.ringNext = (cached.ringNext + 1) % kReuseDelay;
}

SpinLock& lockOf(const Slot& slot) { return pools().pools[slot.chunk->pool.load(std::memory_order_relaxed)].lock; }

namespace {

void giveSlotSlowly(const Slot& slot) {
    const CacheUse use;
    ThreadCache* cache = use.get();
    const std::uint16_t pool = slot.chunk->pool.load(std::memory_order_relaxed);
    if (cache) cache->count(holdsOf(pool), -1);
    if (isRunPool(pool)) return giveRun(pools().pools[pool], slot);
    if (!cache) return handBack(pools().pools[pool], &slot.start, 1);
    ThreadCache::Class& cached = cache->classes[pool];
    std::uint32_t leaving = slot.start;
    if (cached.ringSize < kReuseDelay) {
        cached.ring[(cached.ringNext + cached.ringSize++) % kReuseDelay] = leaving;
        return;
    }
    std::swap(leaving, cached.ring[cached.ringNext]);
    cached.ringNext = (cached.ringNext + 1) % kReuseDelay;
    if (cached.stackSize == kStackDepth) {
        // The older half goes back to the class.
        handBack(pools().pools[pool], cached.stack.data(), kBatch);
        std::copy(cached.stack.begin() + kBatch, cached.stack.end(), cached.stack.begin());
        cached.stackSize -= kBatch;
    }
    cached.stack[cached.stackSize++] = leaving;
}

}  // namespace

std::size_t slotsInUse(Holds holds) {
    if (!gPools) return 0;
    std::lock_guard guard(pools().threadsLock);
    std::int64_t inUse = pools().leftByEndedThreads[countIndex(holds)];
    for (const ThreadCache* cache : pools().threads) inUse += cache->inUse[countIndex(holds)].load();
    return static_cast<std::size_t>(inUse);
}

}  // namespace win32::memory
