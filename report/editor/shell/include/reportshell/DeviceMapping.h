// How report lengths in millimetres become device pixels.
#pragma once
#include "reportshell_export.h"

// What an item is handed to draw with: the device's resolutions, the zoom
// in percent and where the page's top-left corner lies on the device.
struct CMappingRecord {
    float horizontalDpi = 96.0f;
    float verticalDpi = 96.0f;
    int zoom = 100;
    int originX = 0;
    int originY = 0;
};

// The mapping that tables and text styles measure and draw with; the view
// and the printing code set it before laying out or drawing pages.
struct CReportDeviceMapping {
    float horizontalDpi = 96.0f;
    float verticalDpi = 96.0f;
    int offsetX = 0;  // device pixels added to every x
    int offsetY = 0;
};

REPORTSHELL_EXPORT CReportDeviceMapping& GetReportDeviceMapping();
