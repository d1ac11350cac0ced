// The ISaGRAF plug-in's address member as the tests build and read it:
// slave 0, format 1-2, area 3-4, offset 5-6, the 1-based bit at 7-8, the
// byte index at 9 and the network address at 10-11.
#pragma once

#include <cstring>

#include "uPLCADR.h"
#include "win32/types.h"

namespace isagraf_test {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kTime };
enum Area : WORD { kDigitalIo = 1, kDi16 = 2, kDo = 4, kAnalogIo = 8, kMessage = 13, kBoolean = 14, kInteger = 15,
                   kReal = 16, kTimer = 17 };

struct Fields {
    WORD format;
    WORD area;
    WORD offset;
    WORD bit;
    BYTE byteIndex;
    WORD network;
    bool operator==(const Fields&) const = default;
};

inline uPLCADR addressOf(const Fields& f) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &f.format, 2);
    std::memcpy(a.bytes + 3, &f.area, 2);
    std::memcpy(a.bytes + 5, &f.offset, 2);
    std::memcpy(a.bytes + 7, &f.bit, 2);
    a.bytes[9] = f.byteIndex;
    std::memcpy(a.bytes + 10, &f.network, 2);
    return a;
}

inline Fields fieldsOf(const uPLCADR& a) {
    Fields f{};
    std::memcpy(&f.format, a.bytes + 1, 2);
    std::memcpy(&f.area, a.bytes + 3, 2);
    std::memcpy(&f.offset, a.bytes + 5, 2);
    std::memcpy(&f.bit, a.bytes + 7, 2);
    f.byteIndex = a.bytes[9];
    std::memcpy(&f.network, a.bytes + 10, 2);
    return f;
}

}  // namespace isagraf_test
