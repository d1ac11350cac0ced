// The program-wide display properties of the current panel model that the
// macro editor and the key dialog read, kept in step with the document by
// the editor (distinct from the panel's 120-byte display record).
#pragma once

#include "pavimoservices_export.h"
#include "win32/types.h"

namespace model {

struct PanelDisplayProperties {
    // Byte 34, bit 3: the panel offers the data-entry pop-up.
    bool popupSupport = false;
    // The int16 at 40: 0 and 2 hide the key dialog's Delete button; 2 or
    // less hides the data-entry pop-up command.
    SHORT keyDialogValue = 0;
    // Bytes 44 and 45: the firmware version the panel model keys are read
    // under (major × 100 + minor).
    BYTE firmwareMajor = 0;
    BYTE firmwareMinor = 0;
    // The flag word at 48; bit 0x80: pixel-graphics objects.
    WORD flags = 0;
};

inline constexpr WORD kDisplayPixelObjects = 0x80;

PAVIMOSERVICES_EXPORT PanelDisplayProperties& CurrentPanelDisplayProperties();

}  // namespace model
