// The Ethernet line of the SNP family (SRTP): each controller by its IP
// address (setup bytes 8-11), port (word 12, 18245 when 0) and time-out in
// units of 100 ms (word 14, 20 when 0). The setup dialog edits them in
// 550-553, 545 and 546 (spin 417, steps of 200 ms from 300 to 20000 ms);
// the slave list and the reference page's node list name each controller by
// its address.
#include <algorithm>
#include <cstdio>

#include "SnpFamily.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::snp {
namespace {

// Keeps an Ethernet controller's address, port and time-out in the setup bytes and moves them
// between the setup dialog, the station record and the node lists. EthernetLine hands these
// functions to SnpDescription as hooks. A stored port or time-out of 0 means "not set" and is read
// as the default, so a zeroed setup works without a call to defaults. The dialog shows
// milliseconds, while the setup and the record hold units of 100 ms.
constexpr std::size_t kIpByte = 8, kPortWord = 12, kTimeoutWord = 14;
constexpr WORD kDefaultPort = 18245, kDefaultTimeout = 20;  // 2000 ms
constexpr WORD kShortestTimeout = 3, kLongestTimeout = 200;  // 300 ms, 20000 ms
constexpr int kFirstIpEdit = 550, kPortEdit = 545, kTimeoutEdit = 546, kTimeoutSpin = 417;
constexpr UINT kTimeoutStepMs = 200, kMsPerUnit = 100;

WORD wordAt(const uPLCSETUP& setup, std::size_t at) {
    return static_cast<WORD>(setup.bytes[at] | setup.bytes[at + 1] << 8);
}
void setWord(uPLCSETUP& setup, std::size_t at, WORD value) {
    setup.bytes[at] = static_cast<BYTE>(value);
    setup.bytes[at + 1] = static_cast<BYTE>(value >> 8);
}
WORD portOf(const uPLCSETUP& setup) { return wordAt(setup, kPortWord) ? wordAt(setup, kPortWord) : kDefaultPort; }
WORD timeoutOf(const uPLCSETUP& setup) {
    return wordAt(setup, kTimeoutWord) ? wordAt(setup, kTimeoutWord) : kDefaultTimeout;
}

// The model list is cut down to the offered models while it still holds the full count, so showing
// the page again does not repeat the work.
void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    // The list offers the member's listed models only.
    if (HWND list = GetDlgItem(dialog, kSetupModel); list && driverDescription().variants.setup.listedModels != 0 &&
                                                      SendMessage(list, CB_GETCOUNT, 0, 0) == driverDescription().modelCount)
        ListOfferedModels(dialog, setup.common.model);
    // With several controllers configured, the address, port and time-out cannot be edited here.
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    for (int i = 0; i < 4; ++i) SetDlgItemInt(dialog, kFirstIpEdit + i, setup.bytes[kIpByte + i], FALSE);
    SetDlgItemInt(dialog, kPortEdit, portOf(setup), FALSE);
    SetDlgItemInt(dialog, kTimeoutEdit, timeoutOf(setup) * kMsPerUnit, FALSE);
    for (const int id : {kFirstIpEdit, kFirstIpEdit + 1, kFirstIpEdit + 2, kFirstIpEdit + 3, kPortEdit, kTimeoutEdit,
                         kTimeoutSpin})
        if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, multiple ? FALSE : TRUE);
}

void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    // Without the edits GetDlgItemInt would return 0 and wipe the stored address, so a dialog that
    // lacks them changes nothing.
    if (GetDlgItem(dialog, kPortEdit) == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        const UINT value = GetDlgItemInt(dialog, kFirstIpEdit + i, nullptr, FALSE);
        setup.bytes[kIpByte + i] = static_cast<BYTE>(value > 255 ? 0 : value);
    }
    const UINT port = GetDlgItemInt(dialog, kPortEdit, nullptr, FALSE);
    // Never stores 0, which portOf would turn into 18245: an entry of 0 or 70000 is kept as port
    // 1.
    setWord(setup, kPortWord, static_cast<WORD>(port >= 1 && port <= 65535 ? port : 1));
    // The division drops the rest before the clamp: 2550 ms becomes 25 units, and 100 ms becomes 1
    // and is raised to 3.
    const UINT units = GetDlgItemInt(dialog, kTimeoutEdit, nullptr, FALSE) / kMsPerUnit;
    setWord(setup, kTimeoutWord, static_cast<WORD>(std::clamp<UINT>(units, kShortestTimeout, kLongestTimeout)));
    if (wordAt(setup, kMultidropWord) == 0) setup.common.nodeId = 0;
}

