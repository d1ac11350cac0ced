// The scanner's controls of the setup dialog: fast data transfer on or off
// and the number of bytes of one transfer. The dialog has no node edit, so
// applying keeps the stored node id and only marks it set.
#include "Datalogic.h"

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::datalogic {
namespace {

constexpr int kFastTransfer = 544, kSource = 525, kDestination = 533, kByteCountLabel = 534, kByteCount = 545;

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    const bool on = setup.bytes[kFastTransferByte] != 0;
    CheckDlgButton(dialog, kFastTransfer, on ? BST_CHECKED : BST_UNCHECKED);
    for (const int id : {kSource, kDestination, kByteCountLabel, kByteCount})
        EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
    SetDlgItemInt(dialog, kByteCount, setup.bytes[kByteCountByte], FALSE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    setup.common.flags |= kPlcSetupNodeIdSet;
    setup.bytes[kFastTransferByte] = IsDlgButtonChecked(dialog, kFastTransfer) ? 1 : 0;
    const UINT count = GetDlgItemInt(dialog, kByteCount, nullptr, FALSE);
    setup.bytes[kByteCountByte] = count >= kMinByteCount && count <= kMaxByteCount ? static_cast<BYTE>(count)
                                                                                    : kMinByteCount;
}

bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    switch (id) {
    case kFastTransfer:
        if (IsDlgButtonChecked(dialog, kFastTransfer) && !DestinationOffered(dialog, record))
            CheckDlgButton(dialog, kFastTransfer, BST_UNCHECKED);
        apply(dialog, record);
        show(dialog, record);
        return true;
    case kByteCount:
        // The focus also leaves the edit as the dialog ends, when its
        // controls no longer answer: the settings were applied by then.
        if (code == EN_KILLFOCUS && GetDlgItem(dialog, kByteCount) != nullptr) apply(dialog, record);
        return true;
    case kSource:
    case kDestination:
        apply(dialog, record);
        ChooseTransferAddress(dialog, record, id == kSource ? TransferEntry::Source : TransferEntry::Destination);
        return true;
    default:
        return false;
    }
}

}  // namespace

SetupDialogHooks SetupDialog() {
    SetupDialogHooks hooks;
    hooks.show = show;
    hooks.apply = apply;
    hooks.command = command;
    return hooks;
}

}  // namespace plc::datalogic
