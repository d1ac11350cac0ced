// The FX Ethernet controller setup: IP address, IP protocol and port beside
// the framework's controls, controllers told apart by IP address, and the
// panel's protocol parameters (IP address, port, IP protocol).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fx.h"
#include "ListComboHelpers.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::asia {
namespace {

constexpr std::size_t kIp = 3, kIpProtocol = 7, kPort = 8;
constexpr WORD kDefaultPort = 5551;
constexpr int kIpEdit = 550, kPortEdit = 545, kProtocolCombo = 546, kNodeEdit = 517, kModelList = 518;
constexpr UINT kTcpText = 1551, kProtocolTexts = 2;

WORD portOf(const uPLCSETUP& s) { return static_cast<WORD>(s.bytes[kPort] | s.bytes[kPort + 1] << 8); }
void setPort(uPLCSETUP& s, WORD port) {
    s.bytes[kPort] = static_cast<BYTE>(port);
    s.bytes[kPort + 1] = static_cast<BYTE>(port >> 8);
}
WORD panelPort(const uPLCSETUP& s) { return portOf(s) == 0 ? kDefaultPort : portOf(s); }

void pack(const uPLCSETUP& s, BYTE* record) {
    std::memcpy(record, s.bytes + kIp, 4);
    const WORD port = panelPort(s);
    record[4] = static_cast<BYTE>(port);
    record[5] = static_cast<BYTE>(port >> 8);
    record[6] = s.bytes[kIpProtocol];
}
void unpack(const BYTE* record, uPLCSETUP& s) {
    std::memcpy(s.bytes + kIp, record, 4);
    s.bytes[kPort] = record[4];
    s.bytes[kPort + 1] = record[5];
    s.bytes[kIpProtocol] = record[6];
}

// The model list offers only the models the member lists.
void show(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    HWND protocol = GetDlgItem(dialog, kProtocolCombo);
    if (protocol != nullptr && SendMessage(protocol, CB_GETCOUNT, 0, 0) == 0) {
        ListOfferedModels(dialog, s.common.model);
        for (UINT i = 0; i < kProtocolTexts; ++i)
            SendMessage(protocol, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadDriverString(kTcpText + i).c_str()));
    }
    if (s.bytes[kIpProtocol] >= kProtocolTexts) s.bytes[kIpProtocol] = 0;
    if (protocol != nullptr) SendMessage(protocol, CB_SETCURSEL, s.bytes[kIpProtocol], 0);
    if (portOf(s) == 0) setPort(s, kDefaultPort);
    ShowWindow(GetDlgItem(dialog, kNodeEdit), SW_HIDE);
    SetSetupNumber(dialog, kPortEdit, portOf(s));
    for (int i = 0; i < 4; ++i) SetSetupNumber(dialog, kIpEdit + i, s.bytes[kIp + i]);
    const bool perSlave = (s.common.flags & kPlcSetupMultipleControllers) == 0;
    for (const int id : {kModelList, kPortEdit, kProtocolCombo, kIpEdit, kIpEdit + 1, kIpEdit + 2, kIpEdit + 3})
        EnableWindow(GetDlgItem(dialog, id), perSlave ? TRUE : FALSE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    char text[64] = {};
    GetDlgItemText(dialog, kProtocolCombo, text, sizeof text);
    s.bytes[kIpProtocol] = 0;
    for (UINT i = 0; i < kProtocolTexts; ++i)
        if (LoadDriverString(kTcpText + i) == text) s.bytes[kIpProtocol] = static_cast<BYTE>(i);
    // A port no link can use (0, or one that would not fit 16 bits) becomes 1.
    const long port = SetupNumberIn(dialog, kPortEdit);
    setPort(s, port >= 1 && port <= 0xFFFF ? static_cast<WORD>(port) : WORD{1});
    for (int i = 0; i < 4; ++i) {
        const long octet = SetupNumberIn(dialog, kIpEdit + i);
        s.bytes[kIp + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
}

// "192.168.  1. 10" before the tab and the model's name.
void listHead(const uPLCSETUP& s, char* text, std::size_t size) {
    const BYTE* ip = s.bytes + kIp;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

bool sameAddress(const uPLCSETUP& a, const uPLCSETUP& b) { return std::memcmp(a.bytes + kIp, b.bytes + kIp, 4) == 0; }

}  // namespace

void FxEthernetSetup(DriverDescription& d) {
    EthernetSetup(d);
    d.hooks.modelDefaults = nullptr;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.setupDialog.command = nullptr;
    d.setupDialog.nodeListHead = listHead;
    d.setupDialog.sameNetworkAddress = sameAddress;
}

}  // namespace plc::asia
