// The FINS Ethernet member: the controller's IP address, FINS network, node
// and unit and UDP port in the setup; the panel's own FINS network, node and
// unit kept by the plug-in and carried in the project as driver data of kind
// 7; and read datagrams of FINS word addresses.
//
// Driver data (103 bytes): magic 0x004FCDAC (little-endian) at 0, the panel's
// FINS network at 4, node at 5, unit at 6, zeros after.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstddef>
#include <cstring>

#include "Omron.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DatagramList.h"
#include "plcframework/DriverData.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::omron {
namespace {

// Setup bytes.
constexpr std::size_t kIpAt = 3, kNetworkAt = 7, kNodeAt = 8, kUnitAt = 9, kPortAt = 10;
constexpr WORD kDefaultPort = 9600;
constexpr BYTE kLastNetwork = 127;
// Dialog controls.
constexpr int kIpEdit = 550, kNetworkEdit = 525, kNodeEdit = 533, kUnitEdit = 544, kPortEdit = 545;
constexpr int kPanelNetworkEdit = 534, kPanelNodeEdit = 536, kPanelUnitEdit = 541;

constexpr DWORD kMagic = 0x004FCDAC;
constexpr DWORD kDriverDataKind = 7;

#pragma pack(push, 1)
struct PanelBlock {
    DWORD magic;
    BYTE network, node, unit;
    BYTE unused[96];
};
#pragma pack(pop)
static_assert(sizeof(PanelBlock) == 103);
static_assert(offsetof(PanelBlock, network) == 4);

// The panel's FINS network, node and unit.
using PanelValues = std::array<BYTE, 3>;
PanelValues g_panel{};
// The setup dialog edits a copy, taken as it shows first and dropped as it ends.
PanelValues g_editing{};
bool g_editingOpen = false;

WORD portOf(const uPLCSETUP& s) { return static_cast<WORD>(s.bytes[kPortAt] | s.bytes[kPortAt + 1] << 8); }
void setPort(uPLCSETUP& s, WORD port) {
    s.bytes[kPortAt] = static_cast<BYTE>(port);
    s.bytes[kPortAt + 1] = static_cast<BYTE>(port >> 8);
}

void defaults(uPLCSETUP& s) {
    s.common.nodeId = GetModelMinNode(s.common.model);
    s.common.flags |= kPlcSetupNodeIdSet;
    s.bytes[kNetworkAt] = s.bytes[kNodeAt] = s.bytes[kUnitAt] = 0;
    setPort(s, kDefaultPort);
}

bool nodeDialog(const PlcSetupDlgRecord& record) { return (record.flags & kSetupNodeDialog) != 0; }

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    ListMemberModels(dialog, s.common.model);
    // The panel's edits are filled once as the dialog starts: a later showing
    // (after a click) keeps what the user typed there.
    const bool starting = !nodeDialog(record) && !g_editingOpen;
    if (starting) {
        g_editing = g_panel;
        g_editingOpen = true;
    }
    if (starting || nodeDialog(record)) {
        SetSetupNumber(dialog, kPanelNetworkEdit, g_editing[0]);
        SetSetupNumber(dialog, kPanelNodeEdit, g_editing[1]);
        SetSetupNumber(dialog, kPanelUnitEdit, g_editing[2]);
    }
    for (int i = 0; i < 4; ++i) SetSetupNumber(dialog, kIpEdit + i, s.bytes[kIpAt + i]);
    SetSetupNumber(dialog, kNetworkEdit, s.bytes[kNetworkAt]);
    SetSetupNumber(dialog, kNodeEdit, s.bytes[kNodeAt]);
    SetSetupNumber(dialog, kUnitEdit, s.bytes[kUnitAt]);
    SetSetupNumber(dialog, kPortEdit, portOf(s));
    const bool perController = (s.common.flags & kPlcSetupMultipleControllers) == 0;
    for (const int id : {kIpEdit, kIpEdit + 1, kIpEdit + 2, kIpEdit + 3, kNetworkEdit, kNodeEdit, kUnitEdit, kPortEdit,
                         static_cast<int>(kSetupModel)})
        enable(dialog, id, perController);
    for (const int id : {kPanelNetworkEdit, kPanelNodeEdit, kPanelUnitEdit}) enable(dialog, id, !nodeDialog(record));
    ShowWindow(GetDlgItem(dialog, kSetupComm), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, kSetupNode), SW_HIDE);
}

