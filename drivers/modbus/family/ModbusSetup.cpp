// The setups of the Modbus family's members: their bytes of uPLCSETUP, the
// defaults of a new setup, the local protocol parameter record, their own
// controls of the setup dialog (template 500) and the serial defaults of
// the INI section "CommParams".
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FileFind.h"
#include "ModbusFamily.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32/ini.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::modbus;

namespace {


// Modbus TCP: unit 4, numbering switch 7, IP 9-12, time-out 13 (100 ms), port 14, function 16, block size 17.
namespace tcp {
constexpr std::size_t kUnit = 4, kSwitch = 7, kIp = 9, kTimeout = 13, kPort = 14, kFunction = 16, kBlock = 17;
// The four address edits have consecutive identifiers, 550 to 553, and tcpShow and tcpApply reach
// them as kIpEdit + i. The same numbers serve other purposes in the other members (525 is the unit
// here and the time-out for RTU), so an identifier has meaning only within its own namespace.
constexpr int kIpEdit = 550, kPortEdit = 545, kUnitEdit = 525, kUnitSpin = 416, kTimeoutEdit = 546,
              kTimeoutSpin = 417, kSwitchBox = 544, kFunction16 = 533, kFunction06 = 534, kBlockEdit = 547,
              kBlockSpin = 418;
}  // namespace tcp
// Modbus RTU: delay 4, time-out 6 (ms), repeats 8, numbering switch 9, function 10.
namespace rtu {
// Delay and time-out are words and fill bytes 4-5 and 6-7; the remaining fields are single bytes.
// MendOldRtuSetup depends on the repeats following the time-out directly.
constexpr std::size_t kDelay = 4, kTimeout = 6, kRepeats = 8, kSwitch = 9, kFunction = 10;
constexpr int kDelayEdit = 557, kDelaySpin = 418, kTimeoutEdit = 525, kTimeoutSpin = 416, kRepeatsEdit = 533,
              kRepeatsSpin = 417, kSwitchBox = 544, kFunction16 = 545, kFunction06 = 546;
constexpr WORD kDefaultTimeout = 5000;
}  // namespace rtu
// Modbus slave: the panel's own address 4, numbering switch 5, retain data 6.
namespace slave {
constexpr std::size_t kPanelId = 4, kSwitch = 5, kRetain = 6;
constexpr int kPanelIdEdit = 534, kSwitchBox = 544, kRetainBox = 554;
}  // namespace slave
// April JBUS: reserved-area byte order 4.
namespace april {
constexpr std::size_t kByteOrder = 4;
constexpr int kByteOrderBox = 555;
}  // namespace april

// Words lie low byte first: the bytes 0x88, 0x13 read as 0x1388, which is 5000.
WORD getWord(const uPLCSETUP& s, std::size_t at) { return static_cast<WORD>(s.bytes[at] | s.bytes[at + 1] << 8); }
void setWord(uPLCSETUP& s, std::size_t at, WORD value) {
    s.bytes[at] = static_cast<BYTE>(value);
    s.bytes[at + 1] = static_cast<BYTE>(value >> 8);
}
// Writing byte by byte fixes the order and needs no alignment; the TCP port, for one, starts at
// the odd record offset 7.
void putRecordWord(BYTE* record, std::size_t at, WORD value) {
    record[at] = static_cast<BYTE>(value);
    record[at + 1] = static_cast<BYTE>(value >> 8);
}
WORD recordWord(const BYTE* record, std::size_t at) { return static_cast<WORD>(record[at] | record[at + 1] << 8); }

// A decimal number typed into an edit; -1 when the text is none.
long numberIn(HWND dialog, int id) {
    char text[32] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    // The number may be followed by other text: "12abc" gives 12. A typed "-5" comes back as -5,
    // so callers must check the range themselves and not just compare with -1.
    const long value = std::strtol(text, &end, 10);
    return end == text ? -1 : value;
}
void setNumber(HWND dialog, int id, long value) { SetDlgItemText(dialog, id, std::to_string(value).c_str()); }
void enable(HWND dialog, int id, bool on) {
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, on ? TRUE : FALSE);
}
void showAndEnable(HWND dialog, int id, bool on) {
    if (HWND control = GetDlgItem(dialog, id)) {
        ShowWindow(control, on ? SW_SHOW : SW_HIDE);
        EnableWindow(control, on ? TRUE : FALSE);
    }
}
bool multiple(const uPLCSETUP& s) { return (s.common.flags & kPlcSetupMultipleControllers) != 0; }

