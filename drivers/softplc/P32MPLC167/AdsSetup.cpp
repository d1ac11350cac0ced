// The ADS controller setup, the driver data it keeps in the project and its
// local protocol parameters.
//
// Setup bytes: IP address 3-6, TCP port 7-8, timeout 9-10 (ms), the
// controller's AMS Net Id 11-16 and AMS port 17-18 (so that the project's
// own setup holds them at project bytes 28-35).
//
// Driver data (270 bytes): the panel's AMS Net Id 0-5 and AMS port 6-7,
// eight zero bytes, then for each of 32 node-list positions the
// controller's AMS Net Id and AMS port.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "AdsFamily.h"
#include "ProjectRecordOffsets.h"
#include "plcframework/DriverData.h"
#include "plcframework/SetupDialog.h"
#include "sPROJECT.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::ads {
namespace {

constexpr std::size_t kIp = 3, kPort = 7, kTimeout = 9, kNetId = 11, kAmsPort = 17;
constexpr std::size_t kNetIdSize = 6, kEntrySize = 8, kEntries = 32;
constexpr std::size_t kPanelEntry = 0, kTableAt = 14, kDriverDataSize = 270;
static_assert(kTableAt + kEntries * kEntrySize == kDriverDataSize);
constexpr WORD kDefaultTcpPort = 48898, kDefaultAmsPort = 801, kDefaultPanelPort = 32976, kDefaultTimeout = 3000;

enum : int {
    kPanelNetIdEdit = 533, kPanelPortEdit = 534, kIpEdit = 535, kPortEdit = 536, kNetIdEdit = 541,
    kAmsPortEdit = 542, kTimeoutEdit = 543,
};

// The plug-in's driver data between a load and the next save.
std::array<BYTE, kDriverDataSize> g_data{};
// The panel's own Ethernet address as the last loaded project gives it (0: none).
std::array<BYTE, 5> g_panelAddress{};

using codesys3::SetupWord;
using codesys3::PutSetupWord;

bool multiple(const uPLCSETUP& setup) { return (setup.common.flags & kPlcSetupMultipleControllers) != 0; }

// A panel without its own Net Id takes its Ethernet address followed by 1.1.
void settlePanelIdentity() {
    BYTE* netId = g_data.data() + kPanelEntry;
    const bool none = std::all_of(netId, netId + kNetIdSize, [](BYTE b) { return b == 0; });
    if (none && g_panelAddress[0] != 0) {
        std::memcpy(netId, g_panelAddress.data() + 1, 4);
        netId[4] = netId[5] = 1;
    }
    if (SetupWord(netId + kNetIdSize) == 0) PutSetupWord(netId + kNetIdSize, kDefaultPanelPort);
}

void settleSetup(uPLCSETUP& setup) {
    if (SetupWord(setup.bytes + kPort) == 0) PutSetupWord(setup.bytes + kPort, kDefaultTcpPort);
    if (SetupWord(setup.bytes + kAmsPort) == 0) PutSetupWord(setup.bytes + kAmsPort, kDefaultAmsPort);
    PutSetupWord(setup.bytes + kTimeout, codesys3::KeptTimeout(SetupWord(setup.bytes + kTimeout)));
}

WORD readNumber(HWND dialog, int id) {
    BOOL number = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &number, FALSE);
    return number ? static_cast<WORD>(std::min<UINT>(value, 0xFFFF)) : WORD{0};
}

