// The ADS address member as the tests write and read it: the 12-byte fields,
// then the array flag, the element index and the array's bounds.
#pragma once

#include <cstring>

#include "uPLCADR.h"

struct AdsAddress {
    WORD area = 0;
    DWORD offset = 0;
    WORD format = 0;
    WORD bit = 0;
    BYTE array = 0;
    WORD index = 0;
    WORD lower = 0;
    WORD upper = 0;
};

inline uPLCADR addressOf(const AdsAddress& s) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &s.format, 2);
    std::memcpy(a.bytes + 3, &s.area, 2);
    std::memcpy(a.bytes + 5, &s.offset, 4);
    std::memcpy(a.bytes + 9, &s.bit, 2);
    a.bytes[12] = s.array;
    std::memcpy(a.bytes + 13, &s.index, 2);
    std::memcpy(a.bytes + 15, &s.lower, 2);
    std::memcpy(a.bytes + 17, &s.upper, 2);
    return a;
}

inline AdsAddress adsOf(const uPLCADR& a) {
    AdsAddress s;
    std::memcpy(&s.format, a.bytes + 1, 2);
    std::memcpy(&s.area, a.bytes + 3, 2);
    std::memcpy(&s.offset, a.bytes + 5, 4);
    std::memcpy(&s.bit, a.bytes + 9, 2);
    s.array = a.bytes[12];
    std::memcpy(&s.index, a.bytes + 13, 2);
    std::memcpy(&s.lower, a.bytes + 15, 2);
    std::memcpy(&s.upper, a.bytes + 17, 2);
    return s;
}
