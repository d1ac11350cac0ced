// The text library's own module, for the few texts it must read from its own
// string table rather than through the resource chain.
#pragma once

#include "win32/types.h"

namespace text {
HINSTANCE TextModuleHandle();
}  // namespace text
