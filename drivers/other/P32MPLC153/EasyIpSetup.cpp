// The EasyIP controller's setup: IP address, UDP port and time-out beside the
// framework's controls, slaves told apart by IP address, the per-slave bytes
// of the panel's protocol parameters, and the exports the member adds.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "EasyIp.h"
#include "NetworkFolder.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PlcExports.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc {
namespace {

using namespace easyip;

constexpr int kIpEdit = 550, kPortEdit = 545, kTimeoutEdit = 546, kTimeoutSpin = 417;
constexpr long kMinTimeout = 3, kMaxTimeout = 200;  // in 100 ms

WORD portOf(const uPLCSETUP& s) { return static_cast<WORD>(s.bytes[kPort] | s.bytes[kPort + 1] << 8); }
void setPort(uPLCSETUP& s, WORD port) {
    s.bytes[kPort] = static_cast<BYTE>(port);
    s.bytes[kPort + 1] = static_cast<BYTE>(port >> 8);
}

void defaults(uPLCSETUP& s) {
    std::memset(s.bytes + kIp, 0, 4);
    s.bytes[kTimeout] = kDefaultTimeout;
    setPort(s, kDefaultPort);
}

// Record bytes 0-3 IP address, 4-5 port, 6 time-out; a port or time-out of 0
// stands for the default in both directions.
void pack(const uPLCSETUP& s, BYTE* record) {
    std::memcpy(record, s.bytes + kIp, 4);
    const WORD port = portOf(s) ? portOf(s) : kDefaultPort;
    record[4] = static_cast<BYTE>(port);
    record[5] = static_cast<BYTE>(port >> 8);
    record[6] = s.bytes[kTimeout] ? s.bytes[kTimeout] : kDefaultTimeout;
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    std::memcpy(s.bytes + kIp, record, 4);
    const WORD port = static_cast<WORD>(record[4] | record[5] << 8);
    setPort(s, port ? port : kDefaultPort);
    s.bytes[kTimeout] = record[6] ? record[6] : kDefaultTimeout;
}

bool multiple(const uPLCSETUP& s) { return (s.common.flags & kPlcSetupMultipleControllers) != 0; }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    for (int i = 0; i < 4; ++i) SetSetupNumber(dialog, kIpEdit + i, s.bytes[kIp + i]);
    SetSetupNumber(dialog, kPortEdit, portOf(s) ? portOf(s) : kDefaultPort);
    SetSetupNumber(dialog, kTimeoutEdit, s.bytes[kTimeout] * 100L);
    ShowWindow(GetDlgItem(dialog, kSetupNode), SW_HIDE);
    const BOOL perSlave = multiple(s) ? FALSE : TRUE;
    for (const int id : {static_cast<int>(kSetupModel), kIpEdit, kIpEdit + 1, kIpEdit + 2, kIpEdit + 3, kPortEdit, kTimeoutEdit,
                         kTimeoutSpin})
        EnableWindow(GetDlgItem(dialog, id), perSlave);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    for (int i = 0; i < 4; ++i) {
        const long octet = SetupNumberIn(dialog, kIpEdit + i);
        s.bytes[kIp + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
    // Port 0 names no port: it is stored as 1. A number past 16 bits keeps
    // the port held: cut to 16 bits it would name another one.
    const long port = SetupNumberIn(dialog, kPortEdit);
    if (port == 0) setPort(s, 1);
    else if (port > 0 && port <= 0xFFFF) setPort(s, static_cast<WORD>(port));
    const long timeout = SetupNumberIn(dialog, kTimeoutEdit) / 100;
    s.bytes[kTimeout] = static_cast<BYTE>(timeout >= kMinTimeout && timeout <= kMaxTimeout ? timeout : kMinTimeout);
}

// The time-out steps by 200 ms between 300 ms and 20 s.
void spin(HWND dialog, int id, bool up) {
    if (id != kTimeoutSpin) return;
    const long tenths = SetupNumberIn(dialog, kTimeoutEdit) / 100;
    const long next = (tenths + (up ? 2 : -2)) * 100;
    SetSetupNumber(dialog, kTimeoutEdit, up ? std::min(next, kMaxTimeout * 100) : std::max(next, kMinTimeout * 100));
}

void ipText(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIp;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

}  // namespace

void EasyIpSetup(DriverDescription& d) {
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.spin = spin;
    d.setupDialog.nodeListHead = ipText;
    d.setupDialog.nodeText = ipText;
    d.pageHooks.nodeText = ipText;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    // The page offers no slave choice: a field of no configured slave
    // addresses the first one.
    d.pageHooks.start = KeepFieldOnConfiguredNode;
}

}  // namespace plc

// The controller's IP address as four right-aligned numbers: "192.168.  0. 10".
extern "C" WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (setup == nullptr) return;
    plc::ipText(*setup, text, 16);
}

// The read optimisation's byte offset of an image address: its offset word,
// in steps of 55 bytes in the string area.
extern "C" WIN32_EXPORT DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD,
                                                              DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length & 0xFF;
    if (panel == nullptr) return 0;
    const DWORD offset = static_cast<DWORD>(panel[2] | panel[3] << 8);
    return panel[1] == plc::kEasyIpStringCode ? offset * plc::kEasyIpStringStep : offset;
}
