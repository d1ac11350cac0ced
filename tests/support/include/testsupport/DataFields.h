// Packed data field records (111 bytes) for the tests and benchmarks that
// build pages by hand. The controller address part follows the readable form
// of the codec tests' field plug-in: bytes 63-67 the generic address (memory
// area, then the byte offset), byte 68 the data size class, byte 69 the bit.
#pragma once

#include <array>
#include <cstring>

#include "win32/types.h"

namespace testsupport {

using FieldBytes = std::array<BYTE, 111>;

// A data field (type 2) at column, row of `width` characters whose address
// lies in `area` at controller byte `offset` with the data size class.
inline FieldBytes DataField(BYTE column, BYTE row, BYTE width, BYTE sizeClass, BYTE area = 1, WORD offset = 0) {
    FieldBytes f{};
    f[0] = column;
    f[1] = row;
    f[2] = width;
    f[3] = 1;
    f[4] = 2;
    f[63] = area;
    f[64] = static_cast<BYTE>(offset);
    f[65] = static_cast<BYTE>(offset >> 8);
    f[68] = sizeClass;
    return f;
}

inline void SetLimits(FieldBytes& field, LONG minimum, LONG maximum) {
    std::memcpy(field.data() + 10, &minimum, 4);
    std::memcpy(field.data() + 14, &maximum, 4);
}

}  // namespace testsupport
