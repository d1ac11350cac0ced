// The family's parts of the controller reference page: the data block as the
// page's second number, and for "Time & Date" fields the "Type" list of
// clock elements (406, label 413, spin 419) in place of the address text.
#include "SaiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::saia;

namespace {

enum : int { kClockList = 406, kClockLabel = 413, kClockSpin = 419 };
// Strings 1151 to 1158 name the clock elements 1 to 8 of the "Type" list.
constexpr UINT kClockNameBase = 1150;
constexpr WORD kDataBlockArea = 8;

WORD modelOf(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : WORD{1};
}

// The clock element kept within its area's range (wrapping as the spin
// does), or 0 where the field has none; a field that gains one starts at 1.
void settleClockElement(WORD model, uPLCADR& address) {
    BYTE& element = address.bytes[kClockElementByte];
    const WORD area = AddressArea(address);
    if (!UsesClockElement(model, area, AddressFormat(address))) {
        element = 0;
        return;
    }
    if (element == 0) element = 1;
    element = static_cast<BYTE>(SpinClockElement(model, element, area, 2));
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    if (!KeepsClockElements()) {
        for (const int id : {kClockList, kClockLabel, kClockSpin}) ShowAndEnablePageControl(page, id, false);
        return;
    }
    const WORD model = modelOf(context);
    uPLCADR& address = field->address;
    settleClockElement(model, address);
    const bool clock = UsesClockElement(model, AddressArea(address), AddressFormat(address));
    for (const int id : {kClockList, kClockLabel, kClockSpin}) ShowAndEnablePageControl(page, id, clock);
    for (const int id : {int{kPageAddress}, int{kPageAddressLabel}}) ShowPageControl(page, id, !clock);
    std::vector<LONG> elements;
    for (LONG e = 1; e <= kClockElementCount; ++e) elements.push_back(e);
    FillCodeList(page, kClockList, kClockNameBase, elements, address.bytes[kClockElementByte]);
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool) {
    if (id != kClockList || !KeepsClockElements()) return false;
    if (code != CBN_SELCHANGE && code != CBN_SELENDOK) return true;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return true;
    BYTE& element = field->address.bytes[kClockElementByte];
    element = static_cast<BYTE>(ChosenCode(page, kClockList, element));
    return true;
}

bool spin(HWND page, _tagDEFIELD& context, HWND control, int direction) {
    if (control == nullptr || control != GetDlgItem(page, kClockSpin) || !KeepsClockElements()) return false;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return true;
    uPLCADR& address = field->address;
    const WORD model = modelOf(context);
    BYTE& element = address.bytes[kClockElementByte];
    element = static_cast<BYTE>(SpinClockElement(model, element, AddressArea(address), direction));
    SetFocus(control);
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

}  // namespace

namespace plc::saia {

void SetSaiaPage(DriverDescription& d) {
    auto& page = d.variants.page;
    page.form = PageForm::Common;
    page.baseSign = BaseSignRule::Always;
    page.maxBitItems = 32;
    page.checksVersion = true;
    page.refreshesAtStart = true;
    page.dataBlockArea = kDataBlockArea;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
    d.pageHooks.spin = spin;
}

}  // namespace plc::saia