// --- the serial defaults of "CommParams" -----------------------------------------

bool g_commRead = false, g_commValid = false;
// Filled at most once per load of the module, when the first new serial setup asks for its
// defaults; setups made later reuse it without reading the INI file.
CommParams g_comm{};

void applyCommParams(uPLCSETUP& setup) {
    if (!g_commRead) {
        // Set before the lookup, so a missing file or a bad section is not tried again for the
        // next setup.
        g_commRead = true;
        char ini[MAX_PATH] = {};
        if (GetIniFileName(PluginModule(), ini, sizeof ini)) g_commValid = ReadCommParams(ini, g_comm);
    }
    // Without a valid section the serial byte of the setup stays as it was.
    if (!g_commValid) return;
    // Bits 0-3 hold the baud index, bit 4 the data bits, bits 5-6 the parity and bit 7 the stop
    // bits. 9600 baud, 8 data bits, even parity, 1 stop bit: 6 | 1 << 4 | 2 << 5 | 0 << 7 = 0x56.
    setup.common.serial = static_cast<BYTE>(g_comm.baud | g_comm.dataBits << 4 | g_comm.parity << 5 | g_comm.stopBits << 7);
}

// --- Modbus TCP -------------------------------------------------------------------

void tcpDefaults(uPLCSETUP& s) {
    s.bytes[tcp::kUnit] = 1;
    s.bytes[tcp::kSwitch] = 1;
    // Counted in units of 100 ms, so 20 is two seconds.
    s.bytes[tcp::kTimeout] = 20;
    setWord(s, tcp::kPort, 502);
    // 0 selects function 16, anything else function 06; the radio buttons in tcpShow read it the
    // same way.
    s.bytes[tcp::kFunction] = 0;
    s.bytes[tcp::kBlock] = 224;
}

// Record layout: time-out 0, IP 1-4, unit 5, numbering switch 6, port 7-8, function 9. The block
// size is not part of it. tcpUnpack must mirror each offset changed here.
void tcpPack(const uPLCSETUP& s, BYTE* r) {
    // A time-out or port of zero goes out as the default while the setup itself stays untouched;
    // tcpShow is the place where the default is written back.
    r[0] = s.bytes[tcp::kTimeout] ? s.bytes[tcp::kTimeout] : 20;
    std::memcpy(r + 1, s.bytes + tcp::kIp, 4);
    r[5] = s.bytes[tcp::kUnit];
    r[6] = s.bytes[tcp::kSwitch];
    const WORD port = getWord(s, tcp::kPort);
    putRecordWord(r, 7, port ? port : 502);
    r[9] = s.bytes[tcp::kFunction];
}

// Takes the values over as they are, zeros included. The block size byte keeps what the setup
// already had.
void tcpUnpack(const BYTE* r, uPLCSETUP& s) {
    s.bytes[tcp::kTimeout] = r[0];
    std::memcpy(s.bytes + tcp::kIp, r + 1, 4);
    s.bytes[tcp::kUnit] = r[5];
    s.bytes[tcp::kSwitch] = r[6];
    setWord(s, tcp::kPort, recordWord(r, 7));
    s.bytes[tcp::kFunction] = r[9];
}

