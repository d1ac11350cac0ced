// Unaligned little-endian fields inside bounds-checked byte spans of the
// project image. Callers check that the span reaches offset + field size.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

#include "win32/types.h"

namespace pavutil1 {

template <typename T>
T readField(std::span<const BYTE> bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <typename T>
void writeField(std::span<BYTE> bytes, std::size_t offset, T value) {
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

}  // namespace pavutil1
