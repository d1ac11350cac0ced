// The tables of the easy800 plug-in: one model, 24 areas and 14 formats over
// the 10-byte address member whose block byte (10) holds the element.
#include <array>

#include "Easy800Family.h"
#include "WordFormats.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/PrefixTable.h"

namespace plc::easy800 {
namespace {

// Holds the fixed facts about areas and formats and assembles them into the driver description.
// Easy800Description turns each kAreas row into an AreaEntry through areaEntry, adds the format
// tables and the model, and lets SetEasy800Page fill in the page part. An area's number is its
// index in kAreas, so the row order must match the Area constants and the number ranges used in
// makeFormatAreas, optimisedFormats and PageBitsOf. Row 0, format 0 and model 0 are empty places
// that keep the numbering at 1.
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;

// The code is what a neutral address carries and is independent of the row index: row 21 (MW) has
// code 101. The bias is added to the offset before it is scaled, so MW7 with bias -1 and size 2
// starts at byte (7 - 1) * 2 = 12.
struct AreaRow {
    const char* prefix;
    WORD code;
    BYTE size;
    DWORD lowest, highest;
    DWORD rwLowest, rwHighest;
    bool readWrite;
    LONG bias;
    // Equal bounds mean the area has no element, and the page then hides its second number. IA
    // runs from 1 to 4, the function blocks from 1 to 32.
    BYTE elementLowest, elementHighest;
    WORD preferred;
    bool offered;
    BYTE byteUnit;
    BYTE blockLimit;
};

// The read/write range equals the offset range unless a row names its own.
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {"I", 0, 2, 0, 0, 0, 0, false, 0, 0, 0, kBit, true, 2, 2},          // Image I Inputs
    {"Q", 1, 2, 0, 0, 0, 0, true, 0, 0, 0, kBit, true, 2, 2},           // Image Q Outputs
    {"R", 2, 2, 0, 0, 0, 0, false, 0, 0, 0, kBit, true, 2, 2},          // Image R Inputs
    {"S", 3, 2, 0, 0, 0, 0, true, 0, 0, 0, kBit, true, 2, 2},           // Image S Outputs
    {"M", 4, 0, 1, 96, 1, 96, true, -1, 0, 0, kBit, true, 1, 0},        // Image M Marker
    {"P", 5, 1, 0, 0, 0, 0, true, 0, 0, 0, kBit, true, 1, 1},           // Image P Buttons
    {"I", 6, 4, 1, 8, 0, 8, true, 0, 0, 0, kBit, true, 4, 4},           // Image Net I Inputs
    {"Q", 7, 4, 1, 8, 0, 8, true, 0, 0, 0, kBit, true, 4, 4},           // Image Net Q Outputs
    {"R", 106, 4, 1, 8, 8, 8, true, 0, 0, 0, kBit, true, 4, 4},         // Image Net R Inputs
    {"S", 107, 4, 1, 8, 8, 8, true, 0, 0, 0, kBit, true, 4, 4},         // Image Net S Outputs
    {"IA", 8, 2, 0, 0, 0, 0, false, 0, 1, 4, kWord, true, 2, 2},        // Image Analog Inputs IA
    {"QA", 9, 2, 0, 0, 0, 0, true, 0, 0, 0, kWord, true, 2, 2},         // Image Analog Outputs QA
    {"  ", 10, 1, 0, 383, 0, 383, true, 0, 0, 0, kByte, false, 1, 32},  // Image Markers MD, MW, MB
    {"RN", 11, 1, 0, 0, 0, 0, true, 0, 0, 0, kBit, false, 1, 32},       // Image Receive Net Data RN
    {"SN", 12, 1, 0, 0, 0, 0, true, 0, 0, 0, kBit, false, 1, 32},       // Image Send Net Data SN
    {"ID", 13, 2, 0, 0, 0, 0, true, 0, 0, 0, kBit, true, 2, 2},         // Image Diagnostics Bits ID
    {"CT byte ", 27, 1, 0, 0, 0, 0, true, 0, 1, 5, kByte, true, 1, 0},  // Clock, Time
    {"TP byte ", 28, 1, 0, 0, 0, 0, true, 0, 1, 5, kByte, true, 1, 0},  // Time, Parameters
    {"CP", 32, 2, 0, 0, 0, 0, true, 0, 0, 0, kBit, false, 2, 0},        // Com Parameters
    {"MB", 100, 1, 1, 96, 1, 96, true, -1, 0, 0, kByte, true, 1, 32},   // Image Markers MB
    {"MW", 101, 2, 1, 96, 1, 96, true, -1, 0, 0, kWord, true, 2, 32},   // Image Markers MW
    {"MD", 102, 4, 1, 96, 1, 96, true, -1, 0, 0, kDword, true, 4, 32},  // Image Markers MD
    {"FB HW", 200, 1, 0, 24, 0, 24, true, 0, 1, 32, kByte, true, 1, 32},  // 7-day switch FB HW
    {"FB HY", 201, 1, 0, 24, 0, 24, true, 0, 1, 32, kByte, true, 1, 32},  // Year time switch FB HY
}};

