// Conversions between the OEM and the ANSI code page, as file names are kept
// in OEM characters by some callers.
#pragma once

#include <string>
#include <string_view>

#include "win32/types.h"

namespace pavutil1 {

// Converts the text from one code page to the other into out; false when it
// cannot be converted.
bool convertCodePage(std::string_view text, UINT from, UINT to, std::string& out);

}  // namespace pavutil1
