/*
 * A sized field that shows its value as a bar, upright or lying according to the rectangle it is
 * given.
 */
#include "afx/CArchive.h"
#include "model/fields/BarGraphField.h"

#include "model/fields/FieldDialogs.h"
#include "model/fields/FieldRecord.h"

IMPLEMENT_SERIAL(CBarGraphField, CFieldRec, 0)

namespace {
constexpr BYTE kLimitsInUse = 0x01;
}

void CBarGraphField::SetDefaults() {
    CSizedField::SetDefaults();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    record->fieldClass = model::kFieldTypeValue;
    record->display.displayType = model::kDisplayBarVertical;
    record->display.access &= static_cast<BYTE>(~kLimitsInUse);
}

void CBarGraphField::FitToRect(const model::Rect& r) {
    // A rectangle 40 wide and 100 high gives a vertical bar; a square one counts as horizontal.
    if (tagFIELDREC* record = GetFieldRecord())
        record->display.displayType = r.Height() > r.Width() ? model::kDisplayBarVertical : model::kDisplayBarHorizontal;
}

BOOL CBarGraphField::EditProperties(HWND parent) {
    // Declared outside the lambda because request.field still points to it after the lambda has
    // returned.
    CBarGraphField sheetField;
    return model::RunFieldPropertySheet(*this, parent, [&](tagFIELDREC& edited, model::FieldSheetRequest& request) {
        sheetField.SetFieldRecord(&edited);
        request.field = &sheetField;
        request.limitsPage = true;
    });
}
