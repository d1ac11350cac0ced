// The texts of the panel's "display text" macro actions, translated through
// the keyboard tables of the panel font when the panel uses them.
#pragma once

#include "pavimoshell_export.h"
#include "kernel/objects/PanelWindow.h"
#include "sPROJECT.h"

// Every opcode-81 action of the image's key-macro table has its text
// translated, forward (direction 0) or back (1), when the display flags say
// the panel uses its bitmap font's keyboard tables; TRUE when any was.
PAVIMOSHELL_EXPORT BOOL TranslateMacroTexts(sPROJECT* project, int direction, const sPANELWINDOW& panel);
