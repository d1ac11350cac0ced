// The tables of the S5 family: two models, eight memory areas and fourteen
// (fifteen in the S5 layout) data formats, with the 7-byte address member.
#include <array>

#include "S5Family.h"
#include "S5Values.h"

namespace plc::s5 {
namespace {

// Builds the driver description that the framework works from. Format and format/area tables are
// made at compile time, while area and access tables are filled from the Member passed to
// S5Description. That call also stores the member in a global, which the protocol parameter hooks
// read later through ThisMember, so the description has to be built before those hooks run. The
// tables are indexed by codes that start at 1, with entry 0 left empty, and two-dimensional ones
// are flattened row by row.
constexpr WORD kMaxFormats = 15;

// Display types as bits of the format/area table.
constexpr BYTE kNumeric = 0x01, kAsciiField = 0x04, kOtherTypes = 0x7A;  // MESSAGE, bars, graphics
constexpr BYTE kAttribute = 0x80;
constexpr BYTE kDecimal = 0x04, kDecimalHex = 0x0C;
constexpr BYTE kScalingTypes = 0x19;  // NUMERIC, HORZ.BARGRAPH, VERT.BARGRAPH

// The flags become bit masks here: a fixed-point format gets only the decimal base, and a scaling
// format the numeric and two bar graph types. The special code is passed on to CommonDisplayForms,
// with 0 for formats that have none.
constexpr FormatEntry format(BYTE size, BYTE bcd, BYTE swapped, BYTE formClass, bool fixedPoint, bool scaling,
                             WORD special = 0) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.swapped = swapped;
    f.projectCode = formClass;
    f.fixedPointBases = fixedPoint ? kDecimal : 0;
    f.scalingDisplayTypes = scaling ? kScalingTypes : 0;
    f.displayForms = CommonDisplayForms(special);
    return f;
}

// The position in the array is the format code, so rows must not be reordered. Format 15 has to
// stay last, because a member with fourteen formats is given just the front part of this array.
constexpr std::array<FormatEntry, kMaxFormats + 1> kFormats = {{
    {},
    format(0, 0, 0, 0, false, false),                 // 1 BIT
    format(1, 0, 0, 1, true, true),                   // 2 BYTE(Bin)
    format(2, 0, 1, 2, true, true),                   // 3 WORD(Bin)
    format(4, 0, 1, 3, true, true),                   // 4 DBLE WORD(Bin)
    format(0, 0, 0, 4, false, false),                 // 5 ASCII
    format(2, 0, 1, 2, false, false, kFormKT),        // 6 TIMER [KT]
    format(2, 0, 1, 2, true, false, kFormKZ),         // 7 COUNTER [KZ]
    format(4, 0, 1, 3, true, false, kFormKG),         // 8 FLOAT [KG]
    format(2, 0, 1, 2, false, false, kFormTimerValue),   // 9 TIMER VALUE
    format(2, 0, 1, 2, true, false, kFormCounterValue),  // 10 COUNTER VALUE
    format(0, 0, 0, 0, false, false),                 // 11 SPC FORM 6
    format(1, 1, 0, 1, true, true),                   // 12 BYTE(BCD)
    format(2, 1, 1, 2, true, true),                   // 13 WORD(BCD)
    format(4, 1, 1, 3, true, true),                   // 14 DBLE WORD(BCD)
    format(4, 0, 0, 3, true, true),                   // 15 DWORD INV (Bin)
}};

// Where each format may stand: display types of kind-2 fields, kind 3 as bit 7.
constexpr auto makeFormatAreas() {
    // One row per format with kAreaCount + 1 columns, so with eight areas format 3 in area 5 is
    // entry 3 * 9 + 5 = 32. Having the format as the row lets S5Description cut the table after a
    // member's last format.
    std::array<FormatAreaEntry, (kMaxFormats + 1) * (kAreaCount + 1)> table{};
    // The types are ORed in, so several calls for one format add up, and a pair that no call names
    // keeps 0.
    const auto set = [&](WORD f, std::initializer_list<WORD> areas, BYTE types) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= types;
    };
    // 0x01 | 0x7A gives 0x7B, which leaves out the ASCII bit 0x04; with kAttribute it becomes
    // 0xFB.
    constexpr BYTE kOrdinary = kNumeric | kOtherTypes;
    set(kBit, {1, 2, 3, 4, 6, 8}, kOrdinary | kAttribute);
    set(kBit, {5, 7}, kAttribute);
    for (const WORD f : {kByte, kDword, kByteBcd, kWordBcd, kDwordBcd}) set(f, {1, 2, 3, 4}, kOrdinary | kAttribute);
    set(kWord, {1, 2, 3, 4, 5, 7}, kOrdinary | kAttribute);
    set(kAscii, {1}, kAsciiField);
    // The three special forms KT, KZ and KG stand in the data block only, and only as numeric
    // fields.
    for (const WORD f : {kTimerKT, kCounterKZ, kFloatKG}) set(f, {1}, kNumeric);
    set(kTimerValue, {5}, kNumeric);
    set(kCounterValue, {7}, kNumeric);
    set(kDwordInverted, {1, 2, 3, 4}, kAttribute);
    // The bases are filled for every area, even where no display type is set. Hex is offered for
    // the plain binary formats; the others, BCD included, get decimal alone.
    for (WORD f = 1; f <= kMaxFormats; ++f) {
        const bool hex = f == kByte || f == kWord || f == kDword || f == kDwordInverted;
        for (WORD area = 1; area <= kAreaCount; ++area)
            table[f * (kAreaCount + 1) + area].numericBases = hex ? kDecimalHex : kDecimal;
    }
    return table;
}
constexpr auto kFormatAreas = makeFormatAreas();

