// The setup's part of this plug-in: RTS/CTS (radios 523 "No", 524 "Yes",
// byte 5), the multipoint word 3 (set by a new setup; the dialog has no
// check box for it, so OK clears it), the protocol record carrying RTS/CTS
// in its byte 1, and the axis index in byte 4 of the neutral address.
#include "Galil.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::galil {
namespace {

constexpr int kRtsCtsNo = 523, kRtsCtsYes = 524, kMultipointCheck = 520;

void defaults(uPLCSETUP& setup) {
    setup.bytes[kMultipointByte] = 1;
    setup.bytes[kMultipointByte + 1] = 0;
    setup.bytes[kRtsCtsByte] = 0;
}

// A node's own dialog may not change the line's handshake.
void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    CheckRadioButton(dialog, kRtsCtsNo, kRtsCtsYes, setup.bytes[kRtsCtsByte] ? kRtsCtsYes : kRtsCtsNo);
    const BOOL enabled = CommunicationLocked(record) ? FALSE : TRUE;
    for (const int id : {kRtsCtsNo, kRtsCtsYes}) EnableWindow(GetDlgItem(dialog, id), enabled);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    setup.bytes[kRtsCtsByte] = IsDlgButtonChecked(dialog, kRtsCtsYes) ? 1 : 0;
    setup.bytes[kMultipointByte] = IsDlgButtonChecked(dialog, kMultipointCheck) ? 1 : 0;
    setup.bytes[kMultipointByte + 1] = 0;
}

void pack(const uPLCSETUP& setup, BYTE* record) { record[1] = setup.bytes[kRtsCtsByte] ? 1 : 0; }
void unpack(const BYTE* record, uPLCSETUP& setup) { setup.bytes[kRtsCtsByte] = record[1]; }

constexpr std::size_t kNeutralIndex = 4;

}  // namespace

void SetGalilSetup(DriverDescription& d) {
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
}

}  // namespace plc::galil

using namespace plc;
using namespace plc::galil;

// The framework's neutral form, with the axis index in its byte 4.
DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const DWORD result = ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    panel[kNeutralIndex] = address->bytes[kIndexByte];
    return result;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    const DWORD result = ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    if (panelLength <= 0 || panelLength > static_cast<int>(kNeutralIndex)) address->bytes[kIndexByte] = panel[kNeutralIndex];
    return result;
}
