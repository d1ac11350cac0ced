// P32MPLC033 "TECOMAT ns950": MINI and ALFA controllers on a serial line,
// byte-wide areas whose texts carry a W for word values ("RW100") and the
// bare letter for the others ("R100", "X12.03"); the panel's identification
// number travels in the setup.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "SerialAddressText.h"
#include "SerialFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc {
namespace {

using namespace serialtext;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
constexpr WORD kProtocol = 51;
constexpr WORD kModelCount = 2, kAreaCount = 4, kFormatCount = serialfamily::kFormatCount;
constexpr WORD kUserRegisters = 3;  // new fields, reserved data, block addresses
constexpr std::size_t kPanelIdAt = 3;
constexpr int kPanelIdEdit = 522;

struct AreaRow {
    std::array<DWORD, kModelCount + 1> max;
    WORD defaultFormat;
    WORD code;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {{0, 127, 127}, kBit, 0},     // 1 Input X
    {{0, 127, 127}, kBit, 1},     // 2 Output Y
    {{0, 255, 4095}, kByte, 3},   // 3 User Register R
    {{0, 63, 63}, kByte, 2},      // 4 System Register S
}};

constexpr AreaPrefix kPrefixes[] = {
    {"X", 1, 1, kByte}, {"XW", 1, 1, kWord}, {"X", 1, 1, kDword}, {"X", 1, 0, 0},
    {"Y", 2, 1, kByte}, {"YW", 2, 1, kWord}, {"Y", 2, 1, kDword}, {"Y", 2, 0, 0},
    {"R", 3, 1, kByte}, {"RW", 3, 1, kWord}, {"R", 3, 1, kDword}, {"R", 3, 0, 0},
    {"S", 4, 1, kByte}, {"SW", 4, 1, kWord}, {"S", 4, 1, kDword}, {"S", 4, 0, 0},
};

// Display types: 0 numeric, 1 message, 2 ASCII, 3 and 4 bargraphs, 5 graphics, 6 touch graphics.
constexpr BYTE kNumeric = 0x01, kOthers = 0x02 | 0x18 | 0x60, kAsciiField = 0x04;

void fillFormatAreas(serialfamily::FormatAreas& t) {
    const std::initializer_list<WORD> all = {1, 2, 3, 4};
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, all, kNumeric);
    t.types({kBit, kByte, kWord, kDword}, all, kOthers | kAttributeFieldBit);
    t.types({kAscii}, {kUserRegisters}, kAsciiField);
    t.bases({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd}, all, 0x04);
    t.bases({kByte, kWord, kDword}, all, 0x08);
}

FormatEntry formatEntry(WORD id) {
    static constexpr BYTE kSizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 0, 0, 0, 0, 0, 0};
    static constexpr BYTE kClasses[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 0, 0, 0, 0, 0, 0};
    const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    const bool scaled = id >= kByte && id <= kDwordBcd;
    return FormatRow(kSizes[id], kClasses[id], bcd, scaled ? 0x04 : 0, scaled ? 0x19 : 0);
}

ModelEntry modelEntry(WORD model) {
    ModelEntry m;
    m.plcString = model == 1 ? "ns950 MINI." : "ns950 ALFA.";
    m.baudRate = 7;
    m.parity = 2;
    m.dataBits = 1;
    m.minNode = 0;
    m.maxNode = 15;
    m.defaultArea = m.rdaArea = kUserRegisters;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = area == kUserRegisters ? 1 : 0;
    a.defaultFormat = row.defaultFormat;
    a.maxOffset = a.validMaxOffset = row.max[model];
    a.elementSize = a.wordSize = 1;
    a.projectCode = row.code;
    a.readSpan = a.maxReadSpan = 58;
    a.optimizableFormats = 0x1FEu;  // formats 1 to 8
    return a;
}

struct Candidate {
    std::string prefix;
    WORD format;  // the format the prefix selects; 0: the general prefix
};

