// Small builders of the blocks a packed project record points to, for the
// tests and benchmarks that make project images by hand: values put at a
// byte offset, host-heap copies of bytes and texts, and global blocks.
// The program using them links platform_win32.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "win32/memory.h"
#include "win32/types.h"

namespace testsupport {

template <typename T>
void put(VADDR block, std::size_t at, T value) {
    std::memcpy(win32::resolve(block, at + sizeof value).data() + at, &value, sizeof value);
}
template <typename T>
void put(BYTE* bytes, std::size_t at, T value) {
    std::memcpy(bytes + at, &value, sizeof value);
}

// A host-heap copy of the bytes (the application allocator's kind).
inline VADDR heapBytes(const std::vector<BYTE>& bytes) {
    const VADDR block = AppFmallocExport(static_cast<DWORD>(bytes.size()));
    if (!bytes.empty()) std::memcpy(win32::resolve(block).data(), bytes.data(), bytes.size());
    return block;
}
inline VADDR heapZeros(std::size_t size) { return heapBytes(std::vector<BYTE>(size, 0)); }

// A sized text: u32 byte count, then the bytes.
inline VADDR counted(const std::string& text) {
    std::vector<BYTE> bytes(4 + text.size());
    put<DWORD>(bytes.data(), 0, static_cast<DWORD>(text.size()));
    std::memcpy(bytes.data() + 4, text.data(), text.size());
    return heapBytes(bytes);
}

// A zero-ended copy of the text.
inline VADDR zeroText(const std::string& text) {
    return heapBytes(std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1));
}

// A movable global block of `size` bytes, each `fill`.
inline HGLOBAL global(std::size_t size, BYTE fill = 0) {
    const HGLOBAL block = GlobalAlloc(GHND, size);
    std::memset(win32::resolve(block).data(), fill, size);
    return block;
}

}  // namespace testsupport