void tcpShow(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    // The repairs go into the setup itself, so that the edits show valid values and tcpPack later
    // sends the same ones. For the block size, 0 means unset and becomes 224, whereas 1 or 225 to
    // 255 becomes 2.
    if (getWord(s, tcp::kPort) == 0) setWord(s, tcp::kPort, 502);
    if (s.bytes[tcp::kTimeout] == 0) s.bytes[tcp::kTimeout] = 20;
    if (s.bytes[tcp::kBlock] == 0) s.bytes[tcp::kBlock] = 224;
    else if (s.bytes[tcp::kBlock] < 2 || s.bytes[tcp::kBlock] > 224) s.bytes[tcp::kBlock] = 2;
    ShowWindow(GetDlgItem(dialog, kSetupNode), SW_HIDE);
    for (int i = 0; i < 4; ++i) setNumber(dialog, tcp::kIpEdit + i, s.bytes[tcp::kIp + i]);
    setNumber(dialog, tcp::kUnitEdit, s.bytes[tcp::kUnit]);
    setNumber(dialog, tcp::kPortEdit, getWord(s, tcp::kPort));
    // Shown in milliseconds but stored in hundreds: a stored 20 appears as 2000, and tcpApply
    // divides it back.
    setNumber(dialog, tcp::kTimeoutEdit, s.bytes[tcp::kTimeout] * 100L);
    setNumber(dialog, tcp::kBlockEdit, s.bytes[tcp::kBlock]);
    CheckDlgButton(dialog, tcp::kSwitchBox, s.bytes[tcp::kSwitch] ? BST_CHECKED : BST_UNCHECKED);
    // CheckRadioButton clears the whole identifier range from its first to its last button, so the
    // two function buttons need adjacent numbers with function 16 as the lower one.
    CheckRadioButton(dialog, tcp::kFunction16, tcp::kFunction06, s.bytes[tcp::kFunction] ? tcp::kFunction06 : tcp::kFunction16);
    // With several controllers these settings belong to the single slaves, so their controls are
    // disabled here. The block size edit and its spin are not in the list and stay as they are.
    const bool perSlave = !multiple(s);
    for (const int id : {tcp::kIpEdit, tcp::kIpEdit + 1, tcp::kIpEdit + 2, tcp::kIpEdit + 3, tcp::kUnitEdit,
                         tcp::kUnitSpin, tcp::kFunction16, tcp::kFunction06, tcp::kSwitchBox, tcp::kPortEdit,
                         tcp::kTimeoutEdit, tcp::kTimeoutSpin})
        enable(dialog, id, perSlave);
}

// Bad input is replaced and not reported: each value out of its range is stored as a fallback, so
// the setup holds values in range afterwards whatever was typed.
void tcpApply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long unit = numberIn(dialog, tcp::kUnitEdit);
    // An empty edit reads as -1 and therefore gives unit 0, as does 256.
    s.bytes[tcp::kUnit] = static_cast<BYTE>(unit >= 0 && unit <= 255 ? unit : 0);
    s.bytes[tcp::kFunction] = IsDlgButtonChecked(dialog, tcp::kFunction16) ? 0 : 1;
    s.bytes[tcp::kSwitch] = IsDlgButtonChecked(dialog, tcp::kSwitchBox) ? 1 : 0;
    const long port = numberIn(dialog, tcp::kPortEdit);
    setWord(s, tcp::kPort, static_cast<WORD>(port >= 1 && port <= 65535 ? port : 1));
    // The division drops what is below 100 ms: 2050 is stored as 20. An empty edit gives -1 / 100
    // = 0 and ends at the lower limit 3, which is 300 ms.
    const long timeout = numberIn(dialog, tcp::kTimeoutEdit) / 100;
    s.bytes[tcp::kTimeout] = static_cast<BYTE>(timeout >= 3 && timeout <= 200 ? timeout : 3);
    const long block = numberIn(dialog, tcp::kBlockEdit);
    // Unlike the fields above, the block size goes to the nearer limit: 300 becomes 224, not 2.
    s.bytes[tcp::kBlock] = static_cast<BYTE>(block < 2 ? 2 : block > 224 ? 224 : block);
    for (int i = 0; i < 4; ++i) {
        const long octet = numberIn(dialog, tcp::kIpEdit + i);
        s.bytes[tcp::kIp + i] = static_cast<BYTE>(octet >= 0 && octet <= 255 ? octet : 0);
    }
}

