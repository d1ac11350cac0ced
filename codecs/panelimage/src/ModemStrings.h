// The modem string block: the pass-through settings and the nine modem strings.
#pragma once

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kModemFixedSize = 109;
inline constexpr DWORD kModemStringCap = 80;

// Always written: the offset one past the last string (cursor + 109 without strings).
DWORD WriteModemStrings(sPROJECT& project, Image& image, DWORD cursor);

}  // namespace saveget
