// The dialog library's place in the resource chain and its texts.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace reportdialogs {

// A string of the resource chain (the program's table first); empty when none has it.
CString LoadText(UINT id);

}  // namespace reportdialogs
