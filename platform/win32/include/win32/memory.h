// Global memory and the process-wide 32-bit address table.
//
// Records that held a pointer or a handle in the 32-bit original hold a 32-bit
// virtual address (VADDR) here. Every block that such a record can point to
// (global memory blocks, host-heap blocks, image blocks) owns a range of this
// address space; a stored value is base plus offset, so address arithmetic of
// the original keeps working. Resolving an address yields the real pointer and
// the bytes left in its block, so every dereference is bounds-checked; a value
// that names no live block resolves to nothing instead of crashing.
//
// The blocks are ordinary heap memory, so the sanitizers watch them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform_win32_export.h"
#include "win32/types.h"

// GlobalAlloc flags.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF

extern "C" {
// The handle is the virtual base address of the block; 0 when out of memory.
PLATFORM_WIN32_EXPORT HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes the block, keeping its contents (zero-filling growth with
// GMEM_ZEROINIT). Returns the block's handle, which stays the same whenever
// the block can grow in place; 0 on failure, the old block left intact.
PLATFORM_WIN32_EXPORT HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// The real pointer of the block's first byte and one more lock; null when the
// handle names no live block.
PLATFORM_WIN32_EXPORT void* GlobalLock(HGLOBAL block);
// One lock less; TRUE while locks remain, FALSE when the count reached 0.
PLATFORM_WIN32_EXPORT BOOL GlobalUnlock(HGLOBAL block);
// The size that was asked for; 0 for a handle that names no live block.
PLATFORM_WIN32_EXPORT SIZE_T GlobalSize(HGLOBAL block);
// 0 on success, the handle back when it names no live block.
PLATFORM_WIN32_EXPORT HGLOBAL GlobalFree(HGLOBAL block);
// Lock count in the low byte, GMEM_INVALID_HANDLE for an unknown handle.
PLATFORM_WIN32_EXPORT UINT GlobalFlags(HGLOBAL block);
// The handle of the block that holds the given real pointer; 0 when none does.
PLATFORM_WIN32_EXPORT HGLOBAL GlobalHandle(const void* pointer);
}

namespace win32 {

// The bytes from a virtual address to the end of its block; empty when the
// address names no live block.
PLATFORM_WIN32_EXPORT std::span<BYTE> resolve(VADDR address);

// As above, but empty unless at least `bytes` bytes are left in the block.
PLATFORM_WIN32_EXPORT std::span<BYTE> resolve(VADDR address, std::size_t bytes);

// Exactly `bytes` bytes from the address, for a caller that copies what it
// gets; empty unless that many are left in the block.
PLATFORM_WIN32_EXPORT std::span<BYTE> resolveExactly(VADDR address, std::size_t bytes);

// A typed view of one record at an address; null when the record would run
// past its block.
template <typename T>
T* resolveAs(VADDR address) {
    auto bytes = resolve(address, sizeof(T));
    return bytes.empty() ? nullptr : reinterpret_cast<T*>(bytes.data());
}

// The virtual address of a real pointer into a live block (one past the end
// counts); 0 when the pointer lies in no block.
PLATFORM_WIN32_EXPORT VADDR addressOf(const void* pointer);

// A new movable global block holding a copy of the bytes (zero-filled, of
// exactly their size); 0 when it cannot be made. The caller frees it.
PLATFORM_WIN32_EXPORT HGLOBAL globalCopy(std::span<const BYTE> bytes);

// The host's run-time heap: plain malloc/free stand-ins whose blocks have
// virtual addresses, for texts and arrays that records point to and that the
// other side frees with the run-time free.
PLATFORM_WIN32_EXPORT VADDR heapAlloc(std::size_t bytes);
PLATFORM_WIN32_EXPORT VADDR heapCalloc(std::size_t bytes);
// Frees a block given by its base address; 0 is ignored. FALSE for an address
// that is not the base of a live heap block.
PLATFORM_WIN32_EXPORT bool heapFree(VADDR base);

// Number of live blocks of every kind (for tests that check nothing leaks).
PLATFORM_WIN32_EXPORT std::size_t liveBlockCount();

// A number that the live block starting at `base` holds for its whole life
// (through resizes and moves) and that no other block of the process ever
// holds; 0 when no live block starts there. Lets a cache tell a block from a
// later one that happens to get the same address.
PLATFORM_WIN32_EXPORT std::uint64_t blockSerial(VADDR base);

}  // namespace win32

// The allocator a host hands to its libraries at start-up, so that blocks the
// host later frees come from its own heap.
using APPFMALLOCPROC = VADDR (*)(DWORD size);

extern "C" {
// The host side of the hand-over: allocates from the run-time heap above;
// 0 when the heap is exhausted. The block is freed with win32::heapFree.
PLATFORM_WIN32_EXPORT VADDR AppFmallocExport(DWORD size);
}
