// Names on the FAT volume: which names can be stored, their 8.3 short forms,
// the long-name checksum and the listing's wildcard match.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "p32ssfdcapp_export.h"
#include "win32/types.h"

namespace memcard::fat {

using ShortName = std::array<char, 11>;  // base and extension, padded with spaces

// A name a new entry may carry: not empty, not "." or "..", no control
// characters, none of " * / : < > ? \ |, nothing from 0x7F up.
P32SSFDCAPP_EXPORT bool isStorableName(std::string_view name);
// An exact upper-case 8.3 name, stored without a long name.
P32SSFDCAPP_EXPORT bool isExactShortName(std::string_view name);
// The 8.3 form of an exact short name (isExactShortName).
P32SSFDCAPP_EXPORT ShortName shortForm(std::string_view name);
// The 8.3 form used to look a component up; nullopt-like false when the
// component does not fit 8.3 without cutting.
P32SSFDCAPP_EXPORT bool lookupShortForm(std::string_view name, ShortName& out);

// The short name for a name that needs a long one: `tail` 0 asks whether the
// plain form is lossless (then it is returned); otherwise the base is cut and
// "~tail" appended. `lossy` tells whether a tail is needed at all.
P32SSFDCAPP_EXPORT ShortName generatedShortName(std::string_view longName, unsigned tail, bool& lossy);

// "BASE.EXT" without the padding (no dot when the extension is empty).
P32SSFDCAPP_EXPORT std::string displayName(const ShortName& name);

P32SSFDCAPP_EXPORT BYTE longNameChecksum(const ShortName& name);

// "*" any run (the pattern character after it is literal, also "?"), "?"
// any one character; letters match whatever their case.
P32SSFDCAPP_EXPORT bool matchesPattern(std::string_view pattern, std::string_view name);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace memcard::fat
