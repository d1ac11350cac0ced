// The text objects' library: its own strings, found by number in its own
// resources first (some numbers mean other texts in the host's).
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace textobjects {

CString OwnString(UINT id);
// The library's own module, for its menus.
HINSTANCE OwnModule();

}  // namespace textobjects
