// The 4-byte handle and pointer slots of the records a body copies. A reader
// never uses a stored address: it replaces each with its own allocation or
// with zero, and tests only the slots that mark following data for non-zero.
// So the writer stores 1 in a marking slot whose block is there and 0 in
// every other slot: the body then depends on the project's contents alone,
// and a body decoded and encoded again comes out byte for byte the same.
#pragma once

#include <initializer_list>

#include "Bytes.h"

namespace mprj {

inline void markPresence(std::span<BYTE> record, std::initializer_list<std::size_t> slots) {
    for (std::size_t at : slots)
        if (u32(record, at) != 0) put<DWORD>(record, at, 1);
}

inline void clearSlots(std::span<BYTE> record, std::initializer_list<std::size_t> slots) {
    for (std::size_t at : slots) put<DWORD>(record, at, 0);
}

}  // namespace mprj
