// The Ethernet member's controller setup: the controller's IP address, its
// S-Bus station (Slave ID), the port and the reply time-out beside the
// framework's controls; the per-slave bytes of the panel's protocol
// parameters and the node's text as an IP address.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SaiaFamily.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/SetupDialog.h"
#include "uPLCSETUP.h"
#include "win32/exports.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::saia {
namespace {

constexpr std::size_t kIp = 3, kSlave = 7, kTimeout = 8, kPort = 9;
constexpr int kIpEdit = 550, kSlaveEdit = 525, kPortEdit = 545, kTimeoutEdit = 546, kTimeoutSpin = 417,
              kModelList = 518, kNodeEdit = 517;
constexpr WORD kDefaultPort = 5050;
constexpr BYTE kDefaultTimeout = 10;  // in 100 ms
constexpr long kLowestTimeout = 3, kHighestTimeout = 200;
constexpr long kTimeoutStepMs = 200, kSpinLowestMs = 300, kSpinHighestMs = 20000;

WORD portOf(const uPLCSETUP& s) { return static_cast<WORD>(s.bytes[kPort] | s.bytes[kPort + 1] << 8); }
void setPort(uPLCSETUP& s, WORD port) {
    s.bytes[kPort] = static_cast<BYTE>(port);
    s.bytes[kPort + 1] = static_cast<BYTE>(port >> 8);
}
WORD portOrDefault(WORD port) { return port != 0 ? port : kDefaultPort; }
BYTE timeoutOrDefault(BYTE timeout) { return timeout != 0 ? timeout : kDefaultTimeout; }

void defaults(uPLCSETUP& s) {
    s.bytes[kSlave] = 0;
    s.bytes[kTimeout] = kDefaultTimeout;
    setPort(s, kDefaultPort);
}

// Record bytes 0-3 the IP address, 4 the Slave ID, 5-6 the port, 7 the time-out.
void pack(const uPLCSETUP& s, BYTE* record) {
    std::memcpy(record, s.bytes + kIp, 4);
    record[4] = s.bytes[kSlave];
    const WORD port = portOrDefault(portOf(s));
    record[5] = static_cast<BYTE>(port);
    record[6] = static_cast<BYTE>(port >> 8);
    record[7] = timeoutOrDefault(s.bytes[kTimeout]);
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    std::memcpy(s.bytes + kIp, record, 4);
    s.bytes[kSlave] = record[4];
    setPort(s, portOrDefault(static_cast<WORD>(record[5] | record[6] << 8)));
    s.bytes[kTimeout] = timeoutOrDefault(record[7]);
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    setPort(s, portOrDefault(portOf(s)));
    s.bytes[kTimeout] = timeoutOrDefault(s.bytes[kTimeout]);
    ShowWindow(GetDlgItem(dialog, kNodeEdit), SW_HIDE);
    for (int i = 0; i < 4; ++i) SetSetupNumber(dialog, kIpEdit + i, s.bytes[kIp + i]);
    SetSetupNumber(dialog, kSlaveEdit, s.bytes[kSlave]);
    SetSetupNumber(dialog, kPortEdit, portOf(s));
    SetSetupNumber(dialog, kTimeoutEdit, 100L * s.bytes[kTimeout]);
    const bool perSlave = (s.common.flags & kPlcSetupMultipleControllers) == 0;
    for (const int id : {kModelList, kIpEdit, kIpEdit + 1, kIpEdit + 2, kIpEdit + 3, kSlaveEdit, kPortEdit,
                         kTimeoutEdit, kTimeoutSpin})
        EnableWindow(GetDlgItem(dialog, id), perSlave ? TRUE : FALSE);
}

// Values outside their ranges are replaced, as the controller cannot take them.
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long slave = SetupNumberIn(dialog, kSlaveEdit);
    s.bytes[kSlave] = static_cast<BYTE>(slave >= 0 && slave <= 255 ? slave : 0);
    const long port = SetupNumberIn(dialog, kPortEdit);
    setPort(s, static_cast<WORD>(port >= 1 && port <= 0xFFFF ? port : 1));
    const long timeout = SetupNumberIn(dialog, kTimeoutEdit) / 100;
    s.bytes[kTimeout] = static_cast<BYTE>(timeout >= kLowestTimeout && timeout <= kHighestTimeout ? timeout
                                                                                                   : kLowestTimeout);
    for (int i = 0; i < 4; ++i) {
        const long octet = SetupNumberIn(dialog, kIpEdit + i);
        s.bytes[kIp + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
}

// An edit that loses the focus is read and the values shown again. One that
// holds no number is left to OK: as the dialog closes, its edits lose the
// focus and their texts together, and nothing must be read from them then.
bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if ((id != kSlaveEdit && id != kPortEdit && id != kTimeoutEdit) || code != EN_KILLFOCUS) return false;
    if (SetupNumberIn(dialog, id) < 0) return true;
    apply(dialog, record);
    show(dialog, record);
    return true;
}

// The time-out steps by 200 ms from its value rounded down to 100 ms.
void spin(HWND dialog, int id, bool up) {
    if (id != kTimeoutSpin) return;
    const long shown = std::max(0L, SetupNumberIn(dialog, kTimeoutEdit)) / 100 * 100;
    const long stepped = up ? std::min(shown + kTimeoutStepMs, kSpinHighestMs)
                            : std::max(shown - kTimeoutStepMs, kSpinLowestMs);
    SetSetupNumber(dialog, kTimeoutEdit, stepped);
}

void listHead(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIp;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u SlaveID %u", ip[0], ip[1], ip[2], ip[3], unsigned{s.bytes[kSlave]});
}

}  // namespace

void EthernetSetup(DriverDescription& d) {
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.command = command;
    d.setupDialog.spin = spin;
    d.setupDialog.nodeListHead = listHead;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    d.variants.conversions.signedUnsigned = SignedUnsignedRule::Never;
}

}  // namespace plc::saia

// The node's IP address, each byte right-aligned in three characters, and
// its Slave ID: at most 31 characters and the terminator.
WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (setup == nullptr) return;
    const BYTE* ip = setup->bytes + plc::saia::kIp;
    std::snprintf(text, 32, "%3u.%3u.%3u.%3u SlaveID %u", ip[0], ip[1], ip[2], ip[3],
                  unsigned{setup->bytes[plc::saia::kSlave]});
}
