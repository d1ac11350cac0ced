#include "memory_space.h"

#include <sys/mman.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace win32::memory {

Chunk gChunks[kChunkCount];
BYTE* gSpaceBase = nullptr;

namespace {

constexpr std::size_t kSpaceBytes = std::size_t{1} << 32;
constexpr std::uint32_t kCommitChunks = 32;

// The free runs of chunks (first chunk, count), cut first-fit: chunks come
// back to those already made writable (and given records), so the memory
// charged stays that of the peak. Slots wait before reuse in their classes,
// runs before their chunks come back here.
struct Space {
    std::mutex lock;
    std::map<std::uint32_t, std::uint32_t> free{{kFirstChunk, kEndChunk - kFirstChunk}};
    std::vector<bool> committed = std::vector<bool>(kChunkCount / kCommitChunks);
    std::vector<bool> heldBytes = std::vector<bool>(kChunkCount);
    // Each chunk's records, kept for later use of the chunk; records a chunk
    // outgrew stay too, as a lock-free reader may still look at them.
    std::vector<Record*> records = std::vector<Record*>(kChunkCount);
    std::vector<std::uint32_t> recordCounts = std::vector<std::uint32_t>(kChunkCount);
    std::vector<Record*> outgrown;

    bool reserve() {
        if (gSpaceBase) return true;
        // Reserved, not committed: strict overcommit charges only the chunks
        // made writable.
        // One commit group more than the space, so the space can start on a
        // group's boundary and its groups be backed by huge pages.
        const std::size_t group = std::size_t{kCommitChunks} << kChunkBits;
        void* reserved =
            mmap(nullptr, kSpaceBytes + group, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) return false;
        const auto at = reinterpret_cast<std::uintptr_t>(reserved);
        const std::uintptr_t aligned = (at + group - 1) / group * group;
        if (aligned > at) munmap(reserved, aligned - at);
        munmap(reinterpret_cast<void*>(aligned + kSpaceBytes), at + group - aligned);
        gSpaceBase = reinterpret_cast<BYTE*>(aligned);
        return true;
    }

    std::uint32_t take(std::uint32_t count) {
        for (auto it = free.begin(); it != free.end(); ++it) {
            if (count > it->second) continue;
            const std::uint32_t first = it->first, left = it->second - count;
            free.erase(it);
            if (left) free.emplace(first + count, left);
            return first;
        }
        return 0;
    }

    void give(std::uint32_t start, std::uint32_t count) {
        auto next = free.lower_bound(start);
        if (next != free.end() && start + count == next->first) {
            count += next->second;
            next = free.erase(next);
        }
        if (next != free.begin()) {
            auto prev = std::prev(next);
            if (prev->first + prev->second == start) {
                prev->second += count;
                return;
            }
        }
        free.emplace(start, count);
    }

    // Chunks are made writable a group at a time, so the reserved range stays
    // a few thousand mappings at most however its chunks interleave.
    bool commit(std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t group = first / kCommitChunks; group <= (first + count - 1) / kCommitChunks; ++group) {
            if (committed[group]) continue;
            const std::size_t at = std::size_t{group} * kCommitChunks << kChunkBits;
            if (mprotect(gSpaceBase + at, std::size_t{kCommitChunks} << kChunkBits, PROT_READ | PROT_WRITE) != 0)
                return false;
            // Blocks are read all over the space: huge pages spare the
            // address translation most of its misses.
            madvise(gSpaceBase + at, std::size_t{kCommitChunks} << kChunkBits, MADV_HUGEPAGE);
            committed[group] = true;
        }
        return true;
    }
};

Space& space() {
    static Space* instance = new Space;  // lives until the process ends
    return *instance;
}

}  // namespace

std::uint32_t takeChunks(std::uint32_t count, bool forBytes) {
    Space& s = space();
    std::lock_guard guard(s.lock);
    if (!s.reserve()) return 0;
    const std::uint32_t first = s.take(count);
    if (!first) return 0;
    if (forBytes && !s.commit(first, count)) {
        s.give(first, count);
        return 0;
    }
    for (std::uint32_t c = first; c < first + count; ++c) s.heldBytes[c] = forBytes;
    return first;
}

void retireChunks(std::uint32_t first, std::uint32_t count) {
    Space& s = space();
    std::lock_guard guard(s.lock);
    for (std::uint32_t c = first; c < first + count; ++c) {
        gChunks[c].holds.store(Holds::Nothing, std::memory_order_release);
        if (s.heldBytes[c]) madvise(gSpaceBase + (std::size_t{c} << kChunkBits), kChunkBytes, MADV_DONTNEED);
        s.heldBytes[c] = false;
    }
}

void giveChunks(std::uint32_t first, std::uint32_t count) {
    retireChunks(first, count);
    Space& s = space();
    std::lock_guard guard(s.lock);
    s.give(first, count);
}

std::uint32_t chunksInUse() {
    Space& s = space();
    std::lock_guard guard(s.lock);
    std::uint32_t free = 0;
    for (const auto& [first, count] : s.free) free += count;
    return kEndChunk - kFirstChunk - free;
}

bool describeChunks(std::uint32_t first, std::uint32_t count, Holds holds, std::uint16_t pool,
                    std::uint32_t slotBytes) {
    const bool run = count > 1 || slotBytes >= kChunkBytes;
    const std::uint32_t slots = run ? 1 : kChunkBytes / slotBytes;
    Record* records = nullptr;
    if (holds == Holds::Records) {
        Space& s = space();
        std::lock_guard guard(s.lock);
        if (s.recordCounts[first] < slots) {
            auto* made = new (std::nothrow) Record[slots];
            if (!made) return false;
            if (s.records[first]) s.outgrown.push_back(s.records[first]);
            s.records[first] = made;
            s.recordCounts[first] = slots;
        }
        records = s.records[first];
        for (std::uint32_t i = 0; i < slots; ++i) records[i].kind.store(kFree, std::memory_order_relaxed);
    }
    const std::uint32_t start = first << kChunkBits;
    for (std::uint32_t c = first; c < first + count; ++c) {
        Chunk& chunk = gChunks[c];
        chunk.pool.store(pool, std::memory_order_relaxed);
        chunk.slots.store(slots, std::memory_order_relaxed);
        chunk.start.store(start, std::memory_order_relaxed);
        chunk.slotBytes.store(run ? count << kChunkBits : slotBytes, std::memory_order_relaxed);
        chunk.multiplier.store(run ? 0 : multiplierFor(slotBytes), std::memory_order_relaxed);
        chunk.records.store(records, std::memory_order_relaxed);
        chunk.holds.store(holds, std::memory_order_release);
    }
    return true;
}

}  // namespace win32::memory
