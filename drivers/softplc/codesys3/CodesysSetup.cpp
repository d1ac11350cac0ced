// The family's controller setup: the controller's IP address (setup bytes
// 3-6), the communication timeout (word 7, high byte first), the most
// variable lists the panel reads (byte 9), and the node list's lines.
#include <algorithm>
#include <cstdio>

#include "CodesysFamily.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::codesys3 {
namespace {

constexpr int kIpEdit = 535, kTimeoutEdit = 543, kVariableListEdit = 1011;
constexpr std::size_t kIp = 3, kTimeout = 7, kVariableLists = 9;
constexpr int kMostVariableLists = 26, kDefaultVariableLists = 10;

bool multiple(const uPLCSETUP& setup) { return (setup.common.flags & kPlcSetupMultipleControllers) != 0; }

void showVariableLists(HWND dialog, uPLCSETUP& setup) {
    if (setup.bytes[kVariableLists] == 0 || setup.bytes[kVariableLists] > kMostVariableLists)
        setup.bytes[kVariableLists] = kDefaultVariableLists;
    SetDlgItemInt(dialog, kVariableListEdit, setup.bytes[kVariableLists], FALSE);
}

// A number of variable lists outside 1..26 is not taken: the edit shows 10
// again and the setup keeps its value.
void readVariableLists(HWND dialog, uPLCSETUP& setup) {
    BOOL number = FALSE;
    const UINT value = GetDlgItemInt(dialog, kVariableListEdit, &number, FALSE);
    if (number && value >= 1 && value <= kMostVariableLists) setup.bytes[kVariableLists] = static_cast<BYTE>(value);
    else SetDlgItemInt(dialog, kVariableListEdit, kDefaultVariableLists, FALSE);
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    const BOOL single = multiple(setup) ? FALSE : TRUE;
    for (const int id : {static_cast<int>(kSetupModel), kIpEdit, kTimeoutEdit, kVariableListEdit})
        if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, single);
    char ip[32];
    const BYTE* b = setup.bytes + kIp;
    std::snprintf(ip, sizeof ip, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    SetDlgItemText(dialog, kIpEdit, ip);
    SetDlgItemInt(dialog, kTimeoutEdit, TimeoutOf(setup), FALSE);
    showVariableLists(dialog, setup);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    // The dialog has no node number: every controller starts at 0 and the
    // node list moves it up to the next free one.
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
    char text[64] = {};
    GetDlgItemText(dialog, kIpEdit, text, sizeof text);
    int ip[4];
    const int read = std::sscanf(text, "%d.%d.%d.%d", &ip[0], &ip[1], &ip[2], &ip[3]);
    for (int i = 0; i < read; ++i) setup.bytes[kIp + i] = static_cast<BYTE>(ip[i]);
    // The edit is read when it loses the focus too, the dialog's closing
    // included, where it may hold no number: only a number replaces the
    // user's timeout.
    WORD timeout = 0;
    if (ReadTimeoutEdit(dialog, kTimeoutEdit, timeout)) SetTimeout(setup, timeout);
    readVariableLists(dialog, setup);
}

bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (code != EN_KILLFOCUS) return false;
    if (id == kTimeoutEdit) {
        apply(dialog, record);
        show(dialog, record);
        return true;
    }
    if (id == kVariableListEdit) {
        readVariableLists(dialog, RecordSetup(record));
        return true;
    }
    return false;
}

void nodeListHead(const uPLCSETUP& node, char* text, std::size_t size) {
    const BYTE* b = node.bytes + kIp;
    std::snprintf(text, size, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

}  // namespace

WORD TimeoutOf(const uPLCSETUP& setup) {
    return static_cast<WORD>(setup.bytes[kTimeout] << 8 | setup.bytes[kTimeout + 1]);
}

void SetTimeout(uPLCSETUP& setup, unsigned milliseconds) {
    const WORD value = KeptTimeout(milliseconds);
    setup.bytes[kTimeout] = static_cast<BYTE>(value >> 8);
    setup.bytes[kTimeout + 1] = static_cast<BYTE>(value);
}

void SetCodesysSetup(DriverDescription& description) {
    description.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    description.variants.setup.maxNodes = 4;
    description.setupDialog.show = show;
    description.setupDialog.apply = apply;
    description.setupDialog.command = command;
    description.setupDialog.nodeListHead = nodeListHead;
}

}  // namespace plc::codesys3