void storeTimeout(HWND dialog, uPLCSETUP& setup) {
    WORD timeout = SetupWord(setup.bytes + kTimeout);
    codesys3::ReadTimeoutEdit(dialog, kTimeoutEdit, timeout);
    PutSetupWord(setup.bytes + kTimeout, timeout);
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    settleSetup(setup);
    settlePanelIdentity();
    const BOOL single = multiple(setup) ? FALSE : TRUE;
    for (const int id : {static_cast<int>(kSetupModel), static_cast<int>(kIpEdit), static_cast<int>(kPortEdit),
                         static_cast<int>(kNetIdEdit), static_cast<int>(kAmsPortEdit)})
        if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, single);
    SetDlgItemText(dialog, kPanelNetIdEdit, codesys3::DottedBytes(g_data.data() + kPanelEntry, kNetIdSize).c_str());
    SetDlgItemInt(dialog, kPanelPortEdit, SetupWord(g_data.data() + kPanelEntry + kNetIdSize), FALSE);
    SetDlgItemText(dialog, kIpEdit, codesys3::DottedBytes(setup.bytes + kIp, 4).c_str());
    SetDlgItemInt(dialog, kPortEdit, SetupWord(setup.bytes + kPort), FALSE);
    SetDlgItemText(dialog, kNetIdEdit, codesys3::DottedBytes(setup.bytes + kNetId, kNetIdSize).c_str());
    SetDlgItemInt(dialog, kAmsPortEdit, SetupWord(setup.bytes + kAmsPort), FALSE);
    SetDlgItemInt(dialog, kTimeoutEdit, SetupWord(setup.bytes + kTimeout), FALSE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    // The dialog has no node number: every controller starts at 0 and the
    // node list moves it up to the next free one.
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
    codesys3::ReadDottedBytes(dialog, kPanelNetIdEdit, g_data.data() + kPanelEntry, kNetIdSize);
    PutSetupWord(g_data.data() + kPanelEntry + kNetIdSize, readNumber(dialog, kPanelPortEdit));
    codesys3::ReadDottedBytes(dialog, kIpEdit, setup.bytes + kIp, 4);
    PutSetupWord(setup.bytes + kPort, readNumber(dialog, kPortEdit));
    codesys3::ReadDottedBytes(dialog, kNetIdEdit, setup.bytes + kNetId, kNetIdSize);
    PutSetupWord(setup.bytes + kAmsPort, readNumber(dialog, kAmsPortEdit));
    storeTimeout(dialog, setup);
    settleSetup(setup);
    // A node of the list keeps its Net Id and port in the entry of its key.
    if ((record.flags & kSetupNodeDialog) && setup.common.nodeKey < kEntries)
        std::memcpy(g_data.data() + kTableAt + kEntrySize * setup.common.nodeKey, setup.bytes + kNetId, kEntrySize);
}

bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (code != EN_KILLFOCUS || id != kTimeoutEdit) return false;
    uPLCSETUP& setup = RecordSetup(record);
    storeTimeout(dialog, setup);
    SetDlgItemInt(dialog, kTimeoutEdit, SetupWord(setup.bytes + kTimeout), FALSE);
    return true;
}

void nodeListHead(const uPLCSETUP& node, char* text, std::size_t size) {
    std::snprintf(text, size, "%s", codesys3::DottedBytes(node.bytes + kNetId, kNetIdSize).c_str());
}

// Two controllers are one when their AMS Net Id and AMS port agree.
bool sameController(const uPLCSETUP& a, const uPLCSETUP& b) {
    return std::memcmp(a.bytes + kNetId, b.bytes + kNetId, kEntrySize) == 0;
}

void modelDefaults(uPLCSETUP& setup) {
    PutSetupWord(setup.bytes + kPort, 0);
    PutSetupWord(setup.bytes + kTimeout, kDefaultTimeout);
    setup.common.flags |= kPlcSetupNodeIdSet;
}

// Local protocol parameters: IP address 0-3, TCP port 4-5, timeout 6-7.
void packParams(const uPLCSETUP& setup, BYTE* record) {
    std::memcpy(record, setup.bytes + kIp, 4);
    std::memcpy(record + 4, setup.bytes + kPort, 2);
    std::memcpy(record + 6, setup.bytes + kTimeout, 2);
}

void unpackParams(const BYTE* record, uPLCSETUP& setup) {
    std::memcpy(setup.bytes + kIp, record, 4);
    std::memcpy(setup.bytes + kPort, record + 4, 2);
    std::memcpy(setup.bytes + kTimeout, record + 6, 2);
}

}  // namespace

void SetAdsSetup(DriverDescription& description) {
    description.familyText = "Beckhoff ADS ETH";
    description.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    description.setupDialog.show = show;
    description.setupDialog.apply = apply;
    description.setupDialog.command = command;
    description.setupDialog.nodeListHead = nodeListHead;
    description.setupDialog.sameNetworkAddress = sameController;
    description.hooks.modelDefaults = modelDefaults;
    description.hooks.packProtocolParams = packParams;
    description.hooks.unpackProtocolParams = unpackParams;
}

}  // namespace plc::ads

using namespace plc;
using namespace plc::ads;

bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags) {
    if (project != nullptr)
        std::memcpy(g_panelAddress.data(), reinterpret_cast<const BYTE*>(project) + projectrecord::kDoubleProtocol,
                    g_panelAddress.size());
    return codesys3::LoadNodeTable(project, protocolFlags, g_data, kTableAt, kNetId, kEntrySize);
}

bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags) {
    return codesys3::SaveNodeTable(project, protocolFlags, g_data, kTableAt, kNetId, kEntrySize);
}
