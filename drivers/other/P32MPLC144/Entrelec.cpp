// P32MPLC144 "Entrelec SCHIELE": Systron S200/250 controllers on a serial
// line. Flags and flag words are addressed ("M 12.03", "MW 200"); eleven
// reserved areas are described but no model has them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "SerialAddressText.h"
#include "SerialFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"

namespace plc {
namespace {

using namespace serialtext;

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
constexpr WORD kProtocol = 162;
constexpr WORD kModelCount = 1, kAreaCount = 13, kFormatCount = serialfamily::kFormatCount;
constexpr WORD kFlags = 1, kFlagWords = 2;  // flag words: new fields, reserved data, block addresses

struct AreaRow {
    const char* prefix;  // with its blank, as texts write it
    DWORD min, max;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {"", 0, 0},
    {"M ", 0, 31},   {"MW ", 0, 255}, {"R1 ", 0, 61},  {"R2 ", 0, 17},  {"R3 ", 1, 44},  {"R4 ", 0, 33},
    {"R5 ", 0, 91},  {"R6 ", 0, 9},   {"R7 ", 1, 27},  {"R8 ", 0, 21},  {"R9 ", 0, 25},  {"R10", 0, 69},
    {"R11", 0, 59},
}};

constexpr AreaPrefix kPrefixes[] = {
    {"M ", 1, 0, 0},  {"MW ", 2, 0, 0}, {"R1 ", 3, 0, 0},  {"R2 ", 4, 0, 0},  {"R3 ", 5, 0, 0},
    {"R4 ", 6, 0, 0}, {"R5 ", 7, 0, 0}, {"R6 ", 8, 0, 0},  {"R7 ", 9, 0, 0},  {"R8 ", 10, 0, 0},
    {"R9 ", 11, 0, 0}, {"R10", 12, 0, 0}, {"R11", 13, 0, 0},
};

// Display types: 0 numeric, 1 message, 2 ASCII, 3 and 4 bargraphs, 5 graphics, 6 touch graphics.
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kBargraphs = 0x18, kPictures = 0x60;

void fillFormatAreas(serialfamily::FormatAreas& t) {
    const std::initializer_list<WORD> reserved = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    t.types({kBit}, {kFlags}, kNumeric | kMessage | kPictures | kAttributeFieldBit);
    t.types({kWord}, {kFlags}, kNumeric | kMessage | kPictures | kBargraphs | kAttributeFieldBit);
    t.types({kBit}, reserved, kNumeric | kMessage | kAttributeFieldBit);
    t.types({kWord}, reserved, kNumeric | kMessage | kPictures | kBargraphs | kAttributeFieldBit);
    t.types({kWord}, {kFlagWords}, kNumeric | kMessage | kPictures | kBargraphs | kAttributeFieldBit);
    for (WORD area = 1; area <= kAreaCount; ++area)
        for (WORD f = 1; f <= kAscii; ++f) t.bases({f}, {area}, 0x04 | 0x08);
}

FormatEntry formatEntry(WORD id) {
    static constexpr BYTE kSizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 4, 0, 0, 0, 0, 0};
    static constexpr BYTE kClasses[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 0, 0, 0, 0, 0, 0};
    const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    const bool scaled = id >= kWord && id <= kDwordBcd;
    return FormatRow(kSizes[id], kClasses[id], bcd, scaled ? 0x04 : 0, scaled ? 0x19 : 0);
}

ModelEntry modelEntry() {
    ModelEntry m;
    m.plcString = "Systron S200";
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.minNode = 0;
    m.maxNode = 31;
    m.defaultNode = 1;
    m.defaultArea = m.rdaArea = kFlagWords;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = area <= kFlagWords ? 1 : 0;
    a.availableSpecial = area == kFlagWords ? 1 : 0;
    a.defaultFormat = area == kFlags ? kBit : kWord;
    a.minOffset = a.validMinOffset = row.min;
    a.maxOffset = a.validMaxOffset = row.max;
    a.elementSize = a.wordSize = 2;
    a.projectCode = 1;
    a.readSpan = a.maxReadSpan = 60;
    a.optimizableFormats = 0x7FFEu;
    return a;
}

// The text as an address of the area: its prefix with the blank, a number
// in range and an optional bit suffix; areas no model has are taken too,
// the field's validation refuses them.
bool parseInArea(const std::string& text, WORD model, WORD area, WORD format, int width, int blockForm,
                 uPLCADR& address) {
    const std::string prefix = kAreas[area].prefix;
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    std::int64_t offset = 0;
    if (!ReadDecimal(text, at, offset)) return false;
    if (!AllowedForValues(area, format)) format = GetAreaDefaultFormat(model, area);
    if (blockForm && area != kFlagWords) return false;
    if (!OffsetInRange(model, area, offset, width, blockForm != 0)) return false;
    WORD bit = 0;
    if (NumericBitsAllowed(area) && !ReadBitSuffix(text, at, model, area, 16, format, bit)) return false;
    StoreAddress(address, area, format, static_cast<DWORD>(offset), bit);
    return true;
}

BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string upper = Normalised(text);
    const WORD model = ModelOf(setup), current = AddressArea(*address), format = AddressFormat(*address);
    uPLCADR parsed = *address;
    if (current >= 1 && current <= kAreaCount && parseInArea(upper, model, current, format, width, blockForm, parsed)) {
        *address = parsed;
        return TRUE;
    }
    for (WORD area = 1; area <= kAreaCount; ++area)
        if (parseInArea(upper, model, area, format, width, blockForm, parsed)) {
            *address = parsed;
            return TRUE;
        }
    return FALSE;
}

AddressLayout entrelecLayout() {
    AddressLayout l = serialfamily::TenByteMemberWithoutBlock();
    // The neutral address holds a 32-bit byte offset after its node and area code.
    l.widePanelAddress = true;
    return l;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = serialfamily::Describe({
        .protocol = kProtocol,
        .modelCount = kModelCount,
        .areaCount = kAreaCount,
        .defaultModel = 1,
        .familyText = "Entrelec SCHIELE",
        .defaultPlcString = "Systron S200",
        .model = [](WORD) { return modelEntry(); },
        .area = [](WORD, WORD area) { return areaEntry(area); },
        .format = formatEntry,
        .formatAreas = fillFormatAreas,
        .prefixes = kPrefixes,
        .layout = entrelecLayout(),
        .fallbackRdaArea = kFlagWords,
        .hooks = [](DriverDescription& d) { d.hooks.parseAddress = parseAddress; },
    });
    return description;
}

}  // namespace plc
