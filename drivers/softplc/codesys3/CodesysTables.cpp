// The tables of the CoDeSys v3 family: one model, the IEC elementary types as
// memory areas (16 of 18 slots used), fourteen data formats and where each
// may stand, over the 17-byte symbol member.
#include <array>
#include <initializer_list>

#include "CodesysFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::codesys3 {
namespace {

constexpr DWORD kHighestOffset = 0xFFFFFFFE;
constexpr WORD kUsedAreas = 16;
constexpr BYTE kReadBlock = 224;

// Display types as bits of the format/area table: NUMERIC, MESSAGE, GRAPHICS
// and TOUCH GRAPHICS; ASCII and the two bar graphs.
constexpr BYTE kPlainTypes = 0x63, kBarTypes = 0x1C, kAllTypes = 0x7F;
constexpr BYTE kDecimal = 0x04, kHex = 0x08;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false, bool swapped = false, bool isFloat = false,
                             bool fixedPoint = false, bool scaling = false, WORD decimalForm = 0) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.swapped = swapped;
    f.isFloat = isFloat;
    f.projectCode = formClass;
    f.fixedPointBases = fixedPoint ? kDecimal : 0;
    f.scalingDisplayTypes = scaling ? 0x19 : 0;  // NUMERIC and the bar graphs
    f.displayForms = CommonDisplayForms(decimalForm);
    return f;
}

constexpr std::array<FormatEntry, kFormatCount + 1> kFormats = {{
    {},
    format(0, 0),                                                 // 1 BIT
    format(1, 1, false, false, false, true),                      // 2 BYTE (Bin)
    format(1, 1, true, false, false, true),                       // 3 BYTE (BCD)
    format(2, 2, false, false, false, true, true),                // 4 WORD (Bin)
    format(2, 2, true, false, false, true, true),                 // 5 WORD (BCD)
    format(4, 3, false, false, false, true, true),                // 6 DWORD (Bin)
    format(4, 3, true, false, false, true, true),                 // 7 DWORD (BCD)
    format(8, 4),                                                 // 8 ASCII
    format(4, 3, false, false, true, true, true, 4),              // 9 REAL
    format(2, 2, false, true, false, true),                       // 10 WORD INV
    format(4, 3, false, true, false, true),                       // 11 DWORD INV
    format(4, 3, false, false, false, false, false, 132),         // 12 DATE/DATETIME
    format(4, 0),                                                 // 13
    format(0, 0),                                                 // 14
}};

struct AreaShape {
    const char* prefix;  // null: no address text names the area
    BYTE elementSize;
    WORD preferred;
    bool special;
};
constexpr std::array<AreaShape, kAreaCount + 1> kShapes = {{
    {},
    {"BOOL ", 1, kBit, true},      {"BYTE ", 1, kByte, true},     {"WORD ", 2, kWord, true},
    {"DWORD ", 4, kDword, true},   {"SINT ", 1, kByte, true},     {"INT ", 2, kWord, true},
    {"DINT ", 4, kDword, true},    {"REAL ", 4, kReal, true},     {"TIME ", 4, kDword, false},
    {"TOD ", 4, kDword, false},    {nullptr, 4, kDword, false},   {"DATE ", 4, kDword, false},
    {"DT ", 4, kDword, false},     {nullptr, 4, kDword, true},    {"STRING ", 1, kAscii, true},
    {"IP_NO[", 1, kByte, true},    {},                            {},
}};

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)>;

