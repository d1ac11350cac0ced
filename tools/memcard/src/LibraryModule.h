// The card library's own module, whose string table holds its texts.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace memcard {

HMODULE libraryModule();
// A string of the library's string table; empty when it has none.
CString libraryString(UINT id);

}  // namespace memcard
