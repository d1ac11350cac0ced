// Moves a window to the middle of the screen, keeping its size and without
// redrawing it; the left edge is the centred position plus 4, rounded down
// to a multiple of 8.
#pragma once

#include "pavimopanelreportdialogs_export.h"
#include "win32ui/window.h"

PAVIMOPANELREPORTDIALOGS_EXPORT void CenterOnScreen(HWND window);
