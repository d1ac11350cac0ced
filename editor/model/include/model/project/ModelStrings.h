// The data model's texts, read from its own string table.
#pragma once

#include <string>

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

// The text of a string id of the model's string table; empty when missing.
PAVIMOMODEL_EXPORT std::string LoadModelString(UINT id);

}  // namespace model
