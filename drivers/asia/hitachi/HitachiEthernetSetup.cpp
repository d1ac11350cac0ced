// The Ethernet members' controller setup: the controller's IP address and
// port, a wait state between requests, the coding of the reserved area's
// clock, and the panel's protocol parameters for them. Slaves are told apart
// by IP address.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Hitachi.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::hitachi {
namespace {

// Setup bytes.
constexpr std::size_t kWaitAt = 3, kWaitEnabledAt = 5, kIpAt = 9, kPortAt = 13, kClockAt = 15;
// Panel block bytes.
constexpr std::size_t kBlockWaitEnabled = 0, kBlockPort = 1, kBlockWait = 3, kBlockModelClass = 5, kBlockIp = 6;
constexpr BYTE kBlockBcdClock = 0x80;
constexpr WORD kFirstLaterModel = 4;  // models from here on speak the newer request form
constexpr WORD kDefaultWait = 300, kMinWait = 5, kMaxWait = 2000, kDefaultPort = 3004;
constexpr int kIpEdit = 550, kPortEdit = 525, kWaitEdit = 534, kClockCombo = 536, kWaitCheck = 554;
constexpr UINT kDecimalText = 1151;

WORD word(const uPLCSETUP& s, std::size_t at) { return static_cast<WORD>(s.bytes[at] | s.bytes[at + 1] << 8); }
void setWord(uPLCSETUP& s, std::size_t at, WORD value) {
    s.bytes[at] = static_cast<BYTE>(value);
    s.bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

void defaults(uPLCSETUP& s) {
    setWord(s, kWaitAt, kDefaultWait);
    s.bytes[kWaitEnabledAt] = 0;
    setWord(s, kPortAt, kDefaultPort);
    s.bytes[kClockAt] = 0;
}

void pack(const uPLCSETUP& s, BYTE* block) {
    block[kBlockWaitEnabled] = s.bytes[kWaitEnabledAt];
    std::memcpy(block + kBlockPort, s.bytes + kPortAt, 2);
    std::memcpy(block + kBlockWait, s.bytes + kWaitAt, 2);
    block[kBlockModelClass] = static_cast<BYTE>((s.common.model >= kFirstLaterModel ? 1 : 0) |
                                                (s.bytes[kClockAt] ? kBlockBcdClock : 0));
    std::memcpy(block + kBlockIp, s.bytes + kIpAt, 4);
}
void unpack(const BYTE* block, uPLCSETUP& s) {
    s.bytes[kWaitEnabledAt] = block[kBlockWaitEnabled];
    std::memcpy(s.bytes + kPortAt, block + kBlockPort, 2);
    std::memcpy(s.bytes + kWaitAt, block + kBlockWait, 2);
    s.bytes[kClockAt] = (block[kBlockModelClass] & kBlockBcdClock) ? 1 : 0;
    std::memcpy(s.bytes + kIpAt, block + kBlockIp, 4);
}


bool entryMode(const PlcSetupDlgRecord& record) { return (record.flags & kSetupNodeDialog) != 0; }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const bool entry = entryMode(record);
    HWND combo = GetDlgItem(dialog, kClockCombo);
    if (SendMessage(combo, CB_GETCOUNT, 0, 0) == 0) ListOfferedModels(dialog, s.common.model);
    ShowClockCodings(combo, kDecimalText, s.bytes[kClockAt]);
    SetSetupNumber(dialog, kWaitEdit, word(s, kWaitAt));
    CheckDlgButton(dialog, kWaitCheck, s.bytes[kWaitEnabledAt] ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kWaitEdit), s.bytes[kWaitEnabledAt] && !entry ? TRUE : FALSE);
    EnableWindow(combo, entry ? FALSE : TRUE);
    EnableWindow(GetDlgItem(dialog, kWaitCheck), entry ? FALSE : TRUE);
    ShowWindow(GetDlgItem(dialog, kSetupComm), SW_HIDE);
    SetSetupNumber(dialog, kPortEdit, word(s, kPortAt));
    for (int i = 0; i < 4; ++i) SetSetupNumber(dialog, kIpEdit + i, s.bytes[kIpAt + i]);
    for (const int id : {int{kSetupModel}, kPortEdit, kIpEdit, kIpEdit + 1, kIpEdit + 2, kIpEdit + 3})
        EnableWindow(GetDlgItem(dialog, id), entry ? FALSE : TRUE);
}

// An edit that holds no number (the dialog's controls as it closes) keeps
// the value; a number out of range takes the limit or 0.
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    if (const long wait = SetupNumberIn(dialog, kWaitEdit); wait >= 0)
        setWord(s, kWaitAt, static_cast<WORD>(wait < kMinWait ? kMinWait : wait > kMaxWait ? kMaxWait : wait));
    const LRESULT clock = SendMessage(GetDlgItem(dialog, kClockCombo), CB_GETCURSEL, 0, 0);
    if (clock >= 0) s.bytes[kClockAt] = clock == 1 ? 1 : 0;
    s.bytes[kWaitEnabledAt] = IsDlgButtonChecked(dialog, kWaitCheck) == BST_CHECKED ? 1 : 0;
    if (const long port = SetupNumberIn(dialog, kPortEdit); port >= 0)
        setWord(s, kPortAt, static_cast<WORD>(port <= 0xFFFF ? port : 0));
    for (int i = 0; i < 4; ++i) {
        if (const long octet = SetupNumberIn(dialog, kIpEdit + i); octet >= 0)
            s.bytes[kIpAt + i] = static_cast<BYTE>(octet <= 255 ? octet : 0);
    }
}

bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if ((id == kWaitCheck && code == BN_CLICKED) || (id == kClockCombo && code == CBN_SELCHANGE) ||
        ((id == kWaitEdit || id == kPortEdit || (id >= kIpEdit && id < kIpEdit + 4)) && code == EN_KILLFOCUS)) {
        apply(dialog, record);
        show(dialog, record);
        return true;
    }
    return false;
}

void ipText(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIpAt;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

bool sameAddress(const uPLCSETUP& a, const uPLCSETUP& b) {
    return std::memcmp(a.bytes + kIpAt, b.bytes + kIpAt, 4) == 0;
}

}  // namespace

void EthernetSetup(DriverDescription& d) {
    d.hooks.modelDefaults = defaults;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.command = command;
    d.setupDialog.nodeListHead = ipText;
    d.setupDialog.sameNetworkAddress = sameAddress;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    d.variants.setup.rdaParamMarker = true;
}

}  // namespace plc::hitachi

// The controller's IP address as the node's text: "%3u" fields joined by ".".
extern "C" WIN32_EXPORT DWORD ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (setup == nullptr || text == nullptr) return 0;
    char out[24];
    const BYTE* ip = setup->bytes + 9;
    std::snprintf(out, sizeof out, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
    std::memcpy(text, out, std::strlen(out) + 1);
    return 1;
}
