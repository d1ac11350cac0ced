// The project's tag table as the address exports read it: a count and a
// movable block of 45-byte tag records (id word at 0, the tag's 32-byte
// address record at 4).
#pragma once

#include <optional>

#include "sPROJECT.h"
#include "uPLCADR.h"

namespace plc {

// The address of the tag with that id; nullopt when the project holds no
// such tag or its table is damaged.
std::optional<uPLCADR> FindTagAddress(const sPROJECT* project, WORD tagId);

}  // namespace plc