// Rows are found by area number. An element size of 0 marks the status areas, which hold single
// bits. The project code is not simply the area number less one: Timer Status has 6 and Counter 5.
struct AreaRow { BYTE elementSize; WORD maxOffset; WORD preferred; WORD projectCode; };
constexpr std::array<AreaRow, kAreaCount + 1> kAreaRows = {{
    {},
    {2, 255, kWord, 0},          // Data Block
    {1, 127, kBit, 1},           // Input
    {1, 127, kBit, 2},           // Output
    {1, 255, kBit, 3},           // Flag
    {2, 255, kTimerValue, 4},    // Timer
    {0, 255, kBit, 6},           // Timer Status
    {2, 255, kCounterValue, 5},  // Counter
    {0, 255, kBit, 7},           // Counter Status
}};

// A status area the member lacks still gets a complete entry and is only marked unavailable, so
// the area numbers stay the same for all members.
AreaEntry areaEntry(const Member& member, WORD area) {
    const AreaRow& row = kAreaRows[area];
    AreaEntry a;
    const bool status = area == kTimerStatus || area == kCounterStatus;
    a.available = !status || member.statusAreas;
    a.availableSpecial = area == kDataBlock;
    a.defaultFormat = row.preferred;
    a.maxOffset = a.validMaxOffset = row.maxOffset;
    // Only the data block takes block numbers; the other areas keep the defaults of AreaEntry.
    if (area == kDataBlock) {
        a.minBlock = kMinDataBlock;
        a.maxBlock = kMaxDataBlock;
    }
    a.elementSize = row.elementSize;
    // Status bits are counted in 16-bit words when a block moves over them.
    a.wordSize = row.elementSize ? row.elementSize : 2;
    a.projectCode = row.projectCode;
    a.readSpan = a.maxReadSpan = member.datagramLimit;
    a.writeBlockSize = 60;
    // Bit f stands for format f. Bits 1 to 15 are set, less the one for SPC FORM 6.
    a.optimizableFormats = 0xFFFEu & ~(1u << kSpecialForm6);
    return a;
}

ModelEntry modelEntry(const char* plcString) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 1;
    m.maxNode = 127;
    m.defaultNode = 10;
    m.defaultArea = kDataBlock;
    m.rdaArea = kDataBlock;
    m.defaultBlock = kDefaultDataBlock;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

