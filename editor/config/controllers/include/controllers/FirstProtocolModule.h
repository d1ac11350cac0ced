// The switch of the first protocol's plug-in: the new module becomes the
// kept module and its defaults fill the working copy of the target setup
// and the default field record from which new fields start.
#pragma once

#include <string>

#include "sTARGSETUP.h"

namespace controllers {

// Loads the plug-in file; false, with the kept module and the default field
// record as they were, when it cannot be loaded. A plug-in without 64 LEDs
// cuts the LED area of `currentProject` (when given) to 4 bytes.
bool LoadFirstProtocolModule(const std::string& fileName, sTARGSETUP& workingCopy, sTARGSETUP* currentProject);

}  // namespace controllers