constexpr FormatAreas makeFormatAreas() {
    FormatAreas table{};
    const auto add = [&](WORD f, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= bits;
    };
    // The fields' table: BIT stands in the four bit-string areas, but on
    // ASCII fields and bar graphs only in Boolean.
    add(kBit, {1, 2, 3, 4}, kPlainTypes);
    add(kBit, {1}, kBarTypes);
    const struct { WORD f; std::initializer_list<WORD> areas; } fields[] = {
        {kByte, {2, 3, 4, 5, 6, 7, 16}}, {kByteBcd, {2, 3, 4, 16}}, {kWord, {3, 4, 6, 7}}, {kWordBcd, {3, 4}},
        {kDword, {4, 7, 8, 9, 10, 11, 12, 13, 14}}, {kDwordBcd, {4, 7, 8}}, {kAscii, {15}}, {kReal, {4, 7, 8}},
        {kWordInv, {3, 6}}, {kDwordInv, {4, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const auto& row : fields) add(row.f, row.areas, kAllTypes);
    // The tags' table (the attribute bit).
    const struct { WORD f; std::initializer_list<WORD> areas; } tags[] = {
        {kBit, {1, 15}}, {kByte, {2, 5, 15, 16}}, {kByteBcd, {2, 16}}, {kWord, {3, 6}}, {kWordBcd, {3, 6}},
        {kDword, {4, 7, 8, 9, 10, 11, 12, 13}}, {kDwordBcd, {4, 7, 8, 9, 10, 11, 12, 13, 14}}, {kAscii, {14}},
        {kReal, {4, 7, 8}}, {kWordInv, {3, 6}}, {kDwordInv, {4, 7, 8}},
    };
    for (const auto& row : tags) add(row.f, row.areas, kAttributeFieldBit);
    // Numeric bases of a NUMERIC field: decimal and hexadecimal, ASCII only
    // decimal and only in a few areas.
    for (WORD f = 1; f <= kFormatCount; ++f) {
        for (WORD area = 1; area <= kUsedAreas; ++area) {
            bool allowed = false;
            if (f <= 7) allowed = area <= 8 || area == 15 || area == 16;
            else if (f == kAscii) allowed = area <= 3 || area == 14 || area == 15 || area == 16;
            else allowed = area <= 3 || area == 15 || area == 16;
            if (!allowed) continue;
            table[f * (kAreaCount + 1) + area].numericBases = f == kAscii ? kDecimal : kDecimal | kHex;
        }
    }
    return table;
}
constexpr FormatAreas kFormatAreas = makeFormatAreas();

constexpr std::array<AreaEntry, 2 * (kAreaCount + 1)> makeAreas() {
    std::array<AreaEntry, 2 * (kAreaCount + 1)> areas{};
    for (WORD id = 1; id <= kUsedAreas; ++id) {
        const AreaShape& shape = kShapes[id];
        AreaEntry& a = areas[kAreaCount + 1 + id];
        a.available = 1;
        a.availableSpecial = shape.special ? 1 : 0;
        a.defaultFormat = shape.preferred;
        // The node override address has no offset.
        a.maxOffset = a.validMaxOffset = id == kNodeOverrideIp ? 0 : kHighestOffset;
        a.elementSize = a.wordSize = shape.elementSize;
        a.offsetRadix = 10;
        a.projectCode = id;
        a.readSpan = a.maxReadSpan = kReadBlock;
        a.writeBlockSize = kReadBlock;
        a.optimizableFormats = 0xFFFEu;
    }
    return areas;
}
constexpr std::array<AreaEntry, 2 * (kAreaCount + 1)> kAreas = makeAreas();

constexpr std::array<BYTE, kAreaCount + 1> kAccess = [] {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area = 1; area <= kUsedAreas; ++area) access[area] = 0x7F;
    return access;
}();

constexpr std::array<AreaPrefix, 14> kPrefixes = [] {
    std::array<AreaPrefix, 14> prefixes{};
    std::size_t at = 0;
    for (WORD id = 1; id <= kUsedAreas; ++id)
        if (kShapes[id].prefix) prefixes[at++] = {kShapes[id].prefix, id, 0, 0};
    return prefixes;
}();

ModelEntry model() {
    ModelEntry m;
    m.plcString = "Default";
    m.baudRate = 7;
    m.parity = 2;
    m.minNode = 0;
    m.maxNode = 255;
    m.defaultNode = 0;
    m.defaultArea = m.rdaArea = kWordArea;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

}  // namespace

DriverDescription CodesysDescription(const Member& member) {
    static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = 1;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.capability = {member.capability, 0, 0, 0, 0};
    d.defaultPlcString = "Default";
    d.models = models;
    d.areas = kAreas;
    d.formats = kFormats;
    d.formatAreas = kFormatAreas;
    d.areaAccess = kAccess;
    d.prefixes = kPrefixes;
    d.addressLayout = SeventeenByteMember();
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = kWordArea;
    d.hooks.parseAddress = ParseCodesysAddress;
    d.hooks.formatAddress = FormatCodesysAddress;
    d.hooks.parseTagFile = ParseSymbolFile;
    // A new project's reserved groups start at the area's valid minimum.
    d.hooks.rdaPreset = [](WORD model, WORD area, std::int64_t) {
        return std::int64_t{GetAreaValidMinOffset(model, area)};
    };
    SetCodesysSetup(d);
    SetCodesysPanelForm(d);
    SetCodesysDatagrams(d);
    SetCodesysPage(d);
    return d;
}

}  // namespace plc::codesys3
