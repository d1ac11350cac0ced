// The FPC member's parts of the reference page: a command field's format and
// address text are the area's alone, the password areas have no address
// text, and the string area makes the field an ASCII field.
#include "Fpc.h"
#include "plcframework/AddressLayout.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::fpc {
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
    const WORD area = AddressArea(field->address);
    const bool command = area >= kRunProgram && area <= kPasswordUnlock;
    const bool password = area == kPasswordLock || area == kPasswordUnlock;
    for (const int id : {kFormatList, kFormatLabel, kAddressText, kAddressLabel}) enable(page, id, !command);
    show(page, kAddressText, !password);
    show(page, kAddressLabel, !password);
    if (area == kString && field->display.displayType != kAsciiDisplay) {
        field->display.displayType = kAsciiDisplay;
        selectHostFieldType(page, kAsciiDisplay);
    }
}

}  // namespace

void FpcPage(DriverDescription& d) { d.pageHooks.refresh = refresh; }

}  // namespace plc::fpc