// The prefixes a text is tried with, in order: the field's format, the
// area's default format, every format, then the general prefix.
std::vector<Candidate> candidatesOf(WORD model, WORD area, WORD fieldFormat) {
    std::vector<Candidate> out;
    const auto add = [&](WORD format) {
        const std::string prefix = GetAreaPrefixText(model, area, format == kAscii ? GetAreaDefaultFormat(model, area) : format, true);
        if (!prefix.empty()) out.push_back({prefix, format});
    };
    add(fieldFormat);
    add(GetAreaDefaultFormat(model, area));
    for (WORD f = 1; f <= kFormatCount; ++f) add(f);
    if (const std::string general = GetAreaPrefixText(model, area, 0, false); !general.empty()) out.push_back({general, 0});
    return out;
}

bool parseInArea(const std::string& text, WORD model, WORD area, WORD fieldFormat, int width, int blockForm,
                 uPLCADR& address) {
    for (const Candidate& c : candidatesOf(model, area, fieldFormat)) {
        if (text.compare(0, c.prefix.size(), c.prefix) != 0) continue;
        std::size_t at = c.prefix.size();
        std::int64_t offset = 0;
        if (!ReadDecimal(text, at, offset)) continue;
        WORD format = c.format != 0 ? c.format : fieldFormat;
        if (!AllowedForValues(area, format)) format = GetAreaDefaultFormat(model, area);
        if (blockForm && area != kUserRegisters) return false;
        if (!OffsetInRange(model, area, offset, width, blockForm != 0)) return false;
        WORD bit = 0;
        // A prefix of a format fixes the value; only the general one reads a bit.
        if (c.format == 0 && !ReadBitSuffix(text, at, model, area, 8, format, bit)) return false;
        StoreAddress(address, area, format, static_cast<DWORD>(offset), bit);
        return true;
    }
    return false;
}

BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string upper = Normalised(text);
    const WORD model = ModelOf(setup), current = AddressArea(*address), format = AddressFormat(*address);
    uPLCADR parsed = *address;
    const bool found = AreaTakingText(current, kAreaCount, [&](WORD area) {
        return parseInArea(upper, model, area, format, width, blockForm, parsed);
    }) != 0;
    if (found) *address = parsed;
    return found ? TRUE : FALSE;
}

// The panel's identification number: record byte 0.
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) { record[0] = setup.bytes[kPanelIdAt]; }
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) { setup.bytes[kPanelIdAt] = record[0]; }

// The panel id follows the serial settings: where the host locks those (the
// framework then hides "PLC Comm ..."), the id is shown but cannot be changed.
void showSetup(HWND dialog, PlcSetupDlgRecord& record) {
    SetSetupNumber(dialog, kPanelIdEdit, RecordSetup(record).bytes[kPanelIdAt]);
    if (HWND id = GetDlgItem(dialog, kPanelIdEdit)) EnableWindow(id, CommunicationLocked(record) ? FALSE : TRUE);
}
void applySetup(HWND dialog, PlcSetupDlgRecord& record) {
    if (const long id = SetupNumberIn(dialog, kPanelIdEdit); id >= 0)
        RecordSetup(record).bytes[kPanelIdAt] = static_cast<BYTE>(id);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = serialfamily::Describe({
        .protocol = kProtocol,
        .modelCount = kModelCount,
        .areaCount = kAreaCount,
        .defaultModel = 2,
        .familyText = "TECOMAT ns950",
        .defaultPlcString = "ns950 ALFA.",
        .model = modelEntry,
        .area = areaEntry,
        .format = formatEntry,
        .formatAreas = fillFormatAreas,
        .prefixes = kPrefixes,
        .fallbackRdaArea = kUserRegisters,
        .hooks =
            [](DriverDescription& d) {
                d.hooks.parseAddress = parseAddress;
                d.hooks.packProtocolParams = packProtocolParams;
                d.hooks.unpackProtocolParams = unpackProtocolParams;
                d.setupDialog.show = showSetup;
                d.setupDialog.apply = applySetup;
            },
    });
    return description;
}

}  // namespace plc
