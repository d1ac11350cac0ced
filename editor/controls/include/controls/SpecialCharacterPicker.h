// The project's special-character picker as the dialogs with a text edit
// see it: shown on request, it inserts the characters the user picks into
// the target it is given. The picker installs itself; without one, asking
// for it does nothing.
#pragma once

#include "pavimocontrols_export.h"

class ICharInsertTarget;

namespace controls {

class SpecialCharacterPicker {
public:
    virtual ~SpecialCharacterPicker() = default;
    // Shows the picker on top without moving or resizing it, inserting into
    // the target (null: nowhere).
    virtual void ShowFor(ICharInsertTarget* target) = 0;
    // Hands the picker to another target (null: nowhere) without showing
    // it: a closed picker stays closed when the window that asked goes.
    virtual void SetTarget(ICharInsertTarget* target) = 0;
};

PAVIMOCONTROLS_EXPORT SpecialCharacterPicker* CurrentSpecialCharacterPicker();
PAVIMOCONTROLS_EXPORT void SetCurrentSpecialCharacterPicker(SpecialCharacterPicker* picker);

}  // namespace controls