void tcpSpin(HWND dialog, int id, bool up) {
    if (id == tcp::kUnitSpin) {
        const long unit = numberIn(dialog, tcp::kUnitEdit);
        // Adding 255 modulo 256 steps down by one without a negative operand, so the unit wraps
        // both ways: 0 down gives 255, 255 up gives 0.
        setNumber(dialog, tcp::kUnitEdit, ((unit < 0 ? 0 : unit) + (up ? 1 : 255)) % 256);
    } else if (id == tcp::kTimeoutSpin) {
        const long tenths = numberIn(dialog, tcp::kTimeoutEdit) / 100;
        // One click moves 200 ms from the last full 100: 2050 goes up to 2200. The limits 20000
        // and 300 match the stored range 200 to 3 of tcpApply.
        const long next = (tenths + (up ? 2 : -2)) * 100;
        setNumber(dialog, tcp::kTimeoutEdit, up ? std::min(next, 20000L) : std::max(next, 300L));
    } else if (id == tcp::kBlockSpin) {
        const long block = numberIn(dialog, tcp::kBlockEdit);
        // The block size does not wrap; at 224 or 2 a further click leaves the edit alone.
        if (up && block + 1 <= 224) setNumber(dialog, tcp::kBlockEdit, block + 1);
        if (!up && block - 1 >= 2) setNumber(dialog, tcp::kBlockEdit, block - 1);
    }
}

void tcpNodeText(const uPLCSETUP& node, char* text, std::size_t size) {
    char ip[32] = {};
    // The export takes a pointer to a non-const setup but only reads it, which is what makes the
    // cast permissible. It writes at most 21 bytes, so 32 are enough.
    ExpGetPLCNodeStringAsIP(const_cast<uPLCSETUP*>(&node), ip);
    std::snprintf(text, size, "%s", ip);
}

// A slave's line in the slave list: "192.168.  0. 10 (1)", then the tab and the model.
void tcpNodeListHead(const uPLCSETUP& node, char* text, std::size_t size) {
    const BYTE* ip = node.bytes + tcp::kIp;
    std::snprintf(text, size, "%3u.%3u.%3u.%3u (%u)", ip[0], ip[1], ip[2], ip[3], node.bytes[tcp::kUnit]);
}

bool tcpSameAddress(const uPLCSETUP& a, const uPLCSETUP& b) {
    // Both parts must agree: the same IP with units 1 and 2 counts as two slaves, as with several
    // units behind one gateway.
    return std::memcmp(a.bytes + tcp::kIp, b.bytes + tcp::kIp, 4) == 0 && a.bytes[tcp::kUnit] == b.bytes[tcp::kUnit];
}

// --- Modbus RTU -------------------------------------------------------------------

void rtuDefaults(uPLCSETUP& s) {
    applyCommParams(s);
    setWord(s, rtu::kDelay, 0);
    setWord(s, rtu::kTimeout, rtu::kDefaultTimeout);
    s.bytes[rtu::kRepeats] = 2;
    s.bytes[rtu::kSwitch] = 0;
    s.bytes[rtu::kFunction] = 0;
}

void rtuPack(const uPLCSETUP& stored, BYTE* r) {
    // The repair works on a copy because the stored setup is const here; the record thus gets the
    // moved fields even if the dialog was never opened. Byte 0 of the record is left as the caller
    // passed it.
    uPLCSETUP s = stored;
    MendOldRtuSetup(s);
    putRecordWord(r, 1, getWord(s, rtu::kTimeout));
    r[3] = s.bytes[rtu::kRepeats];
    r[4] = s.bytes[rtu::kSwitch];
    r[5] = s.bytes[rtu::kFunction];
    putRecordWord(r, 6, getWord(s, rtu::kDelay));
}

void rtuUnpack(const BYTE* r, uPLCSETUP& s) {
    setWord(s, rtu::kTimeout, recordWord(r, 1));
    s.bytes[rtu::kRepeats] = r[3];
    s.bytes[rtu::kSwitch] = r[4];
    s.bytes[rtu::kFunction] = r[5];
    setWord(s, rtu::kDelay, recordWord(r, 6));
}

