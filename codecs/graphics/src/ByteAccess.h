// Little-endian fields at byte offsets of a span. Reading outside the span
// gives 0 and writing outside it does nothing: callers check their ranges
// first, and a slip can never reach memory beyond the block.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

#include "win32/types.h"

namespace xsg {

template <typename T>
T readAt(std::span<const BYTE> bytes, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <typename T>
void writeAt(std::span<BYTE> bytes, std::size_t offset, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset) std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The part of `bytes` from `offset` on, `length` long; empty when it does not
// lie wholly inside.
inline std::span<const BYTE> sliceOf(std::span<const BYTE> bytes, std::size_t offset, std::size_t length) {
    if (offset > bytes.size() || length > bytes.size() - offset) return {};
    return bytes.subspan(offset, length);
}

inline bool fitsIn(std::size_t size, std::size_t offset, std::size_t length) {
    return offset <= size && length <= size - offset;
}

}  // namespace xsg
