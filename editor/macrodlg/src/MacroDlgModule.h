// The dialog library's own module.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace macrodlg {

// A text of the library's string table; empty when missing.
CString OwnString(UINT id);

}  // namespace macrodlg