// Each count must equal the offsets of its area, here 0 to 24, and the strings must follow one
// another from the first number: 1700 to 1724 and 1750 to 1774.
constexpr FieldNames kFieldNames[] = {{kWeekSwitch, 25, 1700}, {kYearSwitch, 25, 1750}};

using Table = FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)>;
// Ranges include both ends, and the types are added to what a cell already holds, so several calls
// build up one cell: kByte in areas 23 and 24 gets the ordinary types first and kAsciiField from a
// later call.
void set(Table& t, WORD format, std::initializer_list<std::pair<WORD, WORD>> ranges, BYTE types) {
    for (const auto& [first, last] : ranges)
        for (WORD a = first; a <= last; ++a) t.at(format, a).displayTypes |= types;
}

auto makeFormatAreas() {
    Table t{{}, kAreaCount};
    // Numeric fields; message fields take BIT only up to area 19.
    set(t, kBit, {{1, 16}, {19, 22}}, kNumeric | kAttributeFieldBit);
    set(t, kBit, {{1, 16}, {19, 19}}, kMessage);
    set(t, kBit, {{17, 18}}, kAttributeFieldBit);
    const BYTE ordinary = kNumeric | kMessage | kBars | kGraphics;
    set(t, kByte, {{13, 13}, {17, 20}, {23, 24}}, ordinary | kAttributeFieldBit);
    set(t, kByte, {{11, 12}}, kAttributeFieldBit);
    set(t, kByte, {{23, 24}}, kAsciiField);
    set(t, kWord, {{11, 13}, {21, 21}}, ordinary | kAttributeFieldBit);
    set(t, kDword, {{13, 13}, {22, 22}}, ordinary | kAttributeFieldBit);
    set(t, kAscii, {{1, 22}}, kAsciiField);
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD a = 1; a <= kAreaCount; ++a) {
            t.at(f, a).numericBases = kDecimal;
            // Bytes can be shown in hexadecimal in each area, words and doublewords only up to
            // area 22. The remaining formats, the BCD ones among them, stay decimal.
            const bool hex = f == kByte || ((f == kWord || f == kDword) && a <= 22);
            if (hex) t.at(f, a).numericBases |= kHexadecimal;
        }
    return t.table;
}

constexpr WORD kSpecialFormOne = 9;
// Stops the build if the shared word formats and this driver's count part ways, because
// makeFormats returns the shared table as an array sized by kFormatCount.
static_assert(kFormatCount == other::kWordFormatCount);
std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    return other::WordFormats({kByte, kWord, kWordBcd, kDword, kDwordBcd, kSpecialFormOne});
}

// Formats that join optimised reads, by area.
DWORD optimisedFormats(WORD area) {
    const auto in = [area](std::initializer_list<std::pair<WORD, WORD>> ranges) {
        for (const auto& [first, last] : ranges)
            if (area >= first && area <= last) return true;
        return false;
    };
    // Bit n of the result stands for format n. Area 13 is in all four lists and gets 2 + 4 + 16 +
    // 64 = 86, while area 5 is in none and gets 0.
    DWORD formats = 0;
    if (in({{1, 4}, {6, 13}, {16, 16}, {20, 22}})) formats |= 1u << kBit;
    if (in({{7, 13}, {16, 16}, {20, 20}, {23, 24}})) formats |= 1u << kByte;
    if (in({{7, 10}, {13, 13}, {21, 21}})) formats |= 1u << kWord;
    if (in({{13, 13}, {22, 22}})) formats |= 1u << kDword;
    return formats;
}

