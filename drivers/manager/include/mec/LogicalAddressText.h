// The text a plug-in writes for an address, as the user reads and types it.
#pragma once

#include <string>

#include "mec_export.h"
#include "mec/MECPlcDriver.h"

// Empty when the plug-in writes none. The plug-ins write at most a path's
// length of address text; a longer one is cut there.
MEC_EXPORT std::string LogicalAddressText(MECPlcDriver& driver, uPLCSETUP* setup, uPLCADR& address);
