// The reference page's parts: the axis index as the page's second number
// (405 with spin 418), shown with model 2 outside the areas that have none
// to choose, labelled "Input Set Nr." for Tell Input and "Axis" elsewhere;
// the command areas reported to the host as the page is left.
#include "Galil.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReferencePage.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::galil {
namespace {

constexpr int kIndexEdit = 405, kIndexLabel = 412, kIndexSpin = 418;

bool indexShown(WORD model, WORD area) {
    if (model != AXIS_INDEX) return false;
    const bool none = area == kVariables || area == kPanelArray || area == 11 || (area >= kStatusByte && area <= 38) ||
                      (area >= 43 && area <= kMacro);
    return !none;
}

void refresh(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD model = ModelOf(&context.nodeSetup), area = AddressArea(field->address);
    const bool shown = indexShown(model, area);
    for (const int id : {kIndexEdit, kIndexLabel, kIndexSpin})
        if (HWND control = GetDlgItem(page, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    SetDlgItemText(page, kIndexLabel, area == kInputs ? "Input Set Nr." : "Axis");
}

}  // namespace

void SetGalilPage(DriverDescription& d) {
    PageVariants& page = d.variants.page;
    page.form = PageForm::Common;
    page.baseSign = BaseSignRule::OnChange;
    page.secondNumber = true;
    page.secondNumberOnlyWithBlocks = true;
    page.areaReport = AreaReport::OnLeave;
    d.pageHooks.refresh = refresh;
}

}  // namespace plc::galil