AreaEntry areaEntry(WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    // One flag drives both kinds of availability, so an area that is not offered, such as RN or
    // CP, is missing from each.
    a.available = a.availableSpecial = row.offered ? 1 : 0;
    a.defaultFormat = row.preferred;
    a.minOffset = row.lowest;
    a.maxOffset = row.highest;
    a.validMinOffset = row.rwLowest;
    a.validMaxOffset = row.rwHighest;
    a.minBlock = row.elementLowest;
    a.maxBlock = row.elementHighest;
    a.elementSize = row.size;
    a.wordSize = row.byteUnit;
    a.projectCode = row.code;
    a.offsetBias = row.bias;
    // This limit is what the exported byte count for read blocks reports; rows with 0, such as M
    // and the clock, report 0.
    a.readSpan = a.maxReadSpan = row.blockLimit;
    a.optimizableFormats = optimisedFormats(area);
    return a;
}

ModelEntry model() {
    ModelEntry m;
    m.plcString = "Moeller easy800";
    // A code and not a rate; together with the data bits below it gives the 19200 baud and 8 data
    // bits that the defaults test expects.
    m.baudRate = 7;
    m.dataBits = 1;
    m.minNode = 0;
    // Slave IDs run from 0 to 8, and the setup dialog turns an entry of 9 into 0.
    m.maxNode = 8;
    m.defaultNode = 0;
    m.defaultArea = m.rdaArea = kMarkerBytes;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

// I, Q, R and S each head two rows, so a prefix alone does not settle the area. "I 05" typed in
// area 1 stays there as bit 5, but typed in area 7 it is offset 5 of that area.
constexpr auto kPrefixes = GeneralPrefixes<kAreaCount>(kAreas);

}  // namespace

// The pointer leads into a constant table and stays valid for the life of the program, so callers
// may keep it and must not free it.
const FieldNames* FieldNamesOf(WORD area) {
    for (const FieldNames& names : kFieldNames)
        if (names.area == area) return &names;
    return nullptr;
}

// The listed areas give fewer bits than their element holds, for example 4 of the 8 in area 6 and
// 16 of the 32 in area 7. Others give the full element, and a number outside 1 to 24 gives 0,
// which the page takes as a reason to leave its bit list alone.
int PageBitsOf(WORD area) {
    switch (area) {
    case 2: case 4: case 8: case 10: return 8;
    case 6: return 4;
    case 7: case 9: return 16;
    default: return area >= 1 && area <= kAreaCount ? 8 * kAreas[area].size : 0;
    }
}

DriverDescription Easy800Description(WORD protocol) {
    static const auto formats = makeFormats();
    static const auto formatAreas = makeFormatAreas();
    static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
    static std::array<AreaEntry, 2 * (kAreaCount + 1)> areas{};
    static std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area = 1; area <= kAreaCount; ++area) {
        // The entries lie in blocks of 25, one block per model counting from model 0. Model 1
        // therefore starts at index 25, and area 20 is entry 45; the block of model 0 stays empty.
        areas[kAreaCount + 1 + area] = areaEntry(area);
        access[area] = kAreas[area].readWrite ? 0x07 : 0x00;
    }

    DriverDescription d;
    d.protocol = protocol;
    d.modelCount = 1;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = "Moeller easy800";
    d.defaultPlcString = "Moeller easy800";
    d.models = models;
    d.areas = areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.prefixes = kPrefixes;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, kElementByte, 1);
    // The element sits at index 10, one past the ten-byte layout taken above, so the member must
    // grow to 11 bytes to include it.
    d.addressLayout.size = kAddressMemberSize;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.hooks.parseAddress = ParseEasy800Address;
    d.hooks.formatAddress = FormatEasy800Address;
    SetEasy800Page(d);
    return d;
}

}  // namespace plc::easy800
