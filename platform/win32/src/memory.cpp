// Global handles and the public face of the memory layer. A heap block's
// bytes follow its header in its slot. A global block's handle is a slot that
// is only an address range, with a side record saying where the bytes are, so
// a resize can move the bytes and keep the handle; the range is twice the
// size asked for (at least a page), so a block usually grows in place.
#include "win32/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <sys/mman.h>

#include "memory_classes.h"
#include "memory_space.h"
#include "win32/error.h"
#include "win32/heaptext.h"

#if defined(PAV_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define PAV_POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define PAV_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define PAV_POISON(addr, size) ((void)(addr), (void)(size))
#define PAV_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

using namespace win32::memory;

namespace {

bool tooLarge(std::size_t size) { return size > 0x7FFFFFFF; }

// The slot for a block's header and `size` bytes. An empty block still takes
// a byte, so its base lies inside its own slot and not at the next one's start.
std::uint32_t slotFor(std::uint32_t size) { return std::max<std::uint32_t>(size, 1) + kHeaderBytes; }

// The address range of a global block of `size` bytes, header room included.
std::uint32_t rangeFor(std::uint32_t size) {
    const std::uint32_t reserve = size <= (1u << 28) ? std::max<std::uint32_t>(size * 2, 4096 - kHeaderBytes) : size;
    return reserve + kHeaderBytes;
}

// The slot whose bytes start at `base`; false when no slot holding `holds` does.
bool slotAtBase(VADDR base, Holds holds, Slot& slot) {
    return findSlot(base, slot) && slot.holds == holds && base == slot.start + kHeaderBytes;
}

// Bytes apart from the space (the sanitizer build) are found from a real
// pointer through this index of the blocks owning them.
class ApartIndex {
public:
    void set(const BYTE* bytes, VADDR owner) {
        std::lock_guard guard(lock_);
        owners_[bytes] = owner;
    }
    void erase(const BYTE* bytes) {
        std::lock_guard guard(lock_);
        owners_.erase(bytes);
    }
    // The block whose bytes start at or before the pointer, and where they start.
    std::pair<VADDR, const BYTE*> below(const BYTE* pointer) {
        std::lock_guard guard(lock_);
        auto it = owners_.upper_bound(pointer);
        if (it == owners_.begin()) return {0, nullptr};
        --it;
        return {it->second, it->first};
    }

private:
    std::mutex lock_;
    std::map<const BYTE*, VADDR> owners_;
};

ApartIndex& apartIndex() {
    static ApartIndex* instance = new ApartIndex;  // lives until the process ends
    return *instance;
}

struct Bytes {
    BYTE* data = nullptr;
    std::uint32_t capacity = 0;
};

// The bytes of the last large global block freed stay made, zeroed, for the
// next block of about their size: a body written again and again (every
// save of a project) then finds its pages in place, neither faulted in and
// zero-filled afresh by the system nor given back to it each time. Held
// bytes name no block (their header reads as free), and they count as no
// live block.
class WarmRun {
public:
    // Keeps the run holding the freed bytes, which reach `written` bytes past
    // `data` at most; false when the run is not kept (the caller gives it back).
    bool keep(const Slot& slot, BYTE* data, std::uint32_t written) {
        const std::uint32_t runBytes = slot.chunk->slotBytes.load(std::memory_order_relaxed);
        if (slot.chunk->multiplier.load(std::memory_order_relaxed) != 0 || runBytes > kMostBytes) return false;
        // Bytes written past the size by a block that shrank in place lie in
        // its last page or beyond; the pages beyond go back and read as zeros.
        BYTE* end = spaceBase() + slot.start + runBytes;
        const auto pageEnd = (reinterpret_cast<std::uintptr_t>(data) + written + kPage - 1) / kPage * kPage;
        BYTE* kept = std::min(end, reinterpret_cast<BYTE*>(pageEnd));
        std::memset(data, 0, static_cast<std::size_t>(kept - data));
        if (kept < end) madvise(kept, static_cast<std::size_t>(end - kept), MADV_DONTNEED);
        Slot older{};
        {
            std::lock_guard guard(lock_);
            if (held_) older = slot_;
            slot_ = slot;
            held_ = true;
        }
        if (older.chunk) giveSlot(older);
        return true;
    }

