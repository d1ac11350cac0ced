// The ProConOS controller setup, the driver data it keeps in the project and
// its local protocol parameters.
//
// Setup bytes: IP address 3-6, port 7-8, timeout 9-10 (ms), byte order 11
// (1: the controller's memory is big-endian), a copy of the IP address
// 12-15 by which node entries are compared.
//
// Driver data (128 bytes): the IP address of each of 32 node-list entries.
#include <array>
#include <cstdio>
#include <cstring>

#include "ProconosFamily.h"
#include "plcframework/DriverData.h"
#include "plcframework/SetupDialog.h"
#include "sPROJECT.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::proconos {
namespace {

constexpr std::size_t kIp = 3, kPort = 7, kTimeout = 9, kByteOrder = 11, kIpCopy = 12;
constexpr std::size_t kEntrySize = 4, kEntries = 32, kDriverDataSize = kEntries * kEntrySize;
static_assert(kDriverDataSize == 128);
constexpr WORD kDefaultPort = 20547, kDefaultTimeout = 3000;

enum : int { kIpEdit = 535, kPortEdit = 536, kTimeoutEdit = 543, kMotorola = 555 };

// The IP address of each node-list entry between a load and the next save.
std::array<BYTE, kDriverDataSize> g_nodes{};

using codesys3::SetupWord;
using codesys3::PutSetupWord;

bool multiple(const uPLCSETUP& setup) { return (setup.common.flags & kPlcSetupMultipleControllers) != 0; }

// The port cannot be edited: a setup without one takes the controller's.
void settleSetup(uPLCSETUP& setup) {
    if (SetupWord(setup.bytes + kPort) == 0) PutSetupWord(setup.bytes + kPort, kDefaultPort);
    PutSetupWord(setup.bytes + kTimeout, codesys3::KeptTimeout(SetupWord(setup.bytes + kTimeout)));
}

void storeTimeout(HWND dialog, uPLCSETUP& setup) {
    WORD timeout = SetupWord(setup.bytes + kTimeout);
    codesys3::ReadTimeoutEdit(dialog, kTimeoutEdit, timeout);
    PutSetupWord(setup.bytes + kTimeout, timeout);
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    settleSetup(setup);
    const BOOL single = multiple(setup) ? FALSE : TRUE;
    for (const int id : {static_cast<int>(kSetupModel), static_cast<int>(kIpEdit), static_cast<int>(kMotorola)})
        if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, single);
    if (HWND port = GetDlgItem(dialog, kPortEdit)) EnableWindow(port, FALSE);
    SetDlgItemText(dialog, kIpEdit, codesys3::DottedBytes(setup.bytes + kIp, 4).c_str());
    SetDlgItemInt(dialog, kPortEdit, SetupWord(setup.bytes + kPort), FALSE);
    SetDlgItemInt(dialog, kTimeoutEdit, SetupWord(setup.bytes + kTimeout), FALSE);
    CheckDlgButton(dialog, kMotorola, setup.bytes[kByteOrder] ? BST_CHECKED : BST_UNCHECKED);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    // The dialog has no node number: every controller starts at 0 and the
    // node list moves it up to the next free one.
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
    codesys3::ReadDottedBytes(dialog, kIpEdit, setup.bytes + kIp, 4);
    std::memcpy(setup.bytes + kIpCopy, setup.bytes + kIp, 4);
    storeTimeout(dialog, setup);
    setup.bytes[kByteOrder] = IsDlgButtonChecked(dialog, kMotorola) ? 1 : 0;
    settleSetup(setup);
    // A node of the list keeps its IP address in the entry of its key.
    if ((record.flags & kSetupNodeDialog) && setup.common.nodeKey < kEntries)
        std::memcpy(g_nodes.data() + kEntrySize * setup.common.nodeKey, setup.bytes + kIp, kEntrySize);
}

bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (code != EN_KILLFOCUS || id != kTimeoutEdit) return false;
    uPLCSETUP& setup = RecordSetup(record);
    storeTimeout(dialog, setup);
    SetDlgItemInt(dialog, kTimeoutEdit, SetupWord(setup.bytes + kTimeout), FALSE);
    return true;
}

void nodeListHead(const uPLCSETUP& node, char* text, std::size_t size) {
    std::snprintf(text, size, "%s", codesys3::DottedBytes(node.bytes + kIp, 4).c_str());
}

bool sameController(const uPLCSETUP& a, const uPLCSETUP& b) {
    return std::memcmp(a.bytes + kIpCopy, b.bytes + kIpCopy, 4) == 0;
}

void modelDefaults(uPLCSETUP& setup) {
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
    PutSetupWord(setup.bytes + kPort, 0);
    PutSetupWord(setup.bytes + kTimeout, kDefaultTimeout);
    setup.bytes[kByteOrder] = 0;
}

// Local protocol parameters: IP address 0-3, port 4-5, timeout 6-7, byte order 8.
void packParams(const uPLCSETUP& setup, BYTE* record) {
    std::memcpy(record, setup.bytes + kIp, 4);
    std::memcpy(record + 4, setup.bytes + kPort, 2);
    std::memcpy(record + 6, setup.bytes + kTimeout, 2);
    record[8] = setup.bytes[kByteOrder];
}

void unpackParams(const BYTE* record, uPLCSETUP& setup) {
    std::memcpy(setup.bytes + kIp, record, 4);
    std::memcpy(setup.bytes + kPort, record + 4, 2);
    std::memcpy(setup.bytes + kTimeout, record + 6, 2);
    setup.bytes[kByteOrder] = record[8];
}

}  // namespace

void SetProconosSetup(DriverDescription& description) {
    description.familyText = "ProConOS ETH";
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

}  // namespace plc::proconos

using namespace plc;
using namespace plc::proconos;

// The project's own controller is node entry 0 for either protocol.
bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags) {
    return codesys3::LoadNodeTable(project, protocolFlags, g_nodes, 0, kIpCopy, kEntrySize);
}

bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags) {
    return codesys3::SaveNodeTable(project, protocolFlags, g_nodes, 0, kIpCopy, kEntrySize);
}

int ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (setup == nullptr || text == nullptr) return 0;
    const BYTE* ip = setup->bytes + kIp;
    return std::sprintf(text, "%3u.%3u.%3u.%3u Port %d", ip[0], ip[1], ip[2], ip[3], SetupWord(setup->bytes + kPort));
}
