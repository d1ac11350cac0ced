#include "afx/CArchive.h"
#include "model/fields/NumericFields.h"

#include <algorithm>

#include "model/fields/FieldRecord.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PanelDescription.h"
#include "sDISPLAYREC.h"

IMPLEMENT_SERIAL(CNumericField, CFieldRec, 0)
IMPLEMENT_SERIAL(CTimeField, CFieldRec, 0)
IMPLEMENT_SERIAL(CDateField, CFieldRec, 0)

namespace model {

bool ShowsTrueTypeText(const PanelDescription& panel) {
    return (panel.DisplayFlags() & DISPLAY_FLAG_TRUETYPE_TEXT) && (panel.CapabilityFlags() & DISPLAY_CAP_PIXEL_ZORDER);
}

bool TrueTypeFieldsInUse() {
    const PanelDescription& panel = CurrentPanelDescription();
    return ShowsTrueTypeText(panel) && panel.TrueTypeNumericFields();
}

}  // namespace model

namespace {

constexpr int kLongestAsciiField = 40;
// Table sizes 1, 2, 3, 4 stand for the font bits 00, 11, 01, 10.
constexpr int kSizeOfFontBits[4] = {1, 3, 4, 2};

}  // namespace

void CNumericField::SetDefaults() {
    CSizedField::SetDefaults();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    GetRecord()->alignment = 3;
    Buffer()[172] = 1;
    // The field type belongs to the kind (a stored field is made again from
    // it), not to the defaults a controller plug-in may or may not give.
    record->fieldClass = model::kFieldTypeValue;
    record->display.displayType = model::kDisplayNumeric;
}

void CNumericField::SetRect(const model::Rect& r) {
    const sOBHDR* header = GetRecord();
    if (GetFontKind() != CHUNK_FONT_PANEL || !header) {
        CFieldRec::SetRect(r);
        return;
    }
    model::Rect rect = r;
    const model::Size one = model::CellSizeToPixels(GetCharCellSize(header->gridCode));
    // A rectangle drawn right to left or bottom to top keeps its right or
    // bottom side; any other keeps its left or top side.
    if (std::abs(rect.Width()) < one.cx) {
        if (rect.right < rect.left) rect.right = rect.left - one.cx; else rect.right = rect.left + one.cx;
    }
    if (std::abs(rect.Height()) < one.cy) {
        if (rect.bottom < rect.top) rect.bottom = rect.top - one.cy; else rect.bottom = rect.top + one.cy;
    }
    rect = rect.Normalized();
    const LONG characters = std::max<LONG>(1, rect.Width() / std::max<LONG>(1, one.cx));
    const tagFIELDREC* record = GetFieldRecord();
    if (record && record->display.displayType == model::kDisplayAscii && characters > kLongestAsciiField)
        rect.right = rect.left + kLongestAsciiField * one.cx;
    CFieldRec::SetRect(rect);
}

void CNumericField::CollectCharacters(model::FontCharTable& table) {
    CFieldRec::CollectCharacters(table);
    const tagFIELDREC* record = GetFieldRecord();
    if (!record || kSizeOfFontBits[GetFontBits() & 3] != table.size) return;
    if (record->display.displayType == model::kDisplayAscii) {
        table.MarkRange(0, 255);
        return;
    }
    switch ((record->display.flags & kDispBaseMask) >> kDispBaseShift) {
        case 0: table.MarkText("01"); break;
        case 1: table.MarkRange('0', '7'); break;
        case 2:
            table.MarkRange('0', '9');
            table.MarkText("-.");
            break;
        default:
            table.MarkRange('A', 'F');
            table.MarkRange('0', '9');
            break;
    }
}

BOOL CNumericField::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                      bool showMessage) {
    if (!CFieldRec::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    if (!model::TrueTypeFieldsInUse()) ConvertToPanelFont();
    return TRUE;
}
