// The 32-bit address space of the memory layer: one reserved 4 GB range of
// real memory in which an address is the offset from the range's base, cut
// into 64 KB chunks. A table says for every chunk how its slots are laid out,
// so finding the slot that holds an address is a bounds check, one table read
// and a multiplication, with no lock: table entries and records are never
// unmapped, only rewritten when a chunk is given to another size class.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform_win32_export.h"
#include "win32/types.h"

#if defined(__SANITIZE_ADDRESS__)
#define PAV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAV_ADDRESS_SANITIZER 1
#endif
#endif

// The layer's own entry points are called and its tables read directly, not
// through the library's symbol tables; only what tests look at is exported.
#define PAV_MEMORY_INTERNAL __attribute__((visibility("hidden")))

namespace win32::memory {

constexpr unsigned kChunkBits = 16;
constexpr std::uint32_t kChunkBytes = std::uint32_t{1} << kChunkBits;
// Addresses start above the first 64 KB, so small numbers (indexes, counts,
// resource ids) are never taken for addresses, and stop below the top.
constexpr std::uint32_t kFirstChunk = 0x00010000 >> kChunkBits;
constexpr std::uint32_t kEndChunk = 0xFFFF0000 >> kChunkBits;
constexpr std::uint32_t kChunkCount = std::uint32_t{1} << (32 - kChunkBits);
// Every slot starts with a 16-byte header (or room for one), so one past a
// block's end never names the next block and bytes stay 16-byte aligned.
constexpr std::uint32_t kHeaderBytes = 16;

// With the sanitizers, bytes live in malloc'd memory so that they watch them;
// the space then only gives the addresses.
#if defined(PAV_ADDRESS_SANITIZER)
constexpr bool kBytesApart = true;
#else
constexpr bool kBytesApart = false;
#endif

// What the slots of a chunk hold at their start.
enum class Holds : std::uint8_t {
    Nothing,  // the chunk is free
    Headers,  // a Header followed by the block's bytes
    Records,  // nothing: the slot is an address range; its Record is apart
};

enum Kind : std::uint32_t { kFree = 0, kHeap = 1, kGlobal = 2, kGlobalBytes = 3 };

// In front of every block whose bytes lie in the space. A chunk given back
// reads as zeros, so its slots read as free.
struct Header {
    std::uint32_t kind;
    std::uint32_t size;
    std::uint64_t serial;  // for the bytes of a global block: the handle that owns them
};
static_assert(sizeof(Header) == kHeaderBytes);

// The side record of a block whose slot is only an address range.
struct Record {
    std::atomic<std::uint32_t> kind{kFree};
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;  // bytes at `bytes`
    UINT flags = 0;
    UINT locks = 0;
    std::uint32_t written = 0;  // bytes from the start that may not be zero: the largest size held
    std::uint64_t serial = 0;
    BYTE* bytes = nullptr;
};

// One entry of the chunk table. For a run of chunks (a block of more than a
// slab's slots) every chunk of the run names the run's start, with one slot.
struct Chunk {
    std::atomic<Holds> holds{Holds::Nothing};
    std::atomic<std::uint16_t> pool{0};
    std::atomic<std::uint32_t> slots{0};
    std::atomic<std::uint32_t> start{0};  // address of the first slot
    std::atomic<std::uint32_t> slotBytes{0};
    // index = (offset * multiplier) >> 32, exact for every offset in a chunk;
    // 0 for a run, whose only slot is 0.
    std::atomic<std::uint32_t> multiplier{0};
    std::atomic<Record*> records{nullptr};
};

// The multiplier that divides every offset in a chunk by `slotBytes` exactly.
constexpr std::uint32_t multiplierFor(std::uint32_t slotBytes) {
    return static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + slotBytes - 1) / slotBytes);
}
constexpr std::uint32_t slotIndex(std::uint32_t offset, std::uint32_t multiplier) {
    return static_cast<std::uint32_t>((std::uint64_t{offset} * multiplier) >> 32);
}

PAV_MEMORY_INTERNAL extern Chunk gChunks[kChunkCount];

// The real byte at address 0 of the space; null until the first chunk is
// taken (no address names a block before that).
PAV_MEMORY_INTERNAL extern BYTE* gSpaceBase;
inline BYTE* spaceBase() { return gSpaceBase; }

// The slot that holds an address.
struct Slot {
    const Chunk* chunk;
    Holds holds;
    std::uint32_t start;  // address of the slot's first byte (its header)
    std::uint32_t index;
};

// False when the address lies in no slot of a used chunk.
inline bool findSlot(std::uint32_t address, Slot& slot) {
    if (address < (kFirstChunk << kChunkBits) || address >= (kEndChunk << kChunkBits)) return false;
    const Chunk& chunk = gChunks[address >> kChunkBits];
    const Holds holds = chunk.holds.load(std::memory_order_acquire);
    if (holds == Holds::Nothing) return false;
    const std::uint32_t start = chunk.start.load(std::memory_order_relaxed);
    const std::uint32_t index = slotIndex(address - start, chunk.multiplier.load(std::memory_order_relaxed));
    if (index >= chunk.slots.load(std::memory_order_relaxed)) return false;
    slot = {&chunk, holds, start + index * chunk.slotBytes.load(std::memory_order_relaxed), index};
    return true;
}

inline Header& headerAt(std::uint32_t slotStart) { return *reinterpret_cast<Header*>(spaceBase() + slotStart); }

inline Record* recordOf(const Slot& slot) {
    Record* records = slot.chunk->records.load(std::memory_order_acquire);
    return records ? records + slot.index : nullptr;
}

// `count` free chunks in a row, made readable and writable when they will
// hold bytes; 0 when the space (or the memory to commit) is used up.
PAV_MEMORY_INTERNAL std::uint32_t takeChunks(std::uint32_t count, bool forBytes);
// The chunks name no slot any more; those that held bytes give their pages
// back. Their addresses stay taken.
PAV_MEMORY_INTERNAL void retireChunks(std::uint32_t first, std::uint32_t count);
// The chunks are retired and free again.
PAV_MEMORY_INTERNAL void giveChunks(std::uint32_t first, std::uint32_t count);

// Chunks taken and not given back (retired ones included).
PLATFORM_WIN32_EXPORT std::uint32_t chunksInUse();

// Lays out chunks as slots of one pool: a single chunk cut into slots of
// `slotBytes`, or a run of `count` chunks as one slot. Records chunks get a
// record per slot, every one free. False when the records cannot be made.
PAV_MEMORY_INTERNAL bool describeChunks(std::uint32_t first, std::uint32_t count, Holds holds, std::uint16_t pool,
                    std::uint32_t slotBytes);

}  // namespace win32::memory
