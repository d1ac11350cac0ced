// The texts of the ROM options lists turned into the options' numbers, and
// the ROM size of a project with external memory.
#pragma once

#include <optional>
#include <string_view>

#include "pavimoimages_export.h"
#include "win32/types.h"

namespace images {

// A flash type's name: the number after its last blank, in KB; 524288 when
// the name has no blank or the number is 0.
PAVIMOIMAGES_EXPORT DWORD MemorySizeFromText(std::string_view text);

// A firmware entry ("4.60b", "5"): major << 24 | minor << 16 | letter << 8.
// Without a minor number the minor repeats the major; an empty text gives 0.
PAVIMOIMAGES_EXPORT DWORD FirmwareVersionFromText(std::string_view text);

// The external memory code at project byte 404: 1 to 11 mean 2^k MB.
// Nothing for 0 (no external memory) and for a code outside that range.
PAVIMOIMAGES_EXPORT std::optional<DWORD> ExternalMemoryRomSize(BYTE code);

// The flash type value of "ExternalMem" as it enables OK with "&Both":
// something must remain once every '0' and ',' is removed.
PAVIMOIMAGES_EXPORT bool FlashTypeValueUsable(std::string_view value);

}  // namespace images
