// The CoDeSys v3 address member as the tests write and read it: the 12-byte
// fields, then the native format, the count and the array flag.
#pragma once

#include <cstring>

#include "uPLCADR.h"

struct Symbol {
    WORD area = 0;
    DWORD offset = 0;
    WORD format = 0;
    WORD bit = 0;
    BYTE byteIndex = 0;
    WORD native = 0;
    WORD count = 0;
    BYTE array = 0;
};

inline uPLCADR addressOf(const Symbol& s) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &s.format, 2);
    std::memcpy(a.bytes + 3, &s.area, 2);
    std::memcpy(a.bytes + 5, &s.offset, 4);
    std::memcpy(a.bytes + 9, &s.bit, 2);
    a.bytes[11] = s.byteIndex;
    std::memcpy(a.bytes + 12, &s.native, 2);
    std::memcpy(a.bytes + 14, &s.count, 2);
    a.bytes[16] = s.array;
    return a;
}

inline Symbol symbolOf(const uPLCADR& a) {
    Symbol s;
    std::memcpy(&s.format, a.bytes + 1, 2);
    std::memcpy(&s.area, a.bytes + 3, 2);
    std::memcpy(&s.offset, a.bytes + 5, 4);
    std::memcpy(&s.bit, a.bytes + 9, 2);
    s.byteIndex = a.bytes[11];
    std::memcpy(&s.native, a.bytes + 12, 2);
    std::memcpy(&s.count, a.bytes + 14, 2);
    s.array = a.bytes[16];
    return s;
}
