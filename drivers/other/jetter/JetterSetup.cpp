// The setup of the members reached over Ethernet: the controller's IP
// address (setup bytes 3 to 6, edits 550 to 553) beside the framework's
// controls, controllers told apart by IP address, and the address in the
// first four bytes of the panel's per-controller record.
#include <cstdio>
#include <cstring>

#include "JetterFamily.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::jetter {
namespace {

constexpr std::size_t kIpAt = 3, kIpBytes = 4;
constexpr int kIpEdit = 550;

void pack(const uPLCSETUP& s, BYTE* record) { std::memcpy(record, s.bytes + kIpAt, kIpBytes); }
void unpack(const BYTE* record, uPLCSETUP& s) { std::memcpy(s.bytes + kIpAt, record, kIpBytes); }

LRESULT listedModels() {
    LRESULT count = 0;
    for (WORD model = 1; model <= driverDescription().modelCount; ++model)
        if (driverDescription().variants.setup.listedModels & (1u << model)) ++count;
    return count;
}

// The framework lists every model; the setup offers the listed ones.
void OfferListedModels(HWND dialog, const uPLCSETUP& s) {
    if (SendMessage(GetDlgItem(dialog, kSetupModel), CB_GETCOUNT, 0, 0) != listedModels())
        ListOfferedModels(dialog, s.common.model);
}

void showModels(HWND dialog, PlcSetupDlgRecord& record) { OfferListedModels(dialog, RecordSetup(record)); }

bool severalControllers(const uPLCSETUP& s) { return (s.common.flags & kPlcSetupMultipleControllers) != 0; }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    if ((s.common.flags & kPlcSetupNodeIdSet) == 0) {
        s.common.nodeId = GetModelMinNode(s.common.model);
        s.common.flags |= kPlcSetupNodeIdSet;
    }
    // The model and the address belong to the one controller; with several,
    // each is set up in the list's own dialog.
    const bool open = (record.flags & kSetupNodeDialog) != 0 || !severalControllers(s);
    OfferListedModels(dialog, s);
    EnableWindow(GetDlgItem(dialog, kSetupModel), open ? TRUE : FALSE);
    for (int i = 0; i < static_cast<int>(kIpBytes); ++i) {
        SetSetupNumber(dialog, kIpEdit + i, s.bytes[kIpAt + i]);
        EnableWindow(GetDlgItem(dialog, kIpEdit + i), open ? TRUE : FALSE);
    }
    SetSetupNumber(dialog, kSetupNode, s.common.nodeId);
    ShowWindow(GetDlgItem(dialog, kSetupNode), SW_HIDE);
    // No control of the plug-in edits the serial settings.
    ShowWindow(GetDlgItem(dialog, kSetupComm), SW_HIDE);
}

// An octet above 255 is stored as 0; an edit that holds no number keeps it.
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    for (int i = 0; i < static_cast<int>(kIpBytes); ++i)
        if (const long octet = SetupNumberIn(dialog, kIpEdit + i); octet >= 0)
            s.bytes[kIpAt + i] = static_cast<BYTE>(octet <= 255 ? octet : 0);
}

void ipText(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIpAt;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

}  // namespace

void ListedModelsSetup(DriverDescription& d) { d.setupDialog.show = showModels; }

void IpAddressSetup(DriverDescription& d) {
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.nodeListHead = ipText;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
}

}  // namespace plc::jetter

// The controller's IP address as its node text: four numbers right-aligned
// in three characters, joined by ".".
extern "C" WIN32_EXPORT DWORD ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (setup == nullptr || text == nullptr) return 0;
    char out[24];
    const BYTE* ip = setup->bytes + 3;
    std::snprintf(out, sizeof out, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
    std::memcpy(text, out, std::strlen(out) + 1);
    return 1;
}
