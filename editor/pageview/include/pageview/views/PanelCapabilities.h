// What the current panel offers, as the page view's commands ask it for
// their enabling: read from the display record of the panel window record.
#pragma once

#include "pavimopageview_export.h"
#include "win32/types.h"

struct PanelCapabilities {
    bool touchInput = false;
    bool graphicFiles = false;
    bool bitmaps = false;
    bool colouredObjects = false;
    bool touchScreen = false;
    bool trendWindows = false;
    bool meters = false;
    bool graphicPanel = false;
    bool videoInput = false;
    // Major × 100 + minor.
    int firmware = 0;
};

PAVIMOPAGEVIEW_EXPORT PanelCapabilities CurrentPanelCapabilities();
