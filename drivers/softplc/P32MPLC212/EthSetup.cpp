// The Ethernet member's controller setup and its PLC parameter data.
//
// Setup bytes: retain segment active 5, Motorola byte order 6, IP address
// 7-10, time-out 11 (× 100 ms, 3..200), port 12-13, project identifier 14-17;
// 18-21 only while a node is being added (its destination identifier).
//
// The PLC parameter block (2570 bytes, kept in the project's driver-data
// slot): the source identifier of routed connections at 0, then one
// 10-byte record per node index n at 10 + 10n with the node's destination
// identifier and the project identifier of its controller program.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EthFamily.h"
#include "plcframework/DriverData.h"
#include "plcframework/SetupDialog.h"
#include "NetworkFolder.h"
#include "sNETNODEREC.h"
#include "sPROJECT.h"
#include "win32/messagebox.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::codesys2eth {
namespace {

constexpr std::size_t kSetupProjectId = 14;
constexpr std::size_t kBlockSize = 2570, kRecordsAt = 10, kRecordSize = 10, kProjectIdInRecord = 4;
constexpr WORD kNodeCount = 256;
static_assert(kRecordsAt + kRecordSize * (kNodeCount - 1) + kRecordSize == kBlockSize);
constexpr WORD kRoutedModel = 3;
constexpr BYTE kShortestTimeout = 3, kLongestTimeout = 200;
constexpr WORD kDefaultPort = 1200;

enum : int { kIp0 = 550, kPortEdit = 545, kTimeoutEdit = 546, kSourceEdit = 403, kDestinationEdit = 547,
             kMotorola = 555, kRetainActive = 1000 };

std::array<BYTE, kBlockSize> g_block{};
std::array<DWORD, kNodeCount> g_projectIds{};
int g_highestNode = -1;
// A node the Add button makes keeps the destination identifier typed for it
// in setup bytes 18-21 until it has its key (and with it its record); they
// are cleared before it joins the list.
constexpr std::size_t kSetupNewDestination = 18;
DWORD newDestination(const uPLCSETUP& setup) {
    DWORD value;
    std::memcpy(&value, setup.bytes + kSetupNewDestination, 4);
    return value;
}
void setNewDestination(uPLCSETUP& setup, DWORD value) { std::memcpy(setup.bytes + kSetupNewDestination, &value, 4); }

DWORD blockDword(std::size_t at) {
    DWORD value;
    std::memcpy(&value, g_block.data() + at, 4);
    return value;
}
void putBlockDword(std::size_t at, DWORD value) { std::memcpy(g_block.data() + at, &value, 4); }
std::size_t recordOf(WORD node) { return kRecordsAt + kRecordSize * node; }

WORD port(const uPLCSETUP& setup) {
    WORD value;
    std::memcpy(&value, setup.bytes + kSetupPort, 2);
    return value;
}
bool multiple(const uPLCSETUP& setup) { return (setup.common.flags & kPlcSetupMultipleControllers) != 0; }
bool editsDestination(const uPLCSETUP& setup) {
    return setup.common.model == kRoutedModel && !multiple(setup) && setup.common.nodeKey < kNodeCount;
}
bool newNode(const PlcSetupDlgRecord& record) { return (record.flags & kSetupNewNode) != 0; }

// Routed connections need a source identifier once two nodes are reached
// other than through a route.
bool needsSource(PlcSetupDlgRecord& record) {
    if (record.flags & kSetupNodeDialog) return false;
    const auto& project = *reinterpret_cast<const sNETNODEREC*>(record.plcSetup);
    int direct = 0;
    sNETNODEREC node;
    for (DWORD index = 0; index < project.childCount; ++index)
        if (ExpGetNetNodeData(&project, FALSE, index, &node) &&
            reinterpret_cast<const uPLCSETUP*>(&node)->common.model != kRoutedModel)
            ++direct;
    return direct >= 2;
}

UINT readNumber(HWND dialog, int id, bool& read) {
    BOOL number = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &number, FALSE);
    read = number != FALSE;
    return value;
}

}  // namespace

