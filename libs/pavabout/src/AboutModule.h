// The library's own module: where its resources are found, and its texts.
#pragma once

#include <string>

#include "win32/types.h"

namespace pavabout {

HINSTANCE aboutModule();

// A string of the library's table; empty when it has none.
std::string loadAboutString(UINT id);

}  // namespace pavabout
