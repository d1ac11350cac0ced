// The family's parts of the reference page, as the member's settings ask:
// a command field's format and address text are the area's alone, some
// areas show no address text, and an area may make the field an ASCII field.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "WordArea.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::wordarea {
namespace {

constexpr int kFormatList = 402, kFormatLabel = 448, kAddressText = 407, kAddressLabel = 414, kHostFieldTypes = 401;
constexpr BYTE kAsciiDisplay = 2;
constexpr BYTE kReadWriteAccess = 0x01;  // display access bit 0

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
    if (member.pageClearsAccessOutsideWritable &&
        !IsAreaAccessValid(ModelOf(&context.nodeSetup), field->display.displayType, area, AddressOffset(field->address),
                           field->fieldClass))
        field->display.access &= static_cast<BYTE>(~kReadWriteAccess);
    if (member.asciiArea != 0 && area == member.asciiArea && field->display.displayType != kAsciiDisplay) {
        field->display.displayType = kAsciiDisplay;
        selectHostFieldType(page, kAsciiDisplay);
    }
}

// The offset edit writes and reads the offset as the address text does.
void offsetText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    const std::string out = OffsetText(ModelOf(&context.nodeSetup), AddressArea(address), AddressOffset(address));
    std::snprintf(text, size, "%s", out.c_str());
}

bool readOffset(const _tagDEFIELD& context, const uPLCADR& address, const char* text, std::int64_t& offset) {
    if (text == nullptr) return false;
    std::string upper(text, strnlen(text, 256));
    const auto first = upper.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    upper.erase(0, first);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t used = 0;
    DWORD value = 0;
    if (!ReadOffsetText(ModelOf(&context.nodeSetup), AddressArea(address), upper, used, value)) return false;
    if (upper.find_first_not_of(' ', used) != std::string::npos) return false;
    offset = value;
    return true;
}

}  // namespace

void SetWordAreaPage(DriverDescription& d, const Member& member) {
    d.pageHooks.refresh = refresh;
    if (member.quarterOctalArea != 0) {
        d.pageHooks.offsetText = offsetText;
        d.pageHooks.readOffset = readOffset;
    }
}

}  // namespace plc::wordarea
