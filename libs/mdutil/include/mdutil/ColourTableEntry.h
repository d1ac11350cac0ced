// One named colour of a colour picker's table: the colour and its name.
#pragma once

#include "win32ui/gdi.h"

struct ColourTableEntry {
    COLORREF crColour;
    char szName[64];
};
static_assert(sizeof(ColourTableEntry) == 68, "a colour followed by a 64-character name");
