// The family's parts of the reference page, as the member's settings ask:
// a command field's format and address text are the area's alone, some
// areas show no address text, and an area may make the field an ASCII field.
#include <algorithm>

#include "WordArea.h"
#include "plcframework/AddressLayout.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::wordarea {
namespace {

constexpr int kFormatList = 402, kFormatLabel = 448, kAddressText = 407, kAddressLabel = 414, kHostFieldTypes = 401;
constexpr BYTE kAsciiDisplay = 2;

void show(HWND page, int id, bool visible) {
    if (HWND control = GetDlgItem(page, id)) ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}
void enable(HWND page, int id, bool enabled) {
    if (HWND control = GetDlgItem(page, id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

// The host's field-type list shows the type the page gave the field.
void selectHostFieldType(HWND page, BYTE type) {
    HWND list = GetDlgItem(GetParent(page), kHostFieldTypes);
    if (list == nullptr) return;
    const LRESULT count = SendMessage(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == type) {
            SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
}

void refresh(HWND page, _tagDEFIELD& context) {
    auto* field = win32::resolveAs<tagFIELDREC>(context.field);
    if (field == nullptr) return;
    const Member& member = ThisMember();
    const WORD area = AddressArea(field->address);
    if (area < 1 || area > member.areaCount) return;
    const bool command = member.areas[area].commandTable != 0;
    for (const int id : {kFormatList, kFormatLabel, kAddressText, kAddressLabel}) enable(page, id, !command);
    const auto& hidden = member.areasWithoutAddressText;
    const bool noText = std::find(hidden.begin(), hidden.end(), area) != hidden.end();
    show(page, kAddressText, !noText);
    show(page, kAddressLabel, !noText);
    if (member.asciiArea != 0 && area == member.asciiArea && field->display.displayType != kAsciiDisplay) {
        field->display.displayType = kAsciiDisplay;
        selectHostFieldType(page, kAsciiDisplay);
    }
}

}  // namespace

void SetWordAreaPage(DriverDescription& d) { d.pageHooks.refresh = refresh; }

}  // namespace plc::wordarea
