// Size classes of the memory layer. A slot of a class up to kLargestSlot comes
// from a slab (one chunk cut into slots of the class); a larger one is a run
// of chunks of its own. A freed slot first waits in its class's ring, so a
// stale address mostly names no block, then in a short stack from which the
// class allocates, then goes back to its slab; an empty slab is given back to
// the space, so memory follows the live blocks. The ring and the stack are
// the thread's own, so allocating and freeing take no lock while they last;
// the class's lock guards its slabs and the slots handed between threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "memory_space.h"

namespace win32::memory {

constexpr std::uint32_t kLargestSlot = 16384;
// Freed slots wait behind this many others before they are reused.
constexpr std::size_t kReuseDelay = 8;

// Sixteen-byte steps up to 128 bytes, then four steps to each power of two, so
// a slot wastes at most a quarter of its size.
constexpr std::size_t kSmallSteps = 8;
constexpr std::size_t classOf(std::uint32_t bytes) {
    if (bytes <= 128) return (std::max<std::uint32_t>(bytes, 1) + 15) / 16 - 1;
    const unsigned top = 31 - static_cast<unsigned>(__builtin_clz(bytes - 1));  // 2^top < bytes <= 2^(top+1)
    const std::uint32_t quarter = std::uint32_t{1} << (top - 2);
    const std::uint32_t step = (bytes - 1 - (std::uint32_t{1} << top)) / quarter;  // 0..3
    return kSmallSteps + (top - 7) * 4 + step;
}
constexpr std::uint32_t classSize(std::size_t sizeClass) {
    if (sizeClass < kSmallSteps) return static_cast<std::uint32_t>((sizeClass + 1) * 16);
    const std::size_t k = sizeClass - kSmallSteps;
    const unsigned top = static_cast<unsigned>(k / 4) + 7;
    return (std::uint32_t{1} << top) + (std::uint32_t{1} << (top - 2)) * static_cast<std::uint32_t>(k % 4 + 1);
}
constexpr std::size_t kClassCount = classOf(kLargestSlot) + 1;

// A lock held for a few instructions: taking it is one exchange and giving it
// back one store, cheaper than a mutex on the allocator's every call.
class SpinLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire)) {
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

struct Taken {
    std::uint32_t slot = 0;  // address of the slot's first byte; 0 when none was left
    std::uint32_t bytes = 0;  // the slot's size
    std::uint64_t serial = 0;  // never the same for two slots taken in the process
};

// A slot of at least `bytes` bytes holding `holds`.
PAV_MEMORY_INTERNAL Taken takeSlot(std::uint32_t bytes, Holds holds);

// The lock of the class of the slot, which guards the records of its blocks.
PAV_MEMORY_INTERNAL SpinLock& lockOf(const Slot& slot);
// The slot is free again; its block was marked free.
PAV_MEMORY_INTERNAL void giveSlot(const Slot& slot);

// Slots taken and not given back, of every class holding `holds`.
std::size_t slotsInUse(Holds holds);

}  // namespace win32::memory
