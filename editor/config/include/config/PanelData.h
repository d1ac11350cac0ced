// The table of panel displays, read once at start-up from the display
// description file and kept for the whole run.
#pragma once

#include <vector>

#include "pavimoconfig_export.h"
#include "sDISPLAYREC.h"
#include "win32/types.h"

// One 120-byte display record per display the file lists.
using PanelDisplayEntry = sDISPLAYREC;

// Reads the tables of displays and touch screens from the display INI file
// and hands the utility library the program's allocator. 0 after showing
// "Cannot find display definitions" when the file lists no display; 1
// otherwise.
PAVIMOCONFIG_EXPORT int InitPanelData(HINSTANCE instance, LPCSTR displaysIniPath);
// The table read at start-up (empty before and after).
PAVIMOCONFIG_EXPORT const std::vector<PanelDisplayEntry>& GetPanelDisplays();
// Frees the tables (the application's exit).
PAVIMOCONFIG_EXPORT void FreePanelData();
