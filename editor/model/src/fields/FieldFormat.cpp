// The format painter of data fields: one remembered header for all fields.
#include <cstring>

#include "model/fields/FieldRec.h"
#include "modelservices/PanelPalette.h"

namespace {

sOBHDR& RememberedFormat() {
    static sOBHDR format{};
    return format;
}

// A colour index of the remembered header as the nearest index of a mode.
BYTE NearestIndex(BYTE index, BYTE mode) {
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const LONG colour = palette.GetPaletteColor(index, mode);
    if (colour == model::kNoColour) return index;
    const LONG nearest = palette.GetPaletteColor(palette.GetPaletteIndex(colour, mode), mode);
    return static_cast<BYTE>(palette.GetPaletteIndex(nearest == model::kNoColour ? colour : nearest, mode));
}

}  // namespace

void CFieldRec::CopyFormat(const sOBHDR& header) { std::memcpy(&RememberedFormat(), &header, sizeof header); }

void CFieldRec::PasteFormat() {
    const sOBHDR& format = RememberedFormat();
    sOBHDR* header = GetRecord();
    if (!header || format.format == 0) return;
    header->colour3 = NearestIndex(format.colour3, header->paletteKind);
    header->colour2 = NearestIndex(format.colour2, header->paletteKind);
    header->drawMode = format.drawMode;
}
