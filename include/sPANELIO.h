// The panel's local I/O modules: which module types are connected, in
// connection order. The project root points at it (930); the module table it
// names is the panel manager's list of module types.
#pragma once

#include <cstddef>

#include "win32/types.h"

inline constexpr int kPanelIoMaxModules = 8;

#pragma pack(push, 1)
struct sPANELIO {
    BYTE zero;                          // 0
    BYTE moduleCount;                   // 1: connected modules
    WORD modules[kPanelIoMaxModules];   // 2: module identifiers in connection order
    VADDR moduleTable;                  // 18: the sIOMODULE table handed in when the record was made
    WORD moduleTableCount;              // 22: its entries
};
#pragma pack(pop)

static_assert(sizeof(sPANELIO) == 24);
static_assert(offsetof(sPANELIO, moduleTable) == 18);
static_assert(offsetof(sPANELIO, moduleTableCount) == 22);
