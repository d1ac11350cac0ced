// The description of a command: a string of the model's string table
// formatted with the command's values (the Windows printf dialect).
#pragma once

#include <string>

#include "win32/types.h"

namespace model {

std::string FormatModelString(UINT id, ...);

}  // namespace model