void spin(HWND dialog, int id, bool up) {
    if (id != kTimeoutSpin) return;
    const UINT shown = GetDlgItemInt(dialog, kTimeoutEdit, nullptr, FALSE);
    // The comparison keeps the unsigned value from wrapping below zero: 100 ms stepped down gives
    // 0, which the clamp raises to 300.
    const UINT stepped = up ? shown + kTimeoutStepMs : (shown > kTimeoutStepMs ? shown - kTimeoutStepMs : 0);
    SetDlgItemInt(dialog, kTimeoutEdit,
                  std::clamp<UINT>(stepped, kShortestTimeout * kMsPerUnit, kLongestTimeout * kMsPerUnit), FALSE);
}

// The port does not count: two controllers at one IP address are the same even on different ports.
bool sameAddress(const uPLCSETUP& first, const uPLCSETUP& second) {
    return std::equal(first.bytes + kIpByte, first.bytes + kIpByte + 4, second.bytes + kIpByte);
}

void nodeText(const uPLCSETUP& node, char* text, std::size_t size) { WriteIpText(node, text, size); }

// Bytes 2 to 5 are the address, 6 and 7 the port with the low byte first (18245 is 0x45, 0x47),
// and 8 the time-out. One byte is enough for the time-out, as apply allows at most 200 units.
void pack(const uPLCSETUP& setup, BYTE* record) {
    record[0] = FamilyIndexOf(setup.common.model);
    record[1] = wordAt(setup, kMultidropWord) ? 1 : 0;
    std::copy_n(setup.bytes + kIpByte, 4, record + 2);
    const WORD port = portOf(setup);
    record[6] = static_cast<BYTE>(port);
    record[7] = static_cast<BYTE>(port >> 8);
    record[8] = static_cast<BYTE>(timeoutOf(setup));
}

// Writes the defaults out where the record holds 0. The family index in byte 0 is not turned back
// into a model, since several models share one index.
void unpack(const BYTE* record, uPLCSETUP& setup) {
    setWord(setup, kMultidropWord, record[1] ? 1 : 0);
    std::copy_n(record + 2, 4, setup.bytes + kIpByte);
    const WORD port = static_cast<WORD>(record[6] | record[7] << 8);
    setWord(setup, kPortWord, port ? port : kDefaultPort);
    setWord(setup, kTimeoutWord, record[8] ? record[8] : kDefaultTimeout);
}

void defaults(uPLCSETUP& setup) {
    setWord(setup, kPortWord, kDefaultPort);
    setWord(setup, kTimeoutWord, kDefaultTimeout);
}

}  // namespace

// A full text is 15 characters and the terminator, so 16 bytes hold it; a smaller buffer gets a
// shortened, still terminated text.
void WriteIpText(const uPLCSETUP& setup, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    const BYTE* ip = setup.bytes + kIpByte;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

LineSetup EthernetLine() {
    LineSetup line;
    line.dialog.show = show;
    line.dialog.apply = apply;
    line.dialog.spin = spin;
    line.dialog.sameNetworkAddress = sameAddress;
    line.dialog.nodeListHead = nodeText;
    line.dialog.nodeText = nodeText;
    line.pack = pack;
    line.unpack = unpack;
    line.defaults = defaults;
    line.byNetworkAddress = true;
    // Keeps SnpDescription from tying setup word 4 to check box 520, while pack and unpack still
    // carry the word.
    line.multidropWord = false;
    // Also selects the reference page form with the node list.
    line.nodeText = nodeText;
    line.rdaEndsAtLastRegister = true;
    line.rdaParamMarker = true;
    // A field of a controller no longer configured moves to the first one.
    line.pageStart = KeepFieldOnConfiguredNode;
    return line;
}

}  // namespace plc::snp