void rtuShow(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    // Repaired in place before anything is read, so the edits show the fields at their present
    // offsets and rtuApply writes to the same ones.
    MendOldRtuSetup(s);
    setNumber(dialog, rtu::kTimeoutEdit, getWord(s, rtu::kTimeout));
    setNumber(dialog, rtu::kRepeatsEdit, s.bytes[rtu::kRepeats]);
    setNumber(dialog, rtu::kDelayEdit, getWord(s, rtu::kDelay));
    CheckDlgButton(dialog, rtu::kSwitchBox, s.bytes[rtu::kSwitch] ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, rtu::kFunction16, rtu::kFunction06, s.bytes[rtu::kFunction] ? rtu::kFunction06 : rtu::kFunction16);
    const bool perSlave = !multiple(s);
    for (const int id : {rtu::kTimeoutEdit, rtu::kTimeoutSpin, rtu::kRepeatsEdit, rtu::kRepeatsSpin, rtu::kDelayEdit,
                         rtu::kDelaySpin, rtu::kSwitchBox, rtu::kFunction16, rtu::kFunction06})
        enable(dialog, id, perSlave);
}

void rtuApply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long timeout = numberIn(dialog, rtu::kTimeoutEdit);
    // Values above the range also become 50, not 10000. The result can't be 0, which matters
    // because MendOldRtuSetup takes a zero time-out for the shifted layout and would move the
    // fields.
    setWord(s, rtu::kTimeout, static_cast<WORD>(timeout >= 50 && timeout <= 10000 ? timeout : 50));
    const long repeats = numberIn(dialog, rtu::kRepeatsEdit);
    s.bytes[rtu::kRepeats] = static_cast<BYTE>(repeats >= 1 && repeats <= 3 ? repeats : 1);
    s.bytes[rtu::kSwitch] = IsDlgButtonChecked(dialog, rtu::kSwitchBox) ? 1 : 0;
    s.bytes[rtu::kFunction] = IsDlgButtonChecked(dialog, rtu::kFunction16) ? 0 : 1;
    const long delay = numberIn(dialog, rtu::kDelayEdit);
    setWord(s, rtu::kDelay, static_cast<WORD>(delay >= 0 && delay <= 3000 ? delay : 0));
}

void rtuSpin(HWND dialog, int id, bool up) {
    if (id == rtu::kTimeoutSpin) {
        const long t = numberIn(dialog, rtu::kTimeoutEdit);
        // Below 100 a step down lands on 50 directly, so 70 gives 50 and not 20; the edit stays
        // inside the range rtuApply accepts.
        setNumber(dialog, rtu::kTimeoutEdit, up ? std::min(t + 50, 10000L) : (t < 100 ? 50 : t - 50));
    } else if (id == rtu::kRepeatsSpin) {
        const long r = numberIn(dialog, rtu::kRepeatsEdit);
        setNumber(dialog, rtu::kRepeatsEdit, up ? std::min(r + 1, 3L) : std::max(r - 1, 1L));
    } else if (id == rtu::kDelaySpin) {
        const long d = numberIn(dialog, rtu::kDelayEdit) + (up ? 50 : -50);
        // The delay wraps where the other two spins stop: 3000 up gives 0, and 0 down gives 3000.
        setNumber(dialog, rtu::kDelayEdit, d > 3000 ? 0 : d < 0 ? 3000 : d);
    }
}

// --- Modbus slave -----------------------------------------------------------------

void slaveDefaults(uPLCSETUP& s) {
    applyCommParams(s);
    s.bytes[slave::kPanelId] = 1;
    s.bytes[slave::kSwitch] = 0;
    s.bytes[slave::kRetain] = 0;
}
// Only the panel's address and the retain flag travel in the record; the numbering switch stays in
// the setup, and slaveUnpack leaves it alone.
void slavePack(const uPLCSETUP& s, BYTE* r) {
    r[0] = s.bytes[slave::kPanelId];
    r[1] = s.bytes[slave::kRetain];
}
void slaveUnpack(const BYTE* r, uPLCSETUP& s) {
    s.bytes[slave::kPanelId] = r[0];
    s.bytes[slave::kRetain] = r[1];
}

