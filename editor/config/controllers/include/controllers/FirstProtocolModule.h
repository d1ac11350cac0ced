// The switch of the first protocol's plug-in: the new module becomes the
// kept module and its defaults fill the working copy of the target setup
// and the default field record from which new fields start.
#pragma once

#include <string>

#include "pavimocontrollers_export.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"

namespace controllers {

// Loads the plug-in file; false, with the kept module and the default field
// record as they were, when it cannot be loaded. A plug-in without 64 LEDs
// cuts the LED area of `currentProject` (when given) to 4 bytes.
PAVIMOCONTROLLERS_EXPORT bool LoadFirstProtocolModule(const std::string& fileName, sTARGSETUP& workingCopy,
                                                      sTARGSETUP* currentProject);

// Makes the panel's internal controller plug-in (driver 89) the first
// protocol's: it becomes the kept module, the working copy loses its node
// list and takes the plug-in's defaults, new fields address the internal
// controller (protocol code 0x8000), and the project's internal controller
// record (when `project` has one) takes the new setup. False, with nothing
// changed, when the plug-in cannot be loaded or is the first protocol's
// already (its project code is byte 81 of the working copy).
PAVIMOCONTROLLERS_EXPORT bool UseInternalDriverAsFirst(sTARGSETUP& workingCopy, const sPROJECT* project);

}  // namespace controllers
