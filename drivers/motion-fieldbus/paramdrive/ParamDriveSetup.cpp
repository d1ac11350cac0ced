// The setup of the members whose panel may address the controller by its
// slave id or not (setup byte 4): a new setup and a chosen model address it,
// the panel learns the flag and the model in protocol bytes 0 and 1, and the
// slave id is edited only while the flag is set and one controller is set up.
#include "ParamDrive.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::paramdrive {
namespace {

constexpr std::size_t kAddressingByte = 4;

void addressed(uPLCSETUP& setup) { setup.bytes[kAddressingByte] = 1; }

void pack(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.common.model == 1 ? 0 : 1;
    record[1] = setup.bytes[kAddressingByte];
}
void unpack(const BYTE* record, uPLCSETUP& setup) { setup.bytes[kAddressingByte] = record[1]; }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    if (HWND node = GetDlgItem(dialog, kSetupNode))
        EnableWindow(node, setup.bytes[kAddressingByte] != 0 && !multiple ? TRUE : FALSE);
}

}  // namespace

void SetParamDriveSetup(DriverDescription& d, const Member& member) {
    if (!member.addressingFlag) return;
    d.hooks.modelDefaults = addressed;
    d.hooks.modelChosen = addressed;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
}

}  // namespace plc::paramdrive
