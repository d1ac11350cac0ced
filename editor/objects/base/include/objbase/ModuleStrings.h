// The strings of one object library: each library keeps texts of its own
// under ids that another library may use for something else, so it reads
// them from its own module, named by an address inside it.
#pragma once

#include "pavimoobjectbase_export.h"
#include "afx/CString.h"
#include "win32/types.h"

// String `id` of the module that holds `anchor`; empty when it has none.
PAVIMOOBJECTBASE_EXPORT CString LoadModuleString(const void* anchor, UINT id);
