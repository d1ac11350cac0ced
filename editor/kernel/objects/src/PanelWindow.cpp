/*
 * Holds the process-wide panel window record, palette flag and page row count, and converts fonts
 * between the panel's record and LOGFONT. The three accessors return references to function
 * statics, so a write through one is seen by every later caller.
 */
#include "kernel/objects/PanelWindow.h"

#include <cstdio>

#include "model/panel/PanelDisplayData.h"
#include "win32ui/gdi.h"

sPANELWINDOW& PanelWindow() {
    // Built on the first call, which is when the current display record is taken; it is not
    // fetched again here.
    static sPANELWINDOW record{{}, model::CurrentDisplayRecord()};
    return record;
}

BOOL& PaletteDeviceFlag() {
    static BOOL flag = FALSE;
    return flag;
}

int& CurrentPageRowCount() {
    static int rows = 0;
    return rows;
}

LOGFONT ToLogFont(const PanelLogFont& font) {
    LOGFONT out{};
    out.lfHeight = font.height;
    out.lfWidth = font.width;
    out.lfEscapement = font.escapement;
    out.lfOrientation = font.orientation;
    out.lfWeight = font.weight;
    out.lfItalic = font.italic;
    out.lfUnderline = font.underline;
    out.lfStrikeOut = font.strikeOut;
    out.lfCharSet = font.charSet;
    out.lfOutPrecision = font.outPrecision;
    out.lfClipPrecision = font.clipPrecision;
    out.lfQuality = font.quality;
    out.lfPitchAndFamily = font.pitchAndFamily;
    // A face name too long for the field is cut and still ends in a null character.
    std::snprintf(out.lfFaceName, sizeof out.lfFaceName, "%s", font.faceName);
    return out;
}

// Copies the same thirteen numeric fields and the name as ToLogFont, so a new field must go into
// both.
PanelLogFont FromLogFont(const LOGFONT& font) {
    PanelLogFont out;
    out.height = font.lfHeight;
    out.width = font.lfWidth;
    out.escapement = font.lfEscapement;
    out.orientation = font.lfOrientation;
    out.weight = font.lfWeight;
    out.italic = font.lfItalic;
    out.underline = font.lfUnderline;
    out.strikeOut = font.lfStrikeOut;
    out.charSet = font.lfCharSet;
    out.outPrecision = font.lfOutPrecision;
    out.clipPrecision = font.lfClipPrecision;
    out.quality = font.lfQuality;
    out.pitchAndFamily = font.lfPitchAndFamily;
    std::snprintf(out.faceName, sizeof out.faceName, "%s", font.lfFaceName);
    return out;
}
