#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace fieldsheet {

// A string of the library's own table; empty when it has none.
CString OwnString(UINT id);

}  // namespace fieldsheet
