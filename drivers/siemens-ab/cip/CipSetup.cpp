// The CIP controller setup: the controller's IP address (setup bytes 3 to 6)
// and its slot in the chassis (byte 7), in the framework's setup dialog with
// its list of configured controllers.
#include <cstdio>
#include <string>

#include "CipFamily.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::cip {
namespace {

constexpr int kIpEdit = 550, kSlotEdit = 525;
constexpr BYTE kHighestSlot = 15;

// A decimal number typed into an edit; -1 when the text names none.
long numberIn(HWND dialog, int id) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &translated, FALSE);
    return translated ? static_cast<long>(value) : -1;
}

void enable(HWND dialog, int id, bool on) {
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, on ? TRUE : FALSE);
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const bool single = (s.common.flags & kPlcSetupMultipleControllers) == 0;
    for (int i = 0; i < 4; ++i) {
        SetDlgItemText(dialog, kIpEdit + i, std::to_string(s.bytes[kIpByte + i]).c_str());
        enable(dialog, kIpEdit + i, single);
    }
    if (s.bytes[kSlotByte] > kHighestSlot) s.bytes[kSlotByte] = 0;
    SetDlgItemText(dialog, kSlotEdit, std::to_string(s.bytes[kSlotByte]).c_str());
    enable(dialog, kSlotEdit, single);
    if (HWND node = GetDlgItem(dialog, kSetupNode)) ShowWindow(node, SW_HIDE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long slot = numberIn(dialog, kSlotEdit);
    s.bytes[kSlotByte] = static_cast<BYTE>(slot >= 0 && slot <= kHighestSlot ? slot : 0);
    for (int i = 0; i < 4; ++i) {
        const long octet = numberIn(dialog, kIpEdit + i);
        s.bytes[kIpByte + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
}

}  // namespace

void AddressTextOfNode(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIpByte;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u Slot %u", ip[0], ip[1], ip[2], ip[3], s.bytes[kSlotByte]);
}

void SetCipSetup(DriverDescription& d) {
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.nodeText = AddressTextOfNode;
    d.setupDialog.nodeListHead = AddressTextOfNode;
}

}  // namespace plc::cip

void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (setup != nullptr) plc::cip::AddressTextOfNode(*setup, text, 32);
}
