// The protocol and version triple that each controller plug-in keeps in
// string 1 of its string table.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"

extern "C" {
// "30.30.64" -> 0x1E40 (second and third value when there are three, first
// and second otherwise, one byte each); 0 on failure.
P32PAVUTIL1_EXPORT WORD DecodeLibVersion(HINSTANCE module);
}

namespace pavutil1 {
// The same decoding of a version text; 0 when the text does not parse.
P32PAVUTIL1_EXPORT WORD decodeVersionText(const char* text);
}  // namespace pavutil1
