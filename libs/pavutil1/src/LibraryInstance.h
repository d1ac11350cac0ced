// The library's own module handle: its dialogs and strings are loaded from it.
#pragma once

#include "win32/types.h"

namespace pavutil1 {

HINSTANCE libraryInstance();

}  // namespace pavutil1
