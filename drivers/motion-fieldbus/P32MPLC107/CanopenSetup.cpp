// The CANopen node's setup: its defaults, the setup dialog's part (panel
// node id, bit rate, write handshake and its timeout) and the bytes the
// protocol parameter record carries.
#include <algorithm>
#include <string>
#include <vector>

#include "Canopen.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::canopen {
namespace {

constexpr int kPanelNodeEdit = 534, kBitRateList = 536, kHandshakeCheck = 555, kTimeoutEdit = 525;
constexpr UINT kBitRateTextBase = 1151;
// The bit rates in ascending speed; each item keeps its index.
const std::vector<LONG> kBitRatesBySpeed = {6, 7, 8, 0, 1, 2, 3, 4, 5};

// The setup bytes 3 to 9, in the order the record and the defaults take them.
constexpr std::size_t kOwnBytes[] = {kPanelNodeByte, kBitRateByte, kPdoAByte, kPdoBByte, kTransmissionByte,
                                     kTimeoutByte, kHandshakeByte};
constexpr BYTE kDefaults[] = {1, 1, 0, 0, 0, 2, 0};

BYTE clampedNode(long value) {
    return static_cast<BYTE>(std::clamp(value, long{kLowestPanelNode}, long{kHighestPanelNode}));
}
BYTE checkedTimeout(long value) {
    return value < kLowestTimeout || value > kHighestTimeout ? kLowestTimeout : static_cast<BYTE>(value);
}

// The stored values brought into their ranges, as the dialog shows them.
void clampSettings(uPLCSETUP& s) {
    s.bytes[kPanelNodeByte] = clampedNode(s.bytes[kPanelNodeByte]);
    s.bytes[kBitRateByte] = std::min<BYTE>(s.bytes[kBitRateByte], kBitRateCount - 1);
    for (const std::size_t at : {kPdoAByte, kPdoBByte, kTransmissionByte}) s.bytes[at] = std::min<BYTE>(s.bytes[at], 1);
    s.bytes[kTimeoutByte] = checkedTimeout(s.bytes[kTimeoutByte]);
}

void showControls(HWND dialog, const PlcSetupDlgRecord& record, uPLCSETUP& setup) {
    clampSettings(setup);
    SetSetupNumber(dialog, kPanelNodeEdit, setup.bytes[kPanelNodeByte]);
    FillCodeList(dialog, kBitRateList, kBitRateTextBase, kBitRatesBySpeed, setup.bytes[kBitRateByte]);
    const bool several = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    EnableWindow(GetDlgItem(dialog, kHandshakeCheck), several ? FALSE : TRUE);
    CheckDlgButton(dialog, kHandshakeCheck, setup.bytes[kHandshakeByte] ? BST_CHECKED : BST_UNCHECKED);
    SetSetupNumber(dialog, kTimeoutEdit, setup.bytes[kTimeoutByte]);
    EnableWindow(GetDlgItem(dialog, kTimeoutEdit), setup.bytes[kHandshakeByte] ? TRUE : FALSE);
    const bool locked = CommunicationLocked(record);
    for (const int id : {kPanelNodeEdit, kBitRateList})
        if (locked) EnableWindow(GetDlgItem(dialog, id), FALSE);
}

// The bit rate whose text the list shows; the slowest-but-one, 50 kbps,
// when the text is none of them.
BYTE bitRateIn(HWND dialog) {
    char text[64] = {};
    GetDlgItemText(dialog, kBitRateList, text, sizeof text);
    for (BYTE i = 0; i < kBitRateCount; ++i)
        if (LoadDriverString(kBitRateTextBase + i) == text) return i;
    return kUnmatchedBitRate;
}

// The controls read into `setup`. The PDO choices and the transmission have
// no control in this dialog: they keep their stored values.
void readControls(HWND dialog, uPLCSETUP& setup) {
    const long node = SetupNumberIn(dialog, kPanelNodeEdit);
    setup.bytes[kPanelNodeByte] = node < 0 ? kLowestPanelNode : clampedNode(node);
    setup.bytes[kBitRateByte] = bitRateIn(dialog);
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
    const long timeout = SetupNumberIn(dialog, kTimeoutEdit);
    setup.bytes[kTimeoutByte] = checkedTimeout(timeout < 0 ? 0 : static_cast<BYTE>(timeout));
    setup.bytes[kHandshakeByte] = IsDlgButtonChecked(dialog, kHandshakeCheck) ? 1 : 0;
}

void show(HWND dialog, PlcSetupDlgRecord& record) { showControls(dialog, record, RecordSetup(record)); }
void apply(HWND dialog, PlcSetupDlgRecord& record) { readControls(dialog, RecordSetup(record)); }

// An edit left, a bit rate chosen or the handshake switched shows the
// values as OK would store them. The setup itself changes only on OK, so
// Cancel leaves it as it was.
bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    const bool edited = (id == kPanelNodeEdit || id == kTimeoutEdit) && code == EN_KILLFOCUS;
    const bool chosen = id == kBitRateList && (code == CBN_SELCHANGE || code == CBN_KILLFOCUS);
    const bool switched = id == kHandshakeCheck && code == BN_CLICKED;
    if (!edited && !chosen && !switched) return false;
    uPLCSETUP preview = RecordSetup(record);
    readControls(dialog, preview);
    showControls(dialog, record, preview);
    return true;
}

void pack(const uPLCSETUP& setup, BYTE* record) {
    for (std::size_t i = 0; i < std::size(kOwnBytes); ++i) record[i] = setup.bytes[kOwnBytes[i]];
}
void unpack(const BYTE* record, uPLCSETUP& setup) {
    for (std::size_t i = 0; i < std::size(kOwnBytes); ++i) setup.bytes[kOwnBytes[i]] = record[i];
}

}  // namespace

void CanopenDefaults(uPLCSETUP& setup) {
    for (std::size_t i = 0; i < std::size(kOwnBytes); ++i) setup.bytes[kOwnBytes[i]] = kDefaults[i];
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

void SetCanopenSetup(DriverDescription& d) {
    d.hooks.modelDefaults = CanopenDefaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.command = command;
    d.setupDialog.ownCommand = kHandshakeCheck;
}

}  // namespace plc::canopen