void slaveShow(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    // Here the panel itself is the slave, so there is no node to address or list. The controls are
    // disabled as well as hidden, which keeps them out of keyboard reach.
    for (const int id : {int{kSetupNode}, int{kSetupModel}, int{kSetupNodeList}, int{kSetupModify}, int{kSetupAdd},
                         int{kSetupDelete}})
        showAndEnable(dialog, id, false);
    ShowWindow(GetDlgItem(dialog, kSetupMultiple), (record.flags & kSetupHideMultiple) ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dialog, kSetupComm), multiple(s) ? SW_HIDE : SW_SHOW);
    setNumber(dialog, slave::kPanelIdEdit, s.bytes[slave::kPanelId]);
    enable(dialog, slave::kPanelIdEdit, !multiple(s));
    CheckDlgButton(dialog, slave::kRetainBox, s.bytes[slave::kRetain] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, slave::kSwitchBox, s.bytes[slave::kSwitch] ? BST_CHECKED : BST_UNCHECKED);
}

void slaveApply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    const long id = numberIn(dialog, slave::kPanelIdEdit);
    // Clamped to 1 to 247, the addresses Modbus allows a single slave: an empty edit (-1) gives 1,
    // and 300 gives 247.
    s.bytes[slave::kPanelId] = static_cast<BYTE>(id < 1 ? 1 : id > 247 ? 247 : id);
    s.bytes[slave::kRetain] = IsDlgButtonChecked(dialog, slave::kRetainBox) ? 1 : 0;
    s.bytes[slave::kSwitch] = IsDlgButtonChecked(dialog, slave::kSwitchBox) ? 1 : 0;
}

// --- April JBUS ---------------------------------------------------------------------

void aprilDefaults(uPLCSETUP& s) { s.bytes[april::kByteOrder] = 1; }
// Replaces bit 0 alone and keeps the other seven, so the caller must pass a record byte that is
// already initialised: 0x06 with the order bit set becomes 0x07.
void aprilPack(const uPLCSETUP& s, BYTE* r) { r[0] = static_cast<BYTE>((r[0] & ~1u) | (s.bytes[april::kByteOrder] & 1u)); }
void aprilUnpack(const BYTE* r, uPLCSETUP& s) {
    // The mirror of aprilPack: the upper bits of the setup byte survive.
    s.bytes[april::kByteOrder] = static_cast<BYTE>((s.bytes[april::kByteOrder] & ~1u) | (r[0] & 1u));
}
// The check box shows and stores bit 0 of the byte that goes to the panel.
void aprilShow(HWND dialog, PlcSetupDlgRecord& record) {
    CheckDlgButton(dialog, april::kByteOrderBox, (RecordSetup(record).bytes[april::kByteOrder] & 1) ? BST_CHECKED : BST_UNCHECKED);
}
void aprilApply(HWND dialog, PlcSetupDlgRecord& record) {
    BYTE& order = RecordSetup(record).bytes[april::kByteOrder];
    order = static_cast<BYTE>((order & ~1u) | (IsDlgButtonChecked(dialog, april::kByteOrderBox) ? 1u : 0u));
}

}  // namespace

