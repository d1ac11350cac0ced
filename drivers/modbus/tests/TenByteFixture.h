// Addresses of the 10-byte member (node, format, area, offset, 1-based bit,
// byte index) for the plug-ins that keep their addresses in it.
#pragma once

#include <cstring>

#include "uPLCADR.h"
#include "win32/types.h"

namespace ten_byte {

inline uPLCADR addressOf(WORD area, WORD offset, WORD format, WORD bit = 0, BYTE byteIndex = 0) {
    uPLCADR a{};
    std::memcpy(a.bytes + 1, &format, 2);
    std::memcpy(a.bytes + 3, &area, 2);
    std::memcpy(a.bytes + 5, &offset, 2);
    std::memcpy(a.bytes + 7, &bit, 2);
    a.bytes[9] = byteIndex;
    return a;
}
inline WORD wordAt(const uPLCADR& a, std::size_t at) { return static_cast<WORD>(a.bytes[at] | a.bytes[at + 1] << 8); }
inline WORD formatOf(const uPLCADR& a) { return wordAt(a, 1); }
inline WORD areaOf(const uPLCADR& a) { return wordAt(a, 3); }
inline WORD offsetOf(const uPLCADR& a) { return wordAt(a, 5); }
inline WORD bitOf(const uPLCADR& a) { return wordAt(a, 7); }

}  // namespace ten_byte
