// The family's part of the controller setup dialog: the 'Retain' segment
// number (edit 534, kept within 3..4) and the option byte, which is the
// Motorola byte order (554) of the serial member or the extended read
// blocks (1005) of the internal controller.
#include <algorithm>

#include "CodesysV2Family.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::codesys2 {
namespace {

constexpr int kRetainEdit = 534, kMotorolaCheck = 554, kExtendedCheck = 1005;

int optionControl() { return ThisMember().extendedReadBlock ? kExtendedCheck : kMotorolaCheck; }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    setup.bytes[kSetupRetainByte] =
        std::clamp(setup.bytes[kSetupRetainByte], kMinRetainSegment, kMaxRetainSegment);
    SetDlgItemInt(dialog, kRetainEdit, setup.bytes[kSetupRetainByte], FALSE);
    CheckDlgButton(dialog, optionControl(), setup.bytes[kSetupOptionByte] ? BST_CHECKED : BST_UNCHECKED);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    BOOL number = FALSE;
    const UINT value = GetDlgItemInt(dialog, kRetainEdit, &number, FALSE);
    if (number) setup.bytes[kSetupRetainByte] = static_cast<BYTE>(std::clamp<UINT>(value, kMinRetainSegment,
                                                                                     kMaxRetainSegment));
    setup.bytes[kSetupOptionByte] = IsDlgButtonChecked(dialog, optionControl()) == BST_CHECKED ? 1 : 0;
}

// The option takes effect on each click, as the panel's setup shows it.
bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int) {
    if (id != optionControl()) return false;
    RecordSetup(record).bytes[kSetupOptionByte] = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
    return true;
}

}  // namespace

void SetCodesysV2Setup(DriverDescription& description) {
    description.setupDialog.show = show;
    description.setupDialog.apply = apply;
    description.setupDialog.command = command;
}

}  // namespace plc::codesys2