    // The kept run as the bytes of a block of `size` bytes owned by `owner`,
    // when the run fits it without wasting more than three quarters.
    Bytes take(std::uint32_t size, VADDR owner) {
        const std::uint32_t needed = slotFor(size);
        if (needed <= kLargestSlot) return {};
        std::lock_guard guard(lock_);
        if (!held_) return {};
        const std::uint32_t runBytes = slot_.chunk->slotBytes.load(std::memory_order_relaxed);
        if (needed > runBytes || std::uint64_t{needed} * 4 < runBytes) return {};
        held_ = false;
        Header& header = headerAt(slot_.start);
        header.size = 0;
        header.serial = owner;
        header.kind = kGlobalBytes;
        return {spaceBase() + slot_.start + kHeaderBytes, runBytes - kHeaderBytes};
    }

    std::size_t held() {
        std::lock_guard guard(lock_);
        return held_ ? 1 : 0;
    }

private:
    static constexpr std::uintptr_t kPage = 4096;
    static constexpr std::uint32_t kMostBytes = 256u << 20;
    std::mutex lock_;
    Slot slot_{};
    bool held_ = false;
};

WarmRun& warmRun() {
    static WarmRun* instance = new WarmRun;  // lives until the process ends
    return *instance;
}

// Room for `size` bytes owned by the block at `owner`.
Bytes makeBytes(std::uint32_t size, VADDR owner) {
    if constexpr (kBytesApart) {
        const std::uint32_t capacity = std::max<std::uint32_t>(size, 1);
        auto* data = static_cast<BYTE*>(std::malloc(capacity));
        if (!data) return {};
        apartIndex().set(data, owner);
        return {data, capacity};
    } else {
        if (const Bytes warm = warmRun().take(size, owner); warm.data) return warm;
        const Taken taken = takeSlot(slotFor(size), Holds::Headers);
        if (!taken.slot) return {};
        Header& header = headerAt(taken.slot);
        header.size = 0;
        header.serial = owner;
        header.kind = kGlobalBytes;
        return {spaceBase() + taken.slot + kHeaderBytes, taken.bytes - kHeaderBytes};
    }
}

void setOwner(BYTE* data, VADDR owner) {
    if constexpr (kBytesApart)
        apartIndex().set(data, owner);
    else
        reinterpret_cast<Header*>(data - kHeaderBytes)->serial = owner;
}

// Frees the bytes of a global block, `written` of them possibly not zero.
void dropBytes(BYTE* data, std::uint32_t capacity, std::uint32_t written) {
    if constexpr (kBytesApart) {
        (void)written;
        apartIndex().erase(data);
        PAV_UNPOISON(data, capacity);
        std::free(data);
    } else {
        (void)capacity;
        Slot slot;
        if (!findSlot(static_cast<std::uint32_t>(data - spaceBase()) - kHeaderBytes, slot)) return;
        headerAt(slot.start).kind = kFree;
        if (!warmRun().keep(slot, data, written)) giveSlot(slot);
    }
}

// The room past the size (at least one byte stays open, as a block of size 0
// has one) is out of bounds for the sanitizers.
void poisonRoom(const Record& record) {
    const std::uint32_t open = std::max<std::uint32_t>(record.size, 1);
    PAV_POISON(record.bytes + open, record.capacity - open);
}

// Resizes a record's bytes, in place while the size fits and is not far
// smaller; false, the record untouched, when new bytes cannot be made. Growth
// is zero-filled, so the contents stay deterministic with or without
// GMEM_ZEROINIT.
bool resizeBytes(Record& record, std::uint32_t size, VADDR owner) {
    const std::uint32_t wanted = std::max<std::uint32_t>(size, 1);
    if (wanted <= record.capacity && wanted >= record.capacity / 4) {
        PAV_UNPOISON(record.bytes, record.capacity);
        if (size > record.size) std::memset(record.bytes + record.size, 0, size - record.size);
        record.size = size;
        record.written = std::max(record.written, size);
        poisonRoom(record);
        return true;
    }
    const Bytes moved = makeBytes(size, owner);
    if (!moved.data) return false;
    const std::uint32_t kept = std::min(record.size, size);
    std::memcpy(moved.data, record.bytes, kept);
    std::memset(moved.data + kept, 0, size - kept);
    BYTE* old = record.bytes;
    const std::uint32_t oldCapacity = record.capacity, oldWritten = record.written;
    record.bytes = moved.data;
    record.capacity = moved.capacity;
    record.size = size;
    record.written = size;
    dropBytes(old, oldCapacity, oldWritten);
    return true;
}

// A block with a side record: every global block, and with the sanitizers
// every heap block too.
VADDR makeRecordBlock(Kind kind, std::uint32_t size, std::uint32_t range, UINT flags, bool zero) {
    const Taken taken = takeSlot(range, Holds::Records);
    if (!taken.slot) return 0;
    Slot slot;
    findSlot(taken.slot, slot);
    const VADDR base = taken.slot + kHeaderBytes;
    const Bytes bytes = makeBytes(size, base);
    if (!bytes.data) {
        giveSlot(slot);
        return 0;
    }
    if (zero) std::memset(bytes.data, 0, size);
    Record& record = *recordOf(slot);
    record.size = size;
    record.written = size;
    record.capacity = bytes.capacity;
    record.flags = flags;
    record.locks = 0;
    record.serial = taken.serial;
    record.bytes = bytes.data;
    record.kind.store(kind, std::memory_order_release);
    return base;
}

bool freeRecordBlock(VADDR base, Kind kind) {
    Slot slot;
    if (!slotAtBase(base, Holds::Records, slot)) return false;
    BYTE* bytes;
    std::uint32_t capacity, written;
    {
        std::lock_guard guard(lockOf(slot));
        Record& record = *recordOf(slot);
        if (record.kind.load(std::memory_order_relaxed) != kind) return false;
        record.kind.store(kFree, std::memory_order_release);
        bytes = record.bytes;
        capacity = record.capacity;
        written = record.written;
    }
    // Outside the lock: a slot handed back to its class takes it.
    giveSlot(slot);
    dropBytes(bytes, capacity, written);
    return true;
}

VADDR makeHeapBlock(std::size_t size, bool zero) {
    if (tooLarge(size)) return 0;
    const auto exact = static_cast<std::uint32_t>(size);
    if constexpr (kBytesApart) return makeRecordBlock(kHeap, exact, slotFor(exact), 0, zero);
    const Taken taken = takeSlot(slotFor(exact), Holds::Headers);
    if (!taken.slot) return 0;
    Header& header = headerAt(taken.slot);
    header.size = exact;
    header.serial = taken.serial;
    if (zero) std::memset(&header + 1, 0, size);
    header.kind = kHeap;
    return taken.slot + kHeaderBytes;
}

bool freeHeapBlock(VADDR base) {
    if constexpr (kBytesApart) return freeRecordBlock(base, kHeap);
    Slot slot;
    // Like free(), this takes no lock: two threads freeing one block at once
    // is the callers' fault, a second free after the first is refused.
    if (!slotAtBase(base, Holds::Headers, slot)) return false;
    Header& header = headerAt(slot.start);
    if (header.kind != kHeap) return false;
    header.kind = kFree;
    giveSlot(slot);
    return true;
}

// Runs `f` on the live global block whose handle this is (null when none is)
// under the lock of its class.
template <typename F>
auto withGlobal(HGLOBAL handle, F&& f) -> decltype(f(static_cast<Record*>(nullptr), Slot{})) {
    Slot slot;
    if (!slotAtBase(handle, Holds::Records, slot)) return f(nullptr, slot);
    std::lock_guard guard(lockOf(slot));
    Record* record = recordOf(slot);
    return f(record->kind.load(std::memory_order_relaxed) == kGlobal ? record : nullptr, slot);
}

// Moves a global block that outgrew its address range to a larger one. The
// caller holds the old one's lock and, once it let go, gives back the slot
// left unused: the old one, or the new one when the bytes could not be made.
HGLOBAL moveRange(Record& record, const Slot& old, std::uint32_t size, Slot& unused) {
    const Taken taken = takeSlot(rangeFor(size), Holds::Records);
    if (!taken.slot) return 0;
    Slot slot;
    findSlot(taken.slot, slot);
    const VADDR handle = taken.slot + kHeaderBytes;
    Record& moved = *recordOf(slot);
    moved.size = record.size;
    moved.written = record.written;
    moved.capacity = record.capacity;
    moved.flags = record.flags;
    moved.locks = record.locks;
    moved.serial = record.serial;
    moved.bytes = record.bytes;
    if (!resizeBytes(moved, size, handle)) {
        unused = slot;
        return 0;
    }
    if (moved.bytes == record.bytes) setOwner(moved.bytes, handle);
    moved.kind.store(kGlobal, std::memory_order_release);
    record.kind.store(kFree, std::memory_order_release);
    unused = old;
    return handle;
}

// The address of a real pointer into the bytes of the block at `owner` that
// start at `bytes`, one past the end counting; 0 when it lies outside.
VADDR addressIn(VADDR owner, std::uint32_t size, const BYTE* bytes, const BYTE* pointer) {
    if (pointer < bytes || static_cast<std::size_t>(pointer - bytes) > size) return 0;
    return owner + static_cast<VADDR>(pointer - bytes);
}

// The global block at `owner` if its record says its bytes are at `bytes`.
const Record* ownerRecord(VADDR owner, const BYTE* bytes) {
    Slot slot;
    if (!slotAtBase(owner, Holds::Records, slot)) return nullptr;
    const Record* record = recordOf(slot);
    return record->kind.load(std::memory_order_acquire) != kFree && record->bytes == bytes ? record : nullptr;
}

// The block whose bytes in the space hold the address (one past the end
// counting) and the address it has for it.
VADDR spaceAddressOf(std::uint32_t at, const BYTE* pointer) {
    Slot slot;
    if (!findSlot(at, slot) || slot.holds != Holds::Headers || at < slot.start + kHeaderBytes) return 0;
    const Header& header = headerAt(slot.start);
    const BYTE* bytes = spaceBase() + slot.start + kHeaderBytes;
    if (header.kind == kHeap) return addressIn(slot.start + kHeaderBytes, header.size, bytes, pointer);
    if (header.kind != kGlobalBytes) return 0;
    const auto owner = static_cast<VADDR>(header.serial);
    const Record* record = ownerRecord(owner, bytes);
    return record ? addressIn(owner, record->size, bytes, pointer) : 0;
}

VADDR addressOfPointer(const BYTE* pointer) {
    if constexpr (kBytesApart) {
        const auto [owner, bytes] = apartIndex().below(pointer);
        const Record* record = owner ? ownerRecord(owner, bytes) : nullptr;
        return record ? addressIn(owner, record->size, bytes, pointer) : 0;
    }
    const BYTE* base = spaceBase();
    if (!base || pointer < base || pointer - base >= (std::ptrdiff_t{1} << 32)) return 0;
    const auto at = static_cast<std::uint32_t>(pointer - base);
    // One past a block's end may lie in the next slot's header.
    if (VADDR address = spaceAddressOf(at, pointer)) return address;
    return at > 0 ? spaceAddressOf(at - 1, pointer) : 0;
}

}  // namespace

