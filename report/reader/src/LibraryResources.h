// The reader library's own module and its string table.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace rpproject {

HINSTANCE libraryInstance();
CString resourceText(UINT id);

}  // namespace rpproject