// A node is named by its IP address, in the setup's node list and in the
// reference page's node list alike.
void NodeIpText(const uPLCSETUP& node, char* text, std::size_t size) {
    const BYTE* ip = node.bytes + kSetupIp;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

// A typed time-out in milliseconds as the setup keeps it: tenths of a
// second, within 3..200 (a value outside takes the nearer bound).
BYTE TimeoutOfMilliseconds(UINT milliseconds) {
    return static_cast<BYTE>(std::clamp<UINT>(milliseconds / 100, kShortestTimeout, kLongestTimeout));
}

namespace {

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    for (int i = 0; i < 4; ++i) SetDlgItemInt(dialog, kIp0 + i, setup.bytes[kSetupIp + i], FALSE);
    SetDlgItemInt(dialog, kPortEdit, port(setup) ? port(setup) : kDefaultPort, FALSE);
    const BYTE timeout = setup.bytes[kSetupTimeout] ? setup.bytes[kSetupTimeout] : 100;
    SetDlgItemInt(dialog, kTimeoutEdit, timeout * 100u, FALSE);
    CheckDlgButton(dialog, kMotorola, setup.bytes[kSetupMotorola] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kRetainActive, setup.bytes[kSetupRetainActive] ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(dialog, kSourceEdit, blockDword(0), FALSE);
    if (HWND source = GetDlgItem(dialog, kSourceEdit)) EnableWindow(source, needsSource(record) ? TRUE : FALSE);
    const bool destination = editsDestination(setup);
    // A new node's key is not known yet: its field shows what was typed for it.
    const DWORD shown = !destination        ? 0
                        : newNode(record)   ? newDestination(setup)
                                            : blockDword(recordOf(setup.common.nodeKey));
    SetDlgItemInt(dialog, kDestinationEdit, shown, FALSE);
    if (HWND edit = GetDlgItem(dialog, kDestinationEdit)) EnableWindow(edit, destination ? TRUE : FALSE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    bool read = false;
    for (int i = 0; i < 4; ++i) {
        const UINT part = readNumber(dialog, kIp0 + i, read);
        if (read) setup.bytes[kSetupIp + i] = part > 255 ? 0 : static_cast<BYTE>(part);
    }
    if (const UINT typed = readNumber(dialog, kPortEdit, read); read) {
        const WORD value = typed == 0 ? 1 : static_cast<WORD>(std::min<UINT>(typed, 0xFFFF));
        std::memcpy(setup.bytes + kSetupPort, &value, 2);
    }
    if (const UINT typed = readNumber(dialog, kTimeoutEdit, read); read)
        setup.bytes[kSetupTimeout] = TimeoutOfMilliseconds(typed);
    setup.bytes[kSetupMotorola] = IsDlgButtonChecked(dialog, kMotorola) == BST_CHECKED ? 1 : 0;
    setup.bytes[kSetupRetainActive] = IsDlgButtonChecked(dialog, kRetainActive) == BST_CHECKED ? 1 : 0;
    if (needsSource(record))
        if (const UINT source = readNumber(dialog, kSourceEdit, read); read) putBlockDword(0, source);
    if (editsDestination(setup))
        if (const UINT destination = readNumber(dialog, kDestinationEdit, read); read) {
            if (newNode(record)) setNewDestination(setup, destination);
            else putBlockDword(recordOf(setup.common.nodeKey), destination);
        }
}

// The destination typed for an added routed node goes into its record now
// that it has its key.
void nodeAdded(const PlcSetupDlgRecord&, uPLCSETUP& node) {
    if (node.common.model == kRoutedModel && node.common.nodeKey < kNodeCount)
        putBlockDword(recordOf(node.common.nodeKey), newDestination(node));
    setNewDestination(node, 0);
}

// Turning the retain segment on warns of fields that already use segment 3.
bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int) {
    if (id != kRetainActive) return false;
    const bool on = IsDlgButtonChecked(dialog, kRetainActive) == BST_CHECKED;
    if (on && !RecordSetup(record).bytes[kSetupRetainActive])
        MessageBox(dialog,
                   "You activated retain segment (POURef 3). \nIf you already intentionally defined fields using "
                   "POURef 3, please change POURef to some other segment.",
                   "Warning", MB_OK | MB_ICONWARNING);
    RecordSetup(record).bytes[kSetupRetainActive] = on ? 1 : 0;
    return true;
}

// Routed nodes may share an IP address: they differ in their destination.
bool sameController(const uPLCSETUP& a, const uPLCSETUP& b) {
    if (a.common.model == kRoutedModel || b.common.model == kRoutedModel) return false;
    return std::memcmp(a.bytes + kSetupIp, b.bytes + kSetupIp, 4) == 0;
}

}  // namespace

void SetEthSetup(DriverDescription& description) {
    description.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    description.setupDialog.show = show;
    description.setupDialog.apply = apply;
    description.setupDialog.command = command;
    description.setupDialog.nodeListHead = NodeIpText;
    description.pageHooks.nodeText = NodeIpText;
    description.setupDialog.sameNetworkAddress = sameController;
    description.setupDialog.nodeAdded = nodeAdded;
}

}  // namespace plc::codesys2eth

using namespace plc;
using namespace plc::codesys2eth;

BOOL ExpIsPLCParamDataDriver() { return TRUE; }

// The project identifier of a node's controller program, from the ";ProjectId"
// tag of its symbol file.
DWORD ExpSetPLCParamData(uPLCSETUP* setup, DWORD length, char* text) {
    if (setup == nullptr || text == nullptr) return 0;
    const std::string digits(text, strnlen(text, std::min<DWORD>(length, 32)));
    const DWORD value = static_cast<DWORD>(std::strtoul(digits.c_str(), nullptr, 10));
    std::memcpy(setup->bytes + kSetupProjectId, &value, 4);
    const WORD node = setup->common.nodeKey;
    if (node >= kNodeCount) return node;  // no record holds it
    g_projectIds[node] = value;
    g_highestNode = std::max<int>(g_highestNode, node);
    return node;
}

bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags) {
    if (project == nullptr) return false;
    std::array<BYTE, kBlockSize> block = g_block;
    for (int node = 0; node <= g_highestNode; ++node)
        std::memcpy(block.data() + recordOf(static_cast<WORD>(node)) + kProjectIdInRecord, &g_projectIds[node], 4);
    return SaveDriverData(*project, protocolFlags, block);
}

bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags) {
    g_block.fill(0);
    return project != nullptr && LoadDriverData(*project, protocolFlags, g_block);
}