extern "C" HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    HGLOBAL block = 0;
    if (!tooLarge(bytes)) {
        const auto size = static_cast<std::uint32_t>(bytes);
        block = makeRecordBlock(kGlobal, size, rangeFor(size), flags, flags & GMEM_ZEROINIT);
    }
    if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

extern "C" HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    if (flags & GMEM_MODIFY) {
        return withGlobal(handle, [&](Record* r, const Slot&) -> HGLOBAL {
            if (!r) return 0;
            r->flags = (r->flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
            return handle;
        });
    }
    if (tooLarge(bytes)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const auto size = static_cast<std::uint32_t>(bytes);
    DWORD error = ERROR_SUCCESS;
    Slot left{};
    const HGLOBAL result = withGlobal(handle, [&](Record* r, const Slot& slot) -> HGLOBAL {
        if (!r) {
            error = ERROR_INVALID_HANDLE;
            return 0;
        }
        HGLOBAL kept = 0;
        if (std::uint64_t{size} + kHeaderBytes <= slot.chunk->slotBytes.load(std::memory_order_relaxed))
            kept = resizeBytes(*r, size, handle) ? handle : 0;
        else
            kept = moveRange(*r, slot, size, left);
        if (!kept) error = ERROR_NOT_ENOUGH_MEMORY;
        return kept;
    });
    if (left.chunk) giveSlot(left);
    if (!result) SetLastError(error);
    return result;
}

extern "C" void* GlobalLock(HGLOBAL handle) {
    return withGlobal(handle, [](Record* r, const Slot&) -> void* {
        if (!r) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if ((r->flags & GMEM_MOVEABLE) && r->locks < GMEM_LOCKCOUNT) ++r->locks;
        return r->bytes;
    });
}

extern "C" BOOL GlobalUnlock(HGLOBAL handle) {
    return withGlobal(handle, [](Record* r, const Slot&) -> BOOL {
        if (!r) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (r->locks > 0) --r->locks;
        if (r->locks == 0) SetLastError(ERROR_SUCCESS);
        return r->locks > 0 ? TRUE : FALSE;
    });
}

extern "C" SIZE_T GlobalSize(HGLOBAL handle) {
    return withGlobal(handle, [](Record* r, const Slot&) -> SIZE_T { return r ? r->size : 0; });
}

extern "C" HGLOBAL GlobalFree(HGLOBAL handle) {
    if (handle == 0) return 0;
    if (freeRecordBlock(handle, kGlobal)) return 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}

extern "C" UINT GlobalFlags(HGLOBAL handle) {
    return withGlobal(handle, [](Record* r, const Slot&) -> UINT {
        return r ? (r->locks & GMEM_LOCKCOUNT) : GMEM_INVALID_HANDLE;
    });
}

extern "C" HGLOBAL GlobalHandle(const void* pointer) {
    const VADDR address = win32::addressOf(pointer);
    if (!address) return 0;
    return withGlobal(address, [&](Record* r, const Slot&) -> HGLOBAL { return r && r->bytes == pointer ? address : 0; });
}

extern "C" VADDR AppFmallocExport(DWORD size) { return win32::heapAlloc(size); }

namespace win32 {

namespace {

// Here once for the three public forms, so none of them calls another.
inline std::span<BYTE> resolveAddress(VADDR address) {
    Slot slot;
    if (!findSlot(address, slot)) return {};
    const std::uint32_t base = slot.start + kHeaderBytes;
    if (address < base) return {};
    const std::uint32_t offset = address - base;
    if (slot.holds == Holds::Headers) {
        const Header& header = headerAt(slot.start);
        if (header.kind != kHeap || offset >= header.size) return {};
        return {spaceBase() + address, header.size - offset};
    }
    const Record& record = *recordOf(slot);
    if (record.kind.load(std::memory_order_acquire) == kFree || offset >= record.size) return {};
    return {record.bytes + offset, record.size - offset};
}

}  // namespace

std::span<BYTE> resolve(VADDR address) { return resolveAddress(address); }

std::span<BYTE> resolve(VADDR address, std::size_t bytes) {
    auto span = resolveAddress(address);
    if (span.size() < bytes || (bytes == 0 && span.empty())) return {};
    return span;
}

std::string_view textViewAt(VADDR address) {
    const auto bytes = resolveAddress(address);
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    return {begin, static_cast<std::size_t>(std::find(begin, begin + bytes.size(), '\0') - begin)};
}

std::string textAt(VADDR address) { return std::string(textViewAt(address)); }

std::span<BYTE> resolveExactly(VADDR address, std::size_t bytes) {
    const auto span = resolveAddress(address);
    if (span.size() < bytes || span.empty()) return {};
    return span.first(bytes);
}

VADDR addressOf(const void* pointer) { return pointer ? addressOfPointer(static_cast<const BYTE*>(pointer)) : 0; }

HGLOBAL globalCopy(std::span<const BYTE> bytes) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!block) return 0;
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

VADDR heapAlloc(std::size_t bytes) { return makeHeapBlock(bytes, false); }

VADDR heapCalloc(std::size_t bytes) { return makeHeapBlock(bytes, true); }

bool heapFree(VADDR base) { return base == 0 || freeHeapBlock(base); }

// Every block has one slot holding its bytes (or, with the bytes apart, one
// record); the warm run kept for the next large block is none.
std::size_t liveBlockCount() {
    return kBytesApart ? slotsInUse(Holds::Records) : slotsInUse(Holds::Headers) - warmRun().held();
}

std::uint64_t blockSerial(VADDR base) {
    Slot slot;
    if (!base || !findSlot(base, slot) || base != slot.start + kHeaderBytes) return 0;
    if (slot.holds == Holds::Headers) {
        const Header& header = headerAt(slot.start);
        return header.kind == kHeap ? header.serial : 0;
    }
    const Record& record = *recordOf(slot);
    return record.kind.load(std::memory_order_acquire) == kFree ? 0 : record.serial;
}

}  // namespace win32
