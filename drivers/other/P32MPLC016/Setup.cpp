// The serial member's setup dialog: the port choice (setup byte 3) and the
// serial settings may change only while the host's dialog record is not
// marked display-only (bit 0 of the flag word behind the setup).
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::saia {
namespace {

enum : int { kCommButton = 510, kPguPort = 523, kOtherPort = 524 };
constexpr WORD kDisplayOnly = 0x0001;

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const bool editable = (record.flags & kDisplayOnly) == 0;
    for (const int id : {int{kPguPort}, int{kOtherPort}, int{kCommButton}})
        EnableWindow(GetDlgItem(dialog, id), editable ? TRUE : FALSE);
    ShowWindow(GetDlgItem(dialog, kCommButton), editable ? SW_SHOW : SW_HIDE);
}

}  // namespace

void SerialPortSetup(DriverDescription& d) {
    d.variants.setup.rdaModeByte = 3;  // the port: 0 the PGU port, 1 another port
    d.setupDialog.show = show;
}

}  // namespace plc::saia
