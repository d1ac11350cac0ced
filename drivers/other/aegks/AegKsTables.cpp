// The tables of the AEG KS plug-in: two models, fourteen areas (the system
// markers present but not offered) and fourteen formats over the framework's
// 10-byte address member.
#include <array>

#include "AegKs.h"
#include "WordFormats.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/PrefixTable.h"

namespace plc::aegks {
namespace {

constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kOtherTypes = 0x78;  // bars, graphics, touch graphics
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;
constexpr BYTE kBlockLimit = 50;

struct AreaRow {
    const char* prefix;
    WORD code;
    BYTE size;
    WORD highest[kModelCount + 1];
    WORD preferred;
    BYTE byteUnit;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {"M", 32, 4, {0, 50, 999}, kBit, 4},         // Marker Bit
    {"MB", 33, 1, {0, 600, 32000}, kByte, 1},    // Marker Byte
    {"MW", 34, 2, {0, 300, 32000}, kWord, 2},    // Marker Word
    {"MD", 35, 4, {0, 100, 16000}, kDword, 4},   // Marker Dword
    {"SM", 40, 0, {0, 50, 50}, kBit, 1},         // System Marker Bit
    {"SMB", 41, 1, {0, 12, 12}, kByte, 1},       // System Marker Byte
    {"SMW", 42, 2, {0, 10, 10}, kWord, 2},       // System Marker Word
    {"SMD", 43, 4, {0, 3, 3}, kDword, 4},        // System Marker Dword
    {"T", 64, 0, {0, 40, 9000}, kBit, 1},        // Timer
    {"TAW", 60, 2, {0, 40, 9000}, kWord, 2},     // Timer Actual Value
    {"TSW", 61, 2, {0, 40, 9000}, kWord, 2},     // Timer Setpoint Value
    {"C", 65, 0, {0, 40, 12800}, kBit, 1},       // Counter
    {"CAW", 62, 2, {0, 40, 12800}, kWord, 2},    // Counter Actual Value
    {"CSW", 63, 2, {0, 40, 12800}, kWord, 2},    // Counter Setpoint Value
}};
// The marker bytes of the TSX A250 may be written only up to 999.
constexpr WORD kA250Model = 2, kA250WritableBytes = 999;

constexpr bool systemMarkers(WORD area) { return area >= 5 && area <= 8; }
constexpr bool valueAreas(WORD area) { return (area >= 2 && area <= 4) || (area >= 6 && area <= 8); }

using Table = FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)>;
auto makeFormatAreas() {
    Table t{{}, kAreaCount};
    const BYTE ordinary = kNumeric | kMessage;
    const BYTE others = kOtherTypes | kAttributeFieldBit;
    for (WORD area = 1; area <= kAreaCount; ++area) {
        if (area <= 9 || area == 12) t.types({kBit}, {area}, ordinary | others);
        if (valueAreas(area)) {
            t.types({kByte, kDword}, {area}, ordinary | others);
            t.types({kByteBcd, kWordBcd, kDwordBcd}, {area}, ordinary);
        }
        if (valueAreas(area) || area == 10 || area == 11 || area == 13 || area == 14)
            t.types({kWord}, {area}, ordinary | others);
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kDecimal);
        t.bases({kByte, kWord, kDword}, {area}, kHexadecimal);
    }
    return t.table;
}

static_assert(kFormatCount == other::kWordFormatCount);
std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    return other::WordFormats({kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd});
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = systemMarkers(area) ? 0 : 1;
    a.availableSpecial = area >= 2 && area <= 4;
    a.defaultFormat = row.preferred;
    a.minOffset = a.validMinOffset = 1;
    a.maxOffset = a.validMaxOffset = row.highest[model];
    if (model == kA250Model && area == kMarkerBytes) a.validMaxOffset = kA250WritableBytes;
    a.elementSize = row.size;
    a.wordSize = row.byteUnit;
    a.projectCode = row.code;
    a.offsetBias = area == 1 ? -1 : 0;
    a.readSpan = a.maxReadSpan = kBlockLimit;
    const bool optimised = valueAreas(area) || area == 10 || area == 11 || area == 13 || area == 14;
    a.optimizableFormats = optimised ? 0xFFFEu : 0;
    return a;
}

ModelEntry modelEntry(const char* plcString, BYTE maxNode) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = 1;
    m.dataBits = 1;
    m.minNode = m.defaultNode = 0;
    m.maxNode = maxNode;
    m.defaultArea = m.rdaArea = kMarkerBytes;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 32};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

constexpr auto kPrefixes = GeneralPrefixes<kAreaCount>(kAreas);

}  // namespace

DriverDescription AegKsDescription(WORD protocol) {
    static const auto formats = makeFormats();
    static const auto formatAreas = makeFormatAreas();
    static const std::array<ModelEntry, kModelCount + 1> models = {
        ModelEntry{}, modelEntry("ModiconMicro.", 15), modelEntry("Modicon TSX A250.", 0)};
    static std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> areas{};
    static std::array<BYTE, kAreaCount + 1> access{};
    for (WORD model = 1; model <= kModelCount; ++model)
        for (WORD area = 1; area <= kAreaCount; ++area) areas[model * (kAreaCount + 1) + area] = areaEntry(model, area);
    for (WORD area = 1; area <= kAreaCount; ++area) access[area] = 0x07;

    DriverDescription d;
    d.protocol = protocol;
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = "AEG KS";
    d.defaultPlcString = "ModiconMicro.";
    d.models = models;
    d.areas = areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.prefixes = kPrefixes;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.hooks.parseAddress = ParseAegKsAddress;
    d.hooks.formatAddress = FormatAegKsAddress;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    d.variants.page.maxBitItems = 32;
    return d;
}

}  // namespace plc::aegks