namespace plc::modbus {

// A zero time-out marks a setup whose time-out and following fields lie two bytes further on. A
// setup with any other time-out is left alone, so calling this repeatedly does no harm.
void MendOldRtuSetup(uPLCSETUP& s) {
    if (getWord(s, rtu::kTimeout) != 0) return;
    // Bytes 8-13 go to 6-11: the time-out comes from 8-9, the repeats from 10, the switch from 11
    // and the function from 12. Source and target overlap, hence memmove and not memcpy.
    std::memmove(s.bytes + rtu::kTimeout, s.bytes + rtu::kRepeats, 6);
    // A time-out still 0 after the move takes the default, so that no later
    // use moves the record again and loses its bytes.
    if (getWord(s, rtu::kTimeout) == 0) setWord(s, rtu::kTimeout, rtu::kDefaultTimeout);
}

// All or nothing: `out` is assigned only after all four keys have passed, so a false result leaves
// the caller's values unchanged.
bool ReadCommParams(const char* iniFile, CommParams& out) {
    // The index in this table is what is stored as the baud code, so the order is part of the
    // setup format: 9600 is code 6.
    static constexpr long kBauds[] = {150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    char text[64] = {};
    const auto read = [&](const char* key) {
        text[0] = '\0';
        // A missing key and an empty value both count as failure. `text` is shared with `number`,
        // so a key must be read right before its value is converted.
        return GetPrivateProfileString("CommParams", key, "", text, sizeof text, iniFile) > 0;
    };
    const auto number = [&](long& value) {
        char* end = nullptr;
        value = std::strtol(text, &end, 10);
        // The whole text must be a number; "9600x" is refused.
        return end != text && *end == '\0';
    };
    long value = 0;
    CommParams c{};
    if (!read("BaudRate") || !number(value)) return false;
    bool found = false;
    for (BYTE i = 0; i < 9; ++i)
        if (kBauds[i] == value) {
            c.baud = i;
            found = true;
        }
    if (!found || !read("Parity")) return false;
    // Upper-cased into its own string, so "Even" and "EVEN" are equal.
    const std::string parity = [&] {
        std::string p = text;
        for (char& ch : p) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return p;
    }();
    if (parity == "NONE") c.parity = 0;
    else if (parity == "ODD") c.parity = 1;
    else if (parity == "EVEN") c.parity = 2;
    else return false;
    if (!read("DataBits") || !number(value) || (value != 7 && value != 8)) return false;
    c.dataBits = value == 8 ? 1 : 0;
    if (!read("StopBits") || !number(value) || (value != 1 && value != 2)) return false;
    c.stopBits = value == 2 ? 1 : 0;
    out = c;
    return true;
}

void TcpSetup(DriverDescription& d) {
    d.hooks.modelDefaults = tcpDefaults;
    d.hooks.packProtocolParams = tcpPack;
    d.hooks.unpackProtocolParams = tcpUnpack;
    d.setupDialog.show = tcpShow;
    d.setupDialog.apply = tcpApply;
    d.setupDialog.spin = tcpSpin;
    d.setupDialog.nodeText = tcpNodeText;
    d.setupDialog.nodeListHead = tcpNodeListHead;
    d.setupDialog.sameNetworkAddress = tcpSameAddress;
    d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
}

// No hooks for the node text, the list line or the address comparison are set here; those of the
// description stay in force, unlike in TcpSetup.
void RtuSetup(DriverDescription& d) {
    d.hooks.modelDefaults = rtuDefaults;
    d.hooks.packProtocolParams = rtuPack;
    d.hooks.unpackProtocolParams = rtuUnpack;
    d.setupDialog.show = rtuShow;
    d.setupDialog.apply = rtuApply;
    d.setupDialog.spin = rtuSpin;
}

void SlaveSetup(DriverDescription& d) {
    d.hooks.modelDefaults = slaveDefaults;
    d.hooks.packProtocolParams = slavePack;
    d.hooks.unpackProtocolParams = slaveUnpack;
    d.setupDialog.show = slaveShow;
    d.setupDialog.apply = slaveApply;
}

void AprilSetup(DriverDescription& d) {
    d.hooks.modelDefaults = aprilDefaults;
    d.hooks.packProtocolParams = aprilPack;
    d.hooks.unpackProtocolParams = aprilUnpack;
    d.setupDialog.show = aprilShow;
    d.setupDialog.apply = aprilApply;
}

}  // namespace plc::modbus

// The server's address for the host's lists: "192.168.  0. 10(  1)".
void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (text == nullptr) return;
    // Cleared before the setup is checked, so a null setup yields an empty string instead of
    // leaving old text in the buffer.
    text[0] = '\0';
    if (setup == nullptr) return;
    const BYTE* ip = setup->bytes + tcp::kIp;
    // The caller's buffer must hold 21 bytes: four fields of three digits, three dots and the five
    // characters of "(255)" make 20, plus the terminator.
    std::snprintf(text, 21, "%3u.%3u.%3u.%3u(%3u)", ip[0], ip[1], ip[2], ip[3], setup->bytes[tcp::kUnit]);
}
