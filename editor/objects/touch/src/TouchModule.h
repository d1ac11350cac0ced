// The library's own resources.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

namespace touch {
CString OwnString(UINT id);
}
