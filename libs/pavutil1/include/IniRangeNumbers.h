// Number lists in INI values and string resources: "30.30.64", "1,2;3".
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"

extern "C" {

// Parses a list of numbers into out (length elements, at least 3):
//   out[0] = number of groups (';' ends a group),
//   out[1] = number of values of the first groups' running count (',' and '.'
//            separate values; the count is written at each separator),
//   out[2...] = the values in order (decimal, or hexadecimal after "0x").
// The text is defaultText itself when fileName and section are both null,
// otherwise the INI value (defaultText when the key is missing).
// Returns 0 when parsed, 1 on failure: bad arguments, nothing read, more
// values than out holds, or a token longer than 50 characters.
P32PAVUTIL1_EXPORT DWORD GetIniRangeNumbers(LPCSTR fileName, LPCSTR section, LPCSTR key, LPCSTR defaultText, LONG* out,
                                            DWORD length);
}
