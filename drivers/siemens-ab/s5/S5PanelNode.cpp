// The Profibus member's panel node in the setup dialog: clamped to 3..127
// when shown and when read; the second node value is clamped to 1..127.
#include <algorithm>

#include "S5Family.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::s5 {
namespace {

constexpr BYTE kLowestPanelNode = 3, kLowestSecondNode = 1, kHighestNode = 127;
constexpr WORD kCommunicationLocked = 0x0001;  // the record's flag bit 0

BYTE clamp(unsigned value, BYTE lowest) { return static_cast<BYTE>(std::clamp<unsigned>(value, lowest, kHighestNode)); }

}  // namespace

void ShowPanelNode(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    setup.bytes[kPanelNodeByte] = clamp(setup.bytes[kPanelNodeByte], kLowestPanelNode);
    setup.bytes[kSecondNodeByte] = clamp(setup.bytes[kSecondNodeByte], kLowestSecondNode);
    SetDlgItemInt(dialog, kPanelNodeEdit, setup.bytes[kPanelNodeByte], FALSE);
    if (HWND edit = GetDlgItem(dialog, kPanelNodeEdit))
        EnableWindow(edit, (record.flags & kCommunicationLocked) ? FALSE : TRUE);
}

void ReadPanelNode(HWND dialog, PlcSetupDlgRecord& record) {
    if (GetDlgItem(dialog, kPanelNodeEdit) == nullptr) return;
    RecordSetup(record).bytes[kPanelNodeByte] = clamp(GetDlgItemInt(dialog, kPanelNodeEdit, nullptr, FALSE), kLowestPanelNode);
}

}  // namespace plc::s5
