// Bounded access to the parameter bytes of an action record. A record holds
// 4 + its length bytes; a parameter is read only when the length covers it,
// and written only inside the length the record was made for, so a short
// record from an image or the clipboard can neither be over-read nor make
// a store run past its buffer.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "sACTION.h"

namespace model::action {

template <typename T>
bool Covers(WORD length, std::size_t offset) {
    return offset + sizeof(T) <= length;
}

// Reads the value at a parameter offset (counted from the start of the
// parameters); false, with `out` unchanged, when the record is too short.
template <typename T>
bool Read(const sACTION* record, std::size_t offset, T& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!record || !Covers<T>(record->length, offset)) return false;
    std::memcpy(&out, reinterpret_cast<const BYTE*>(record) + ACTION_HEADER_SIZE + offset, sizeof out);
    return true;
}

// Writes the value when the record's length (already set) covers it.
template <typename T>
void Write(sACTION* record, std::size_t offset, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!record || !Covers<T>(record->length, offset)) return;
    std::memcpy(reinterpret_cast<BYTE*>(record) + ACTION_HEADER_SIZE + offset, &value, sizeof value);
}

// Clears the record's parameter bytes.
inline void ClearParameters(sACTION* record) {
    if (record) std::memset(reinterpret_cast<BYTE*>(record) + ACTION_HEADER_SIZE, 0, record->length);
}

}  // namespace model::action
