// The setups of the Allen-Bradley members: their bytes of uPLCSETUP, the
// defaults of a new setup, the per-slave protocol parameters and their own
// controls of the setup dialog (template 500). A typed value out of range
// takes its replacement; the dialog refuses nothing of its own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AbFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::ab;

namespace {

// Setup bytes of the members.
constexpr std::size_t kChecksum = 3;                        // serial DF1 and Ethernet: 0 BCC, 1 CRC
constexpr std::size_t kPanelNode = 3, kHighestNode = 4;     // DH-485 (DeviceNet: the panel node at 3)
constexpr std::size_t kBaud = 4;                            // DeviceNet
constexpr std::size_t kIp = 4, kTimeout = 8, kPort = 9;     // Ethernet
constexpr int kChecksumBox = 542, kPanelNodeEdit = 534, kHighestNodeEdit = 536, kBaudBox = 541;
constexpr int kIpEdit = 550, kPortEdit = 545, kTimeoutEdit = 546;
constexpr WORD kDefaultPort = 44818;
constexpr BYTE kDefaultTimeout = 10, kLowestTimeout = 3, kHighestTimeout = 200;
constexpr BYTE kMicrologix1000 = 7, kMicrologix1500 = 8;
constexpr UINT kBaudTexts = 1201;
constexpr int kBaudCount = 3;

WORD getWord(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void putWord(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

// A decimal number typed into an edit; -1 when the text names none.
long numberIn(HWND dialog, int id) {
    char text[32] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text ? -1 : value;
}
void setNumber(HWND dialog, int id, long value) { SetDlgItemText(dialog, id, std::to_string(value).c_str()); }
void enable(HWND dialog, int id, bool on) {
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, on ? TRUE : FALSE);
}
bool multiple(const uPLCSETUP& s) { return (s.common.flags & kPlcSetupMultipleControllers) != 0; }
bool commLocked(const PlcSetupDlgRecord& record) { return (record.targetFlag & 1) != 0; }

std::string loadText(UINT id) {
    char text[64] = {};
    LoadString(PluginModule(), id, text, sizeof text);
    return text;
}

void fillCombo(HWND dialog, int id, std::initializer_list<std::string> texts) {
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const std::string& text : texts)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
std::string comboText(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The model list of the setup dialog holds the member's models only.
void fillSetupModels(HWND dialog, WORD model) {
    HWND box = GetDlgItem(dialog, kSetupModel);
    if (box == nullptr) return;
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    for (WORD m = 1; m <= kModelCount; ++m) {
        if (!(ThisMember().setupModels & (1u << m))) continue;
        const std::string name = loadText(300 + m);
        if (name.empty()) continue;
        const LRESULT at = SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessage(box, CB_SETITEMDATA, static_cast<WPARAM>(at), m);
        if (m == model) SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

// --- the checksum of the DF1 and Ethernet members --------------------------------

// A checksum byte out of 0..1 reads as the model's own: CRC on the MicroLogix models.
BYTE checksumOf(const uPLCSETUP& s) {
    if (s.bytes[kChecksum] <= 1) return s.bytes[kChecksum];
    return s.common.model == kMicrologix1000 || s.common.model == kMicrologix1500 ? 1 : 0;
}

// --- DF1 ------------------------------------------------------------------------

void df1Defaults(uPLCSETUP& s) { s.bytes[kChecksum] = 0; }
void df1Pack(const uPLCSETUP& s, BYTE* r) { r[0] = checksumOf(s); }
void df1Unpack(const BYTE* r, uPLCSETUP& s) { s.bytes[kChecksum] = r[0]; }

void df1Show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    fillSetupModels(dialog, s.common.model);
    fillCombo(dialog, kChecksumBox, {"BCC", "CRC"});
    SendDlgItemMessage(dialog, kChecksumBox, CB_SETCURSEL, checksumOf(s), 0);
    enable(dialog, kChecksumBox, !commLocked(record));
}

void df1Apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    s.bytes[kChecksum] = comboText(dialog, kChecksumBox) == "BCC" ? 0 : 1;
}

// --- DH-485 ---------------------------------------------------------------------

void dh485Defaults(uPLCSETUP& s) {
    s.common.nodeId = 1;
    s.bytes[kPanelNode] = 2;
    s.bytes[kHighestNode] = 2;
}
void dh485Pack(const uPLCSETUP& s, BYTE* r) {
    r[0] = 1;
    r[1] = s.bytes[kPanelNode];
    r[2] = s.bytes[kHighestNode];
}
void dh485Unpack(const BYTE* r, uPLCSETUP& s) {
    s.bytes[kPanelNode] = r[1];
    s.bytes[kHighestNode] = r[2];
}

void dh485Show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    fillSetupModels(dialog, s.common.model);
    setNumber(dialog, kPanelNodeEdit, s.bytes[kPanelNode]);
    setNumber(dialog, kHighestNodeEdit, s.bytes[kHighestNode]);
    enable(dialog, kPanelNodeEdit, !commLocked(record));
    enable(dialog, kHighestNodeEdit, !commLocked(record));
}

void dh485Apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long highest = std::clamp(numberIn(dialog, kHighestNodeEdit), 2L, 32L);
    const long panel = std::min(std::clamp(numberIn(dialog, kPanelNodeEdit), 0L, 31L), highest);
    s.bytes[kHighestNode] = static_cast<BYTE>(highest);
    s.bytes[kPanelNode] = static_cast<BYTE>(panel);
    // The controller may not share the panel's node on the link.
    long node = std::min<long>(s.common.nodeId & 0x7FFF, highest);
    if (node == panel) node += node == 0 ? 1 : -1;
    const long top = s.common.model >= 1 && s.common.model <= 4 ? 0 : 31;
    if (node < 0 || node > top) node = 1;
    s.common.nodeId = static_cast<WORD>(node);
}

// --- Ethernet -------------------------------------------------------------------

void ethernetDefaults(uPLCSETUP& s) {
    s.bytes[kChecksum] = 0;
    putWord(s.bytes + kPort, kDefaultPort);
    s.bytes[kTimeout] = kDefaultTimeout;
}
void ethernetPack(const uPLCSETUP& s, BYTE* r) {
    r[0] = checksumOf(s);
    std::memcpy(r + 1, s.bytes + kIp, 4);
    const WORD port = getWord(s.bytes + kPort);
    putWord(r + 5, port ? port : kDefaultPort);
    r[7] = s.bytes[kTimeout] ? s.bytes[kTimeout] : kDefaultTimeout;
}
void ethernetUnpack(const BYTE* r, uPLCSETUP& s) {
    s.bytes[kChecksum] = r[0];
    std::memcpy(s.bytes + kIp, r + 1, 4);
    const WORD port = getWord(r + 5);
    putWord(s.bytes + kPort, port ? port : kDefaultPort);
    s.bytes[kTimeout] = r[7] ? r[7] : kDefaultTimeout;
}

void ethernetShow(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    fillSetupModels(dialog, s.common.model);
    ShowWindow(GetDlgItem(dialog, kSetupNode), SW_HIDE);
    for (int i = 0; i < 4; ++i) setNumber(dialog, kIpEdit + i, s.bytes[kIp + i]);
    const WORD port = getWord(s.bytes + kPort);
    setNumber(dialog, kPortEdit, port ? port : kDefaultPort);
    setNumber(dialog, kTimeoutEdit, (s.bytes[kTimeout] ? s.bytes[kTimeout] : kDefaultTimeout) * 100L);
    const bool perSlave = !multiple(s);
    for (const int id : {kIpEdit, kIpEdit + 1, kIpEdit + 2, kIpEdit + 3, kPortEdit, kTimeoutEdit, 417})
        enable(dialog, id, perSlave);
}

void ethernetApply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    // The template has no checksum control.
    s.bytes[kChecksum] = 1;
    const long port = numberIn(dialog, kPortEdit);
    putWord(s.bytes + kPort, static_cast<WORD>(port >= 1 && port <= 65535 ? port : 1));
    const long timeout = numberIn(dialog, kTimeoutEdit) / 100;
    s.bytes[kTimeout] = static_cast<BYTE>(timeout >= kLowestTimeout && timeout <= kHighestTimeout ? timeout : kLowestTimeout);
    for (int i = 0; i < 4; ++i) {
        const long octet = numberIn(dialog, kIpEdit + i);
        s.bytes[kIp + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
}

void ethernetSpin(HWND dialog, int id, bool up) {
    if (id != 417) return;
    const long tenths = std::clamp(numberIn(dialog, kTimeoutEdit) / 100 + (up ? 1 : -1), long{kLowestTimeout},
                                   long{kHighestTimeout});
    setNumber(dialog, kTimeoutEdit, tenths * 100);
}

void ipText(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIp;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

bool sameIp(const uPLCSETUP& a, const uPLCSETUP& b) { return std::memcmp(a.bytes + kIp, b.bytes + kIp, 4) == 0; }

// --- DeviceNet ------------------------------------------------------------------

void deviceNetDefaults(uPLCSETUP& s) {
    s.bytes[kPanelNode] = 0;
    s.bytes[kBaud] = 0;
}

void deviceNetShow(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    enable(dialog, kSetupModel, false);
    setNumber(dialog, kPanelNodeEdit, s.bytes[kPanelNode]);
    fillCombo(dialog, kBaudBox, {loadText(kBaudTexts), loadText(kBaudTexts + 1), loadText(kBaudTexts + 2)});
    SendDlgItemMessage(dialog, kBaudBox, CB_SETCURSEL, std::min<int>(s.bytes[kBaud], kBaudCount - 1), 0);
}

void deviceNetApply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    s.bytes[kPanelNode] = static_cast<BYTE>(std::clamp(numberIn(dialog, kPanelNodeEdit), 0L, 63L));
    const std::string baud = comboText(dialog, kBaudBox);
    BYTE index = kBaudCount - 1;
    for (int i = 0; i < kBaudCount; ++i)
        if (baud == loadText(kBaudTexts + i)) index = static_cast<BYTE>(i);
    s.bytes[kBaud] = index;
}

}  // namespace

namespace plc::ab {

const SetupForm kDf1Setup{df1Defaults, df1Pack, df1Unpack, df1Show, df1Apply, nullptr, nullptr, nullptr};
const SetupForm kDh485Setup{dh485Defaults, dh485Pack, dh485Unpack, dh485Show, dh485Apply, nullptr, nullptr, nullptr};
const SetupForm kEthernetSetup{ethernetDefaults, ethernetPack, ethernetUnpack, ethernetShow, ethernetApply,
                               ethernetSpin, ipText, sameIp};
const SetupForm kDeviceNetSetup{deviceNetDefaults, nullptr, nullptr, deviceNetShow, deviceNetApply, nullptr, nullptr,
                                nullptr};

}  // namespace plc::ab

// The setup's IP address: each byte right-aligned in three characters, "." between.
void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (setup == nullptr || text == nullptr) return;
    ipText(*setup, text, 16);
}
