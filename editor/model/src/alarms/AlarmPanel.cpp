/*
 * Tests bits of a display record and derives from them the colour mode that palette look-ups take.
 */
#include "model/alarms/AlarmPanel.h"

#include "model/panel/PanelDisplayData.h"
#include "modelservices/PanelPalette.h"

namespace model::alarms {

bool IsColourDisplay(const sDISPLAYREC& record) { return (record.displayFlags & DISPLAY_FLAG_FOUR_COLOURS) != 0; }
bool HasTrueTypeText(const sDISPLAYREC& record) { return (record.displayFlags & DISPLAY_FLAG_TRUETYPE_TEXT) != 0; }
bool HasEnhancedAlarms(const sDISPLAYREC& record) { return (record.displayFlags & DISPLAY_FLAG_ENHANCED_ALARMS) != 0; }
bool HasPixelZOrder(const sDISPLAYREC& record) { return (record.capabilities & DISPLAY_CAP_PIXEL_ZORDER) != 0; }

bool IsDeepColourPanel() {
    const sDISPLAYREC& current = CurrentDisplayRecord();
    return HasTrueTypeText(current) && current.colourCode >= 8;
}

BYTE ClassColourMode(const sDISPLAYREC& record) {
    if (!IsColourDisplay(record)) return kModeMonochrome;
    // Asks about the current display, not `record`, and comes before the colour code test, so a
    // deep panel wins over code 3.
    if (IsDeepColourPanel()) return kModeDeep;
    return record.colourCode == 3 ? kModeEight : kModeSixteen;
}

BYTE TextColourMode(const sDISPLAYREC& record) {
    if (!IsColourDisplay(record)) return kModeMonochrome;
    // Goes by the record's code alone: code 8 without TrueType text is deep here, but sixteen
    // colours in ClassColourMode.
    if (record.colourCode >= 8) return kModeDeep;
    return record.colourCode == 3 ? kModeEight : kModeSixteen;
}

int PanelBlackIndex(int mode) { return CurrentPanelPalette().GetPaletteIndex(kBlack, mode); }
int PanelWhiteIndex(int mode) { return CurrentPanelPalette().GetPaletteIndex(kWhite, mode); }

}  // namespace model::alarms
