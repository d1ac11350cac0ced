// Values that a host record cannot hold directly: callbacks, device contexts
// and fonts are stored as the 32-bit address of a block that holds them, and
// host buffers as 32-bit addresses resolved with the bytes they have.
#pragma once

#include <cstring>
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "win32/memory.h"
#include "win32/types.h"

namespace plc {

// The value held in the block at the address; a value-initialised T (null)
// when the address names no block large enough: the caller refuses then.
template <typename T>
T ValueInBlock(VADDR block) {
    const std::span<BYTE> bytes = win32::resolve(block, sizeof(T));
    if (bytes.size() < sizeof(T)) return T{};
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// The host's text buffer at the address (empty when it names no block).
inline std::span<char> TextBuffer(VADDR address) {
    const std::span<BYTE> bytes = win32::resolve(address);
    return {reinterpret_cast<char*>(bytes.data()), bytes.size()};
}

// Copies the text, cut to the buffer and to `limit` bytes with the terminator.
inline void CopyToBuffer(std::span<char> buffer, const char* text, std::size_t limit = SIZE_MAX) {
    const std::size_t room = std::min(buffer.size(), limit);
    if (room == 0) return;
    const std::size_t length = std::min(std::strlen(text), room - 1);
    std::memcpy(buffer.data(), text, length);
    buffer[length] = '\0';
}

// The host's terminated text (up to the end of its block); "" when none.
inline std::string TextAt(VADDR address) {
    const std::span<char> buffer = TextBuffer(address);
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace plc