void readPanelValues(HWND dialog) {
    const auto clipped = [&](int id, long highest) {
        return static_cast<BYTE>(std::clamp(SetupNumberIn(dialog, id), 0L, highest));
    };
    g_editing = {clipped(kPanelNetworkEdit, kLastNetwork), clipped(kPanelNodeEdit, 255), clipped(kPanelUnitEdit, 255)};
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    for (int i = 0; i < 4; ++i) {
        const long octet = SetupNumberIn(dialog, kIpEdit + i);
        s.bytes[kIpAt + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
    const auto asByte = [&](int id) { return static_cast<BYTE>(SetupNumberIn(dialog, id) & 0xFF); };
    s.bytes[kNetworkAt] = asByte(kNetworkEdit);
    if (s.bytes[kNetworkAt] > kLastNetwork) s.bytes[kNetworkAt] = 0;
    s.bytes[kNodeAt] = asByte(kNodeEdit);
    s.bytes[kUnitAt] = asByte(kUnitEdit);
    setPort(s, static_cast<WORD>(SetupNumberIn(dialog, kPortEdit) & 0xFFFF));
    if (!nodeDialog(record)) readPanelValues(dialog);
}

// OK keeps the panel values edited; Cancel drops them.
bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int) {
    if ((id != IDOK && id != IDCANCEL) || nodeDialog(record)) return false;
    if (id == IDOK) {
        // An OK that the framework refuses (several controllers, none
        // configured) leaves the dialog open and the values uncommitted.
        const uPLCSETUP& s = RecordSetup(record);
        const bool refused = IsDlgButtonChecked(dialog, kSetupMultiple) &&
                             (s.common.nodeList == 0 || s.common.nodeCount == 0);
        if (refused) return false;
        readPanelValues(dialog);
        g_panel = g_editing;
    }
    g_editingOpen = false;
    return false;
}

// "192.168.001.010 (000/005/000)" before the tab and the model's name.
void listHead(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIpAt;
    std::snprintf(text, size, "%03u.%03u.%03u.%03u (%03u/%03u/%03u)", ip[0], ip[1], ip[2], ip[3], s.bytes[kNetworkAt],
                  s.bytes[kNodeAt], s.bytes[kUnitAt]);
}

// One controller: the same IP address and FINS network, node and unit.
bool sameController(const uPLCSETUP& a, const uPLCSETUP& b) {
    return std::memcmp(a.bytes + kIpAt, b.bytes + kIpAt, 7) == 0;
}

void pack(const uPLCSETUP& s, BYTE* record) {
    std::memcpy(record, s.bytes + kIpAt, 7);
    record[7] = s.bytes[kPortAt];
    record[8] = s.bytes[kPortAt + 1];
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    std::memcpy(s.bytes + kIpAt, record, 7);
    s.bytes[kPortAt] = record[7];
    s.bytes[kPortAt + 1] = record[8];
}

// --- datagrams ------------------------------------------------------------------

constexpr BYTE kMarker = 0x80;
constexpr std::size_t kItemBytes = 4;
constexpr WORD kLongLength = 200;

// The FINS memory area code of a neutral area code; 0 for none. The areas
// read otherwise (IR, C, CVS, TPV, E, T, LR) are known but never placed.
BYTE finsCode(BYTE code, WORD bank) {
    switch (code) {
    case 82: return 0xB0;
    case 1: return 0xB1;
    case 72: return 0xB2;
    case 74: return 0xB3;
    case 3: return 0xBC;
    case 68: return 0x82;
    case 2: return 0xDC;
    case 4: case 71: return 0x09;
    case 5: case 67: return 0x89;
    case 69: return static_cast<BYTE>(0xA0 + bank);
    default: return 0;
    }
}
bool readApart(BYTE code) {
    return code == 2 || code == 4 || code == 5 || code == 67 || code == 69 || code == 71 || code == 76;
}

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

bool makeItem(const BYTE* address, DWORD, const uPLCSETUP*, DatagramItem& item) {
    const BYTE code = address[1];
    if (readApart(code)) return false;
    const BYTE fins = finsCode(code, get16(address + 4));
    if (fins == 0) return false;
    item.node = address[0];
    item.areaCode = fins;
    item.start = get16(address + 2) / 2u;
    item.length = 2;
    return true;
}

void writeItem(const DatagramItem& item, BYTE* out) {
    out[0] = item.areaCode;
    out[1] = static_cast<BYTE>(item.start >> 8);
    out[2] = static_cast<BYTE>(item.start);
    out[3] = 0;
}

bool readItem(const BYTE* in, const BYTE* address, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    size = 2;
    within = get16(address + 2) % 2u;
    return in[0] == wanted.areaCode && static_cast<DWORD>(in[1] << 8 | in[2]) == wanted.start;
}

bool sameWord(const DatagramItem& held, const DatagramItem& item) { return held.start == item.start; }

void setDatagrams(DriverDescription& d) {
    DatagramRules& r = d.datagrams;
    r.marker = kMarker;
    r.positionAt = 2;
    r.pageWidth = 1;
    r.sizeWidth = 2;
    r.countInBlock = true;
    r.itemBytes = kItemBytes;
    r.maxItems = 60;
    r.maxItemBytes = 2;
    r.lengthValue = DatagramLength::TwoPerItem;
    r.lengthWidth = 2;
    r.unsetLength = 60;
    r.shortLength = 60;
    r.longLength = kLongLength;
    r.makeItem = makeItem;
    r.writeItem = writeItem;
    r.readItem = readItem;
    r.mergesWith = sameWord;
}

}  // namespace

void EthernetSetup(DriverDescription& d) {
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.command = command;
    d.setupDialog.nodeListHead = listHead;
    d.setupDialog.sameNetworkAddress = sameController;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    setDatagrams(d);
}

}  // namespace plc::omron

using namespace plc;
using namespace plc::omron;

WIN32_EXPORT bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags);
WIN32_EXPORT bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags);

// A block without the magic, or too short to hold the panel values, leaves
// the values as they are; only a first or second protocol names a slot.
bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags) {
    if (project == nullptr || DriverDataSlotOf(protocolFlags) == DriverDataSlot::None) return false;
    // The magic and the three values: a shorter block is not read.
    std::array<BYTE, offsetof(PanelBlock, unit) + 1> data{};
    if (!LoadDriverData(*project, protocolFlags, data)) return true;
    PanelBlock block{};
    std::memcpy(&block, data.data(), data.size());
    if (block.magic == kMagic) g_panel = {block.network, block.node, block.unit};
    return true;
}

bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags) {
    if (project == nullptr) return false;
    if (DriverDataSlotOf(protocolFlags) == DriverDataSlot::None) return true;
    PanelBlock block{};
    block.magic = kMagic;
    block.network = g_panel[0];
    block.node = g_panel[1];
    block.unit = g_panel[2];
    return SaveDriverData(*project, protocolFlags, {reinterpret_cast<const BYTE*>(&block), sizeof block},
                          kDriverDataKind);
}