// Protocol parameter bytes 0 and 1: the RDA mode and the model's CPU code.
constexpr std::size_t kRdaModeByte = 4;
// Model 2, the CPU 945, is sent as 1 and any other model as 4. Byte 2 is written only for a member
// with a panel node, so other members leave it as it was.
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[kRdaModeByte] ? 1 : 0;
    record[1] = setup.common.model == 2 ? 1 : 4;
    if (ThisMember().panelNode) record[2] = setup.bytes[kPanelNodeByte];
}
// The counterpart of packProtocolParams. Byte 1 is not read back, so the model in the setup stays
// untouched here.
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kRdaModeByte] = record[0] ? 1 : 0;
    if (ThisMember().panelNode) setup.bytes[kPanelNodeByte] = record[2];
}

// A new Profibus setup keeps its reserved-area mode and starts at panel node 3.
void panelNodeDefaults(uPLCSETUP& setup) {
    // Both start values are the lowest that ShowPanelNode accepts, so its clamping leaves a new
    // setup unchanged.
    setup.bytes[kPanelNodeByte] = 3;
    setup.bytes[kSecondNodeByte] = 1;
}

}  // namespace

namespace {
// Zero-initialised until S5Description copies the member in. There is one for the whole program
// part, so a later call with another member changes the answer of ThisMember everywhere.
Member g_member{};
}  // namespace

const Member& ThisMember() { return g_member; }

// The tables are function statics and so outlive the call. The models are set up once, but areas
// and access are written again on each call, to follow the member given.
DriverDescription S5Description(const Member& member) {
    g_member = member;
    static std::array<ModelEntry, kModelCount + 1> models = {ModelEntry{}, modelEntry("AG90"), modelEntry("CPU 945")};
    static std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> areas{};
    static std::array<BYTE, kAreaCount + 1> access{};
    for (WORD model = 1; model <= kModelCount; ++model)
        for (WORD area = 1; area <= kAreaCount; ++area) areas[model * (kAreaCount + 1) + area] = areaEntry(member, area);
    // With readWriteDataBlockOnly set, every area but the data block gets an access mask of 0.
    for (WORD area = 1; area <= kAreaCount; ++area)
        access[area] = !member.readWriteDataBlockOnly || area == kDataBlock ? 0x07 : 0x00;

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = member.formatCount;
    d.defaultModel = 1;
    d.capability = {member.capability, 0, 0, 0, 0};
    d.familyText = member.seriesText;
    d.defaultPlcString = "AG90";
    d.models = models;
    d.areas = areas;
    // The extra 1 counts the empty entry 0: fourteen formats give a span of 15 entries, and the
    // matching format/area span has 15 * 9 = 135.
    d.formats = std::span<const FormatEntry>(kFormats.data(), member.formatCount + 1u);
    d.formatAreas = std::span<const FormatAreaEntry>(kFormatAreas.data(), (member.formatCount + 1u) * (kAreaCount + 1u));
    d.areaAccess = access;
    d.addressLayout = SevenByteMember();
    // This must follow the assignment of SevenByteMember, which replaces the whole layout. Word 5
    // is then held as offset 10, the form the page hooks also expect.
    d.addressLayout.wordAreasHoldByteAddresses = true;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.setup.controllerStringLength = member.controllerStringLength;
    if (member.panelNode) {
        d.variants.setup.newSetupClearsRdaMode = false;
        d.hooks.modelDefaults = panelNodeDefaults;
        d.setupDialog.show = ShowPanelNode;
        d.setupDialog.apply = ReadPanelNode;
    }
    d.variants.address.tagCopyLength = 7;
    SetS5Page(d);
    // Has to name the same byte as kRdaModeByte, which the pack and unpack hooks use.
    d.variants.setup.rdaModeByte = 4;
    d.hooks.parseAddress = ParseS5Address;
    d.hooks.formatAddress = FormatS5Address;
    d.hooks.parseSpecialLimit = ParseS5SpecialLimit;
    d.hooks.formatSpecialLimit = FormatS5SpecialLimit;
    d.hooks.specialMaxMin = ConvertSpecialMaxMin;
    d.hooks.specialRecipe = ConvertSpecialRecipe;
    d.hooks.packProtocolParams = packProtocolParams;
    d.hooks.unpackProtocolParams = unpackProtocolParams;
    // Runs last, so a member can override anything set above.
    if (member.adjust) member.adjust(d);
    return d;
}

}  // namespace plc::s5
