// The TSX setup values: the 1:N multipoint line (check box 520, setup byte
// 3), on which alone the PLC ID (517) may be set, and the communication
// turn-around in milliseconds (edit 534, byte 4, 0 to 150). Both travel in
// bytes 0 and 1 of the per-station protocol record, beside two model marks.
#include <algorithm>

#include "Tsx.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::tsx {
namespace {

constexpr int kMultipointCheck = 520, kTurnAroundEdit = 534;
constexpr LRESULT kListedModelCount = 3;

void enablePlcId(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, kSetupNode))
        EnableWindow(edit, IsDlgButtonChecked(dialog, kMultipointCheck) ? TRUE : FALSE);
}

}  // namespace

void ShowTsxSetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    // The list offers the older models only; a newer one stays unselected.
    if (HWND list = GetDlgItem(dialog, kSetupModel); list && SendMessage(list, CB_GETCOUNT, 0, 0) != kListedModelCount)
        ListOfferedModels(dialog, setup.common.model);
    setup.bytes[kTurnAroundByte] = std::min(setup.bytes[kTurnAroundByte], kLongestTurnAround);
    CheckDlgButton(dialog, kMultipointCheck, setup.bytes[kMultipointByte] ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dialog, kTurnAroundEdit, setup.bytes[kTurnAroundByte], FALSE);
    enablePlcId(dialog);
}

void ReadTsxSetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    if (GetDlgItem(dialog, kMultipointCheck)) setup.bytes[kMultipointByte] = IsDlgButtonChecked(dialog, kMultipointCheck) ? 1 : 0;
    if (GetDlgItem(dialog, kTurnAroundEdit))
        setup.bytes[kTurnAroundByte] = static_cast<BYTE>(
            std::min<UINT>(GetDlgItemInt(dialog, kTurnAroundEdit, nullptr, FALSE), kLongestTurnAround));
}

bool TsxSetupCommand(HWND dialog, PlcSetupDlgRecord&, int id, int) {
    if (id != kMultipointCheck) return false;
    enablePlcId(dialog);
    return true;
}

void PackTsxParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[kMultipointByte];
    record[1] = setup.bytes[kTurnAroundByte];
    record[2] = setup.common.model == 1 ? 0 : 1;
    record[3] = setup.common.model == 3 ? 0 : 1;
}

void UnpackTsxParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kMultipointByte] = record[0];
    setup.bytes[kTurnAroundByte] = record[1];
}

}  // namespace plc::tsx
