// The ProConOS address member as the tests write and read it: node, format,
// area, the key at 9, the bit at 13, the flags byte at 15 (byte position in
// bits 0-1, array element bit 2), element index and bounds.
#pragma once

#include <cstring>

#include "uPLCADR.h"

struct KeyedAddress {
    WORD area = 0;
    DWORD key = 0;
    WORD format = 0;
    WORD bit = 0;
    BYTE flags = 0;
    WORD index = 0;
    WORD lower = 0;
    WORD upper = 0;
};

inline uPLCADR addressOf(const KeyedAddress& s) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &s.format, 2);
    std::memcpy(a.bytes + 3, &s.area, 2);
    std::memcpy(a.bytes + 9, &s.key, 4);
    std::memcpy(a.bytes + 13, &s.bit, 2);
    a.bytes[15] = s.flags;
    std::memcpy(a.bytes + 16, &s.index, 2);
    std::memcpy(a.bytes + 18, &s.lower, 2);
    std::memcpy(a.bytes + 20, &s.upper, 2);
    return a;
}

inline KeyedAddress keyedOf(const uPLCADR& a) {
    KeyedAddress s;
    std::memcpy(&s.format, a.bytes + 1, 2);
    std::memcpy(&s.area, a.bytes + 3, 2);
    std::memcpy(&s.key, a.bytes + 9, 4);
    std::memcpy(&s.bit, a.bytes + 13, 2);
    s.flags = a.bytes[15];
    std::memcpy(&s.index, a.bytes + 16, 2);
    std::memcpy(&s.lower, a.bytes + 18, 2);
    std::memcpy(&s.upper, a.bytes + 20, 2);
    return s;
}
