// Texts that records keep in blocks of the process-wide address table.
#pragma once

#include <string>
#include <string_view>

#include "platform_win32_export.h"
#include "win32/types.h"

namespace win32 {

// The zero-ended text at an address. A text without its zero ends with its
// block; an address that names no live block reads as "".
PLATFORM_WIN32_EXPORT std::string textAt(VADDR address);
// The same text in place, for readers that only look at it; valid while its
// block lives.
PLATFORM_WIN32_EXPORT std::string_view textViewAt(VADDR address);

}  // namespace win32
