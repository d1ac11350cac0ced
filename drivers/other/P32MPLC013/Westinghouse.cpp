// P32MPLC013 "Westinghouse I": PC700 to PC1200 controllers on a serial line.
// Seven areas of 1-based element numbers; the framework writes the address
// texts and converts them, this plug-in reads them ("HR100", "IG2.05").
#include <array>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "SerialAddressText.h"
#include "SerialFamily.h"

namespace plc {
namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
constexpr WORD kProtocol = 33;
constexpr WORD kModelCount = 4, kAreaCount = 7, kFormatCount = serialfamily::kFormatCount;
constexpr WORD kHoldingRegisters = 7;  // new fields, reserved data, block addresses

struct AreaRow {
    bool bits;
    std::array<DWORD, kModelCount + 1> max;       // by model, index 0 unused
    std::array<DWORD, kModelCount + 1> writable;  // highest writable offset
    WORD code;
    bool readOnly;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {true, {0, 64, 64, 128, 256}, {0, 64, 64, 128, 256}, 0, true},            // 1 IN Input
    {false, {0, 4, 4, 8, 16}, {0, 4, 4, 8, 16}, 1, true},                     // 2 IG Input Group
    {true, {0, 256, 1024, 1024, 1024}, {0, 256, 1024, 1024, 1024}, 2, false}, // 3 CR Output
    {false, {0, 16, 32, 64, 128}, {0, 4, 4, 8, 16}, 3, false},                // 4 OG Output Group
    {false, {0, 8, 32, 64, 128}, {0, 16, 32, 64, 128}, 4, true},              // 5 IR Input Register
    {false, {0, 8, 32, 64, 128}, {0, 8, 32, 64, 128}, 5, false},              // 6 OR Output Register
    {false, {0, 1792, 1792, 1792, 1792}, {0, 1792, 1792, 1792, 1792}, 6, false},  // 7 HR Holding Register
}};

constexpr AreaPrefix kPrefixes[] = {
    {"IN", 1, 0, 0}, {"IG", 2, 0, 0}, {"CR", 3, 0, 0}, {"OG", 4, 0, 0}, {"IR", 5, 0, 0}, {"OR", 6, 0, 0}, {"HR", 7, 0, 0},
};

// Display types: 0 numeric, 1 message, 2 ASCII, 3 and 4 bargraphs, 5 graphics, 6 touch graphics.
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBargraphs = 0x18, kGraphics = 0x20,
               kTouch = 0x40;

void fillFormatAreas(serialfamily::FormatAreas& t) {
    const std::initializer_list<WORD> bitAreas = {1, 3}, wordAreas = {2, 4, 5, 6, 7};
    t.types({kBit}, bitAreas, kNumeric | kMessage | kBargraphs | kGraphics | kTouch | kAttributeFieldBit);
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, wordAreas, kNumeric);
    t.types({kWord, kDword}, wordAreas, kAttributeFieldBit);
    t.types({kWord}, wordAreas, kMessage | kBargraphs | kGraphics | kTouch);
    t.types({kBit}, {2}, kBargraphs | kGraphics);
    t.types({kAscii}, wordAreas, kAsciiField);
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7};
    for (WORD f = 1; f <= kAscii; ++f) t.bases({f}, all, 0x04 | 0x08);
}

FormatEntry formatEntry(WORD id) {
    static constexpr BYTE kSizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 0, 0, 0, 0, 0, 0};
    static constexpr BYTE kClasses[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 0, 0, 0, 0, 0, 0};
    const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    const bool scaled = id >= kWord && id <= kDwordBcd;
    return FormatRow(kSizes[id], kClasses[id], bcd, scaled ? 0x04 : 0, scaled ? 0x19 : 0);
}

ModelEntry modelEntry(WORD model) {
    static constexpr const char* kPlcStrings[] = {"", "PC1100", "PC1200 20/40", "PC1200 41/42/43", "PC1250"};
    ModelEntry m;
    m.plcString = kPlcStrings[model];
    m.baudRate = 6;
    m.parity = 1;
    m.dataBits = 1;
    m.defaultArea = m.rdaArea = kHoldingRegisters;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = area == kHoldingRegisters ? 1 : 0;
    a.defaultFormat = row.bits ? kBit : kWord;
    a.minOffset = a.validMinOffset = 1;
    a.maxOffset = row.max[model];
    a.validMaxOffset = row.writable[model];
    a.elementSize = row.bits ? 0 : 2;
    a.wordSize = 2;
    a.projectCode = row.code;
    a.offsetBias = -1;
    a.readSpan = a.maxReadSpan = area == kHoldingRegisters ? 60 : 2;
    a.optimizableFormats = area == kHoldingRegisters ? 0x7FFEu : 0u;
    return a;
}

std::string prefixOf(WORD area) {
    for (const AreaPrefix& p : kPrefixes)
        if (p.area == area) return p.text;
    return {};
}

// The text as an address of the area: the prefix, a decimal number in the
// area's range, then nothing but blanks or a "." suffix, which no area of
// this controller reads.
bool parseInArea(const std::string& text, WORD model, WORD area, int width, int blockForm, DWORD& offset) {
    const std::string prefix = prefixOf(area);
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    std::int64_t value = 0;
    if (!serialtext::ReadDecimal(text, at, value)) return false;
    if (at < text.size() && text[at] != ' ' && text[at] != '.') return false;
    if (blockForm && area != kHoldingRegisters) return false;
    if (!serialtext::OffsetInRange(model, area, value, width, blockForm != 0)) return false;
    offset = static_cast<DWORD>(value);
    return true;
}

BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (text == nullptr || address == nullptr) return FALSE;
    const std::string upper = serialtext::Normalised(text);
    const WORD model = ModelOf(setup);
    WORD current = AddressArea(*address);
    if (current == 0 || current > kAreaCount) current = 1;
    DWORD offset = 0;
    const WORD found = serialtext::AreaTakingText(
        current, kAreaCount, [&](WORD area) { return parseInArea(upper, model, area, width, blockForm, offset); });
    if (found == 0) return FALSE;
    if (!serialtext::AllowedForValues(found, AddressFormat(*address))) SetAddressFormat(*address, GetAreaDefaultFormat(model, found));
    SetAddressArea(*address, found);
    SetAddressOffset(*address, offset);
    return TRUE;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = serialfamily::Describe({
        .protocol = kProtocol,
        .modelCount = kModelCount,
        .areaCount = kAreaCount,
        .defaultModel = 1,
        .familyText = "Westinghouse I",
        .defaultPlcString = "PC1100",
        .model = modelEntry,
        .area = areaEntry,
        .format = formatEntry,
        .formatAreas = fillFormatAreas,
        // Numeric, message and ASCII fields may write the writable areas.
        .access = [](WORD area) { return kAreas[area].readOnly ? BYTE{0} : serialfamily::kValueFieldsWrite; },
        .prefixes = kPrefixes,
        .layout = TenByteMember(),
        .fallbackRdaArea = kHoldingRegisters,
        .hooks = [](DriverDescription& d) { d.hooks.parseAddress = parseAddress; },
    });
    return description;
}

}  // namespace plc
