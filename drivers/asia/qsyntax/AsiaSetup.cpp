// The Ethernet member's controller setup: IP address and port beside the
// framework's controls, slaves told apart by IP address and port, and the
// per-slave bytes of the panel's protocol parameters.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AsiaFamily.h"
#include "NetworkFolder.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::asia {
namespace {

constexpr std::size_t kIp = 3, kPort = 7;
constexpr int kIpEdit = 550, kPortEdit = 525, kModelList = 518;

WORD portOf(const uPLCSETUP& s) { return static_cast<WORD>(s.bytes[kPort] | s.bytes[kPort + 1] << 8); }
void setPort(uPLCSETUP& s, WORD port) {
    s.bytes[kPort] = static_cast<BYTE>(port);
    s.bytes[kPort + 1] = static_cast<BYTE>(port >> 8);
}

void defaults(uPLCSETUP& s) {
    const WORD model = s.common.model;
    setPort(s, model >= 1 && model <= kMaxModels ? ThisMember().defaultPort[model] : WORD{0});
}

void pack(const uPLCSETUP& s, BYTE* record) {
    std::memcpy(record, s.bytes + kIp, 4);
    record[4] = s.bytes[kPort];
    record[5] = s.bytes[kPort + 1];
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    std::memcpy(s.bytes + kIp, record, 4);
    s.bytes[kPort] = record[4];
    s.bytes[kPort + 1] = record[5];
}


// A model chosen in the list brings its port: the choice is noted before the
// framework takes it, and the next showing of the settings sets the port.
WORD g_modelBeforeChoice = 0;

bool command(HWND, PlcSetupDlgRecord& record, int id, int code) {
    if (id == kModelList && code == CBN_SELCHANGE) g_modelBeforeChoice = RecordSetup(record).common.model;
    return false;
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    if (g_modelBeforeChoice != 0 && s.common.model != g_modelBeforeChoice) {
        defaults(s);
        g_modelBeforeChoice = 0;
    }
    const bool perSlave = (s.common.flags & kPlcSetupMultipleControllers) == 0;
    SetSetupNumber(dialog, kPortEdit, portOf(s));
    for (int i = 0; i < 4; ++i) SetSetupNumber(dialog, kIpEdit + i, s.bytes[kIp + i]);
    for (const int id : {kModelList, kPortEdit, kIpEdit, kIpEdit + 1, kIpEdit + 2, kIpEdit + 3})
        EnableWindow(GetDlgItem(dialog, id), perSlave ? TRUE : FALSE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    // A number no port can have keeps the port: cut to 16 bits it would
    // name another one.
    const long port = SetupNumberIn(dialog, kPortEdit);
    if (port >= 0 && port <= 0xFFFF) setPort(s, static_cast<WORD>(port));
    for (int i = 0; i < 4; ++i) {
        const long octet = SetupNumberIn(dialog, kIpEdit + i);
        s.bytes[kIp + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
}

// "192.168.  1. 10 (5002)" before the tab and the model's name.
void listHead(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIp;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u (%u)", ip[0], ip[1], ip[2], ip[3], portOf(s));
}

bool sameAddress(const uPLCSETUP& a, const uPLCSETUP& b) {
    return std::memcmp(a.bytes + kIp, b.bytes + kIp, 4) == 0 && portOf(a) == portOf(b);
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
    d.setupDialog.sameNetworkAddress = sameAddress;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    // The page offers no slave choice: a field of no configured slave
    // addresses the first one.
    d.pageHooks.start = KeepFieldOnConfiguredNode;
}

}  // namespace plc::asia
