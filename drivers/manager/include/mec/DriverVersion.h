// The version entry of a plug-in (its string-table entry 1): "c.v" or
// "p.c.v" with project code c and version byte v. When v is 0 the firmware
// version comes from string-table entries 6 and 7 instead.
#pragma once

#include <string_view>

#include "mec_export.h"
#include "win32/types.h"

namespace mec {

struct DriverVersion {
    bool valid = false;     // one or two dots and numbers 0 to 255
    BYTE projectCode = 0;   // 0 when not valid
    BYTE versionByte = 0;   // 0 when not valid
    WORD versionWord() const { return static_cast<WORD>(projectCode * 256 + versionByte); }
};

MEC_EXPORT DriverVersion parseDriverVersion(std::string_view entry);

// The project code that a loaded plug-in states in its version entry; 0 for
// a null module, a missing entry or a malformed one.
BYTE projectCodeOf(HINSTANCE module);

}  // namespace mec
