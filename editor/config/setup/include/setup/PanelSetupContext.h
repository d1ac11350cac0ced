// The three values every page of the panel setup sheet reads: the model
// chosen, its description file and the firmware version. The sheet writes
// them while it runs; the pages and the control routines only read them.
#pragma once

#include <string>

#include "pavimopanelsetup_export.h"

namespace model {
class CPanelFile;
}

namespace setup {

struct PanelSetupContext {
    std::string modelName;
    // The sheet's current model file; not owned here, null while none is open.
    const model::CPanelFile* panelFile = nullptr;
    // major x 100 + minor (4.50 is 450).
    int firmwareVersion = 0;
};

PAVIMOPANELSETUP_EXPORT PanelSetupContext& CurrentPanelSetup();

}  // namespace setup
