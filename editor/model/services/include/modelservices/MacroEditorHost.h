// What the macro editor reads of the editor beyond the data model when it
// decides which commands to offer: the controller manager's internal
// controller setting, the panel model's display controls and dimming key,
// and whether any page or special screen holds a trend window. The editor
// installs its own; the built-in host knows none of them.
#pragma once

#include "pavimoservices_export.h"

namespace model {

class MacroEditorHost {
public:
    virtual ~MacroEditorHost() = default;
    // "EnableiPLC" of section "dORO" of the main INI file is non-zero.
    virtual bool InternalControllerEnabled() const { return false; }
    // The panel model's "DisplayControls": bit 0 contrast, bit 1 brightness.
    virtual int DisplayControls() const { return 1; }
    // A panel model file is open and gives a non-zero "DimmingBrightness"
    // for the panel's firmware version.
    virtual bool DimmingBrightness() const { return false; }
    // Some page or special screen holds a trend-window object.
    virtual bool ProjectHasTrendWindow() const { return false; }
};

PAVIMOSERVICES_EXPORT MacroEditorHost& CurrentMacroEditorHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentMacroEditorHost(MacroEditorHost* host);

}  // namespace model
