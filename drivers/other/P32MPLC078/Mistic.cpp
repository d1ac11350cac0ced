// The Opto 22 Mistic member's own parts: the tags that may stand for one
// another, the protocol mode of its setup, the table index on the reference
// page and the reserved data area at the integer table's start.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MisticMember.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "tagFIELDREC.h"
#include "win32/exports.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

using namespace plc;
using namespace plc::saia;

namespace {

enum IoClass : BYTE {
    kAnalogIn = 0x00, kAnalogOut = 0x10, kDigitalIn = 0x40, kDigitalOut = 0x50, kTimerClass = 0x90,
    kNumericVariable = 0xA0, kNumericTable = 0xB0,
};
constexpr BYTE kTimerVariable = 0x03;  // subtype of the numeric variables

bool isPoint(BYTE c) { return c == kAnalogIn || c == kAnalogOut || c == kDigitalIn || c == kDigitalOut; }

// Whether a tag of data type code b may stand where one of code a stands.
bool fits(WORD a, WORD b) {
    if (a == b) return true;
    const BYTE ca = a & 0xF0, cb = b & 0xF0, sa = a & 0x0F, sb = b & 0x0F;
    if (isPoint(ca)) return isPoint(cb) && cb != ca;
    if (ca == kTimerClass) return cb == kNumericVariable && sb != kTimerVariable;
    if (ca == kNumericVariable)
        return sa == kTimerVariable ? cb == kNumericVariable : cb == kTimerClass || cb == kNumericVariable;
    if (ca == kNumericTable) return cb == kNumericTable;
    return false;
}

// --- the setup's protocol mode ------------------------------------------------

enum : int { kModeList = 534, kCommButton = 510, kMultiple = 537 };
constexpr UINT kModeNames = 1101;  // 1101 "OptoControl", 1102 "HostWords"
constexpr std::size_t kModeByte = 3;
constexpr WORD kHideComm = 0x0001, kHideMultiple = 0x0002;

void showMode(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    HWND list = GetDlgItem(dialog, kModeList);
    if (SendMessage(list, CB_GETCOUNT, 0, 0) != 2) {
        SendMessage(list, CB_RESETCONTENT, 0, 0);
        for (UINT i = 0; i < 2; ++i) {
            char name[64] = {};
            LoadString(PluginModule(), kModeNames + i, name, sizeof name);
            SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
    }
    s.bytes[kModeByte] = std::min<BYTE>(s.bytes[kModeByte], 1);
    SendMessage(list, CB_SETCURSEL, s.bytes[kModeByte], 0);
    EnableWindow(list, (record.flags & kHideComm) == 0 ? TRUE : FALSE);
    ShowWindow(GetDlgItem(dialog, kCommButton), (record.flags & kHideComm) == 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, kMultiple), (record.flags & kHideMultiple) == 0 ? SW_SHOW : SW_HIDE);
}

void applyMode(HWND dialog, PlcSetupDlgRecord& record);

// --- the table index on the page -----------------------------------------------

constexpr DWORD kSpecialTop = 999980, kSpecialWrapDown = 999981;

DWORD highest(const uPLCADR& a) { return HighestSecondElement(1, AddressArea(a)); }
bool hasTable(const _tagDEFIELD&, const uPLCADR& a) { return highest(a) != 0; }
void tableText(const _tagDEFIELD&, const uPLCADR& a, char* text, std::size_t size) {
    std::snprintf(text, size, "%lu", static_cast<unsigned long>(SecondElementOf(a)));
}
// The page settles the address as it starts too (told the area changed):
// the index is kept within the data type's tables, 0 where it has none.
void keepTable(const _tagDEFIELD&, uPLCADR& a, bool) { SetSecondElement(a, std::min(SecondElementOf(a), highest(a))); }
void enterTable(const _tagDEFIELD& context, uPLCADR& a, const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text ? text : "", &end, 10);
    if (end == text) return;
    SetSecondElement(a, static_cast<DWORD>(std::min<unsigned long>(value, highest(a))));
    (void)context;
}
// Special-usage fields wrap below the table's last twenty entries.
void stepTable(const _tagDEFIELD& context, uPLCADR& a, int direction) {
    const bool special = (FieldUsageMask(context) & kMaskBlock) != 0;
    const DWORD top = highest(a), value = SecondElementOf(a);
    DWORD next = value;
    if (direction == 0) next = special ? (value > kSpecialTop ? 0 : value + 1) : (value >= top ? 0 : value + 1);
    else if (direction == 1) next = value == 0 ? (special ? kSpecialWrapDown : top) : value - 1;
    SetSecondElement(a, next);
}

constexpr PageNumberEdit kTableIndex[] = {
    {.edit = 405, .spin = 418, .labels = {412, 0}, .shown = hasTable, .enabled = hasTable, .text = tableText,
     .enter = enterTable, .step = stepTable, .keep = keepTable},
};

// The reserved data area starts at the integer table's first offset.
std::int64_t rdaPreset(WORD model, WORD area, std::int64_t) { return GetAreaMinOffset(model, area); }

}  // namespace

// The protocol mode chosen in the list: 0 "OptoControl", 1 "HostWords";
// any other text 1.
WIN32_EXPORT void ReadProtocolMode(HWND dialog, uPLCSETUP* setup) {
    if (setup == nullptr) return;
    char chosen[64] = {};
    GetDlgItemText(dialog, kModeList, chosen, sizeof chosen);
    BYTE mode = 1;
    for (UINT i = 0; i < 2; ++i) {
        char name[64] = {};
        LoadString(PluginModule(), kModeNames + i, name, sizeof name);
        if (std::strcmp(chosen, name) == 0) mode = static_cast<BYTE>(i);
    }
    setup->bytes[kModeByte] = mode;
}

namespace {
void applyMode(HWND dialog, PlcSetupDlgRecord& record) { ReadProtocolMode(dialog, &RecordSetup(record)); }
}  // namespace

BOOL TagCheckFunction(uPLCADR* first, uPLCADR* second, LONG) {
    if (first == nullptr || second == nullptr) return FALSE;
    const WORD a = GetAreaProjectCode(1, AddressArea(*first)), b = GetAreaProjectCode(1, AddressArea(*second));
    return fits(a, b) ? TRUE : FALSE;
}

namespace plc::saia {

void MisticSetup(DriverDescription& d) {
    d.setupDialog.show = showMode;
    d.setupDialog.apply = applyMode;
    // The table index is the page's number edit, not the framework's data block.
    d.variants.page.dataBlockArea = 0;
    d.pageHooks.numberEdits = kTableIndex;
    d.hooks.rdaPreset = rdaPreset;
    d.variants.conversions.signedUnsigned = SignedUnsignedRule::Never;
}

}  // namespace plc::saia
