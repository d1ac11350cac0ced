// The UNITELWAY setup: the multipoint line (check box 520, byte 3) with the
// panel's node (522, byte 4) and the controller's bus address: network (525),
// station (524) in decimal, gate (533), module (534) and channel (535) in
// hexadecimal. A point-to-point line always speaks to network 0, station
// 254, gate 0, module 0, channel 0.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Unitelway.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::unitelway {
namespace {

constexpr int kMultipointCheck = 520, kPanelNodeEdit = 522, kNetworkEdit = 525, kStationEdit = 524,
              kGateEdit = 533, kModuleEdit = 534, kChannelEdit = 535;
// Ticking the multipoint box proposes this gate, module and channel.
constexpr BYTE kMultipointGate = 5, kMultipointModule = 254, kMultipointChannel = 101;

struct AddressEdit {
    int edit;
    std::size_t at;
    int radix;
    BYTE highest;          // larger values are clipped to it
    BYTE pointToPoint;     // the value of a point-to-point line
};
constexpr AddressEdit kAddressEdits[] = {
    {kNetworkEdit, kNetworkByte, 10, kHighestNetwork, 0},
    {kStationEdit, kStationByte, 10, kHighestStation, kHighestStation},
    {kGateEdit, kGateByte, 16, 255, 0},
    {kModuleEdit, kModuleByte, 16, 255, 0},
    {kChannelEdit, kChannelByte, 16, 255, 0},
};

// A text that is no number reads 0; a larger number keeps its low byte.
BYTE lowByteOf(HWND dialog, int edit, int radix) {
    char text[32] = {};
    GetDlgItemText(dialog, edit, text, sizeof text);
    return static_cast<BYTE>(std::strtoul(text, nullptr, radix));
}

void setNumber(HWND dialog, int edit, unsigned value, int radix) {
    char text[16] = {};
    std::snprintf(text, sizeof text, radix == 16 ? "%X" : "%u", value);
    SetDlgItemText(dialog, edit, text);
}

void enable(HWND dialog, int id, bool on) {
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, on ? TRUE : FALSE);
}

bool multipleControllers(const uPLCSETUP& setup) { return (setup.common.flags & kPlcSetupMultipleControllers) != 0; }

}  // namespace

void SetModelDefaults(uPLCSETUP& setup) {
    setup.bytes[kMultipointByte] = 0;
    setup.bytes[kPanelNodeByte] = 1;
    setup.bytes[kStationByte] = kHighestStation;
    for (const std::size_t at : {kNetworkByte, kGateByte, kModuleByte, kChannelByte}) setup.bytes[at] = 0;
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

void FillLocalProtocParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[kMultipointByte];
    record[1] = setup.bytes[kPanelNodeByte];
    record[2] = setup.bytes[kStationByte];
    record[3] = setup.bytes[kNetworkByte];
    record[4] = setup.bytes[kGateByte];
    record[5] = setup.bytes[kModuleByte];
    record[6] = setup.bytes[kChannelByte];
    const WORD model = setup.common.model;
    record[7] = model != 1 ? 1 : 0;
    record[8] = model != 3 ? 1 : 0;
    record[9] = model == 4 ? 1 : 0;
}

void ReadLocalProtocParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kMultipointByte] = record[0];
    setup.bytes[kPanelNodeByte] = record[1];
    setup.bytes[kStationByte] = record[2];
    setup.bytes[kNetworkByte] = record[3];
    setup.bytes[kGateByte] = record[4];
    setup.bytes[kModuleByte] = record[5];
    setup.bytes[kChannelByte] = record[6];
}

void ShowUnitelwaySetup(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    const bool slaveEntry = CommunicationLocked(record);
    const bool multipoint = setup.bytes[kMultipointByte] != 0;
    const bool multiple = multipleControllers(setup);
    CheckDlgButton(dialog, kMultipointCheck, multipoint ? BST_CHECKED : BST_UNCHECKED);
    enable(dialog, kMultipointCheck, !slaveEntry);
    enable(dialog, kPanelNodeEdit, !slaveEntry);
    enable(dialog, kSetupMultiple, multipoint);
    setNumber(dialog, kPanelNodeEdit, setup.bytes[kPanelNodeByte], 10);
    enable(dialog, kSetupNode, multipoint && !multiple);
    for (const AddressEdit& e : kAddressEdits) {
        setNumber(dialog, e.edit, setup.bytes[e.at], e.radix);
        enable(dialog, e.edit, !multiple);
    }
}

void ApplyUnitelwaySetup(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    if (GetDlgItem(dialog, kMultipointCheck))
        setup.bytes[kMultipointByte] = IsDlgButtonChecked(dialog, kMultipointCheck) ? 1 : 0;
    if (GetDlgItem(dialog, kPanelNodeEdit)) setup.bytes[kPanelNodeByte] = lowByteOf(dialog, kPanelNodeEdit, 10);
    // The framework read the slave ID in the model's range, 0 otherwise.
    if (setup.common.nodeId > kHighestSlave) setup.common.nodeId = 0;
    const bool multipoint = setup.bytes[kMultipointByte] != 0;
    for (const AddressEdit& e : kAddressEdits) {
        if (!multipoint) {
            setup.bytes[e.at] = e.pointToPoint;
        } else if (GetDlgItem(dialog, e.edit)) {
            setup.bytes[e.at] = std::min(lowByteOf(dialog, e.edit, e.radix), e.highest);
        }
    }
}

// Leaving an edit shows the clipped values at once; ticking the multipoint
// box proposes the bus address of a multipoint line.
bool UnitelwaySetupCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    const bool addressEdit = std::any_of(std::begin(kAddressEdits), std::end(kAddressEdits),
                                         [id](const AddressEdit& e) { return e.edit == id; });
    if (addressEdit || id == kPanelNodeEdit || id == kSetupNode) {
        if (code == EN_KILLFOCUS) {
            ApplyUnitelwaySetup(dialog, record);
            ShowUnitelwaySetup(dialog, record);
        }
        return id != kSetupNode;
    }
    if (id == kMultipointCheck && IsDlgButtonChecked(dialog, kMultipointCheck)) {
        setNumber(dialog, kGateEdit, kMultipointGate, 16);
        setNumber(dialog, kModuleEdit, kMultipointModule, 16);
        setNumber(dialog, kChannelEdit, kMultipointChannel, 16);
    }
    // The framework applies and shows the settings, and a cleared box
    // switches access to several controllers off.
    return false;
}

}  // namespace plc::unitelway
