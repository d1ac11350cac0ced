// Texts of this library's own string table.
#pragma once

#include "pavimoalarmgrids_export.h"
#include "afx/CString.h"

namespace alarms {

// The string `id` of the grid editors' resources; empty when missing.
CString LoadText(UINT id);

// The module that holds the grid editors' resources (strings, pictures, icons).
PAVIMOALARMGRIDS_EXPORT HINSTANCE ResourceModule();

}  // namespace alarms
