// What the field base does with characters and fonts: the characters a
// date or time field shows, the font size a rectangle calls for, and the
// return of a TrueType field to the panel font.
#include <algorithm>

#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PanelDescription.h"

namespace {

// Table sizes 1, 2, 3, 4 stand for the font bits 00, 11, 01, 10.
constexpr int kSizeOfFontBits[4] = {1, 3, 4, 2};

}  // namespace

void CFieldRec::CollectCharacters(model::FontCharTable& table) {
    const tagFIELDREC* record = GetFieldRecord();
    // A field adds its characters only to the table of its own font size: font bits 01 select size
    // 3, so a table of size 2 gets nothing from it.
    if (!record || kSizeOfFontBits[GetFontBits() & 3] != table.size) return;
    if (record->fieldClass == model::kFieldTypeDate) {
        table.MarkRange('0', '9');
        table.MarkText("/-.");
    } else if (record->fieldClass == model::kFieldTypeTime) {
        table.MarkRange('0', '9');
        table.Mark(':');
    }
}

// The size codes do not rise with the size: 3 needs at least 8 by 8 cells, 2 needs 4 by 4 and 4
// needs 2 by 2, so they are tried in that order. With 8 by 8 pixel characters, a rectangle 64 wide
// and 40 high has 8 columns and 5 rows and gets size 2, if the panel offers large sizes.
void CFieldRec::FitToRect(const model::Rect& r) {
    sOBHDR* header = GetRecord();
    if (!header) return;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const LONG rows = r.Height() / std::max(1, panel.CharHeight());
    const LONG columns = r.Width() / std::max(1, panel.CharWidth());
    BYTE size = 1;
    if (panel.OffersLargeFontSizes() && rows > 7 && columns > 7) {
        size = 3;
    } else if (panel.OffersLargeFontSizes() && rows > 3 && columns > 3) {
        size = 2;
    } else if (panel.OffersFontSize4() && rows > 1 && columns > 1) {
        size = 4;
    }
    header->gridCode = size;
}

void CFieldRec::ConvertToPanelFont() {
    // Read before UsePanelFont, which changes the font kind this test depends on.
    const bool wasPanelFont = GetFontKind() == CHUNK_FONT_PANEL;
    UsePanelFont();
    sOBHDR* header = GetRecord();
    if (wasPanelFont || !header) return;
    const LONG charHeight = model::CurrentPanelDescription().CharHeight();
    const LONG charWidth = model::CurrentPanelDescription().CharWidth();
    const LONG h = header->height;
    BYTE size = 1;
    if (h >= charHeight * GetCharCellSize(3).cy) {
        size = 3;
    } else if (h >= charHeight * GetCharCellSize(2).cy) {
        size = 2;
    } else if (h >= charHeight * GetCharCellSize(4).cy) {
        size = 4;
    }
    header->gridCode = size;
    const model::Size step = GetCharCellSize(size);
    // The old width is kept as nearly as whole characters allow, with at least one. A width of 100
    // with 8-pixel cells and characters two cells wide gives 100 / 16 = 6 characters, so 12 cells.
    const LONG columns = std::max<LONG>(1, header->width / std::max<LONG>(1, step.cx * charWidth));
    SetSizeInCells({columns * step.cx, step.cy});
}
