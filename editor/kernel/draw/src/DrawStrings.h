// Texts of this library's own string table.
#pragma once

#include <string>

#include "win32/types.h"

namespace draw {

// The text of a string id; empty when missing.
std::string LoadDrawString(UINT id);

}  // namespace draw
