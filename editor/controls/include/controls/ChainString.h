// A string of the resource chain's string tables (the program's first, then
// every library's), however long; empty when no module has it.
#pragma once

#include "afx/CString.h"

namespace controls {

CString LoadChainString(UINT id);

}  // namespace controls
