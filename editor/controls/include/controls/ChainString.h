// A string of the resource chain's string tables (the program's first, then
// every library's), however long; empty when no module has it.
#pragma once

#include "pavimocontrols_export.h"
#include "afx/CString.h"

namespace controls {

PAVIMOCONTROLS_EXPORT CString LoadChainString(UINT id);

}  // namespace controls
