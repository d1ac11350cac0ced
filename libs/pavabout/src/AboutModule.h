// The library's own module: where its resources are found, and its texts.
#pragma once

#include <string>

#include "win32/types.h"

namespace pavabout {

HINSTANCE aboutModule();

// A string of the library's table; empty when it has none.
std::string loadAboutString(UINT id);

// Keeps the library loaded for the rest of the process. A splash window
// outlives the call that showed it, and its window procedure lives here,
// while callers may free the library as soon as the call returns.
void pinAboutModule();

}  // namespace pavabout
