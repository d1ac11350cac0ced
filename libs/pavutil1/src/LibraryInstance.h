// The library's own module handle: its dialogs and strings are loaded from it.
#pragma once

#include "p32pavutil1_export.h"
#include "win32/types.h"

namespace pavutil1 {

P32PAVUTIL1_EXPORT HINSTANCE libraryInstance();

}  // namespace pavutil1
