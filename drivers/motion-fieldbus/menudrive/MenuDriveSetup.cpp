// The setup of the menu-addressed drives: the option module of the members
// that have one (radios 523 "UD71" and 524 "UD70", setup byte 6), which the
// panel learns in protocol byte 0 and a model change sets back to UD71.
#include "MenuDrive.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc::menudrive {
namespace {

constexpr std::size_t kOptionByte = 6;

void pack(const uPLCSETUP& setup, BYTE* record) { record[0] = setup.bytes[kOptionByte]; }
void unpack(const BYTE* record, uPLCSETUP& setup) { setup.bytes[kOptionByte] = record[0]; }
void modelChosen(uPLCSETUP& setup) { setup.bytes[kOptionByte] = 0; }

// The option module is one drive's: it is chosen only while one drive is set up.
void show(HWND dialog, PlcSetupDlgRecord& record) {
    const bool multiple = (RecordSetup(record).common.flags & kPlcSetupMultipleControllers) != 0;
    for (const int id : {kSetupRdaNew, kSetupRdaOld})
        if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, multiple ? FALSE : TRUE);
}

}  // namespace

void SetMenuDriveSetup(DriverDescription& d, const Member& member) {
    if (!member.optionModule) return;
    d.variants.setup.rdaModeByte = kOptionByte;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.hooks.modelChosen = modelChosen;
    d.setupDialog.show = show;
}

}  // namespace plc::menudrive
