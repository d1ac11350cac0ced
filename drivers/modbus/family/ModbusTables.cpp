// The tables of the Modbus family: the data formats of the two bases, where
// each format may stand, and the framework description built from the
// member's areas and ranges.
#include <array>
#include <cstdlib>

#include "ModbusFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReservedDataArea.h"

namespace plc::modbus {
namespace {

// Bounds the static tables in ModbusDescription, which hold kMaxModels + 1 rows because model
// numbers start at 1. A member with a tenth model makes ModbusDescription abort until this is
// raised.
constexpr WORD kMaxModels = 9;

// Goes into fixedPointBases of plain FLOAT, where the other formats that allow fixed point take
// kBase2 alone.
constexpr BYTE kEveryBase = 0x0F;

using Forms = std::array<std::array<WORD, kNumericBaseCount>, kDisplayTypeCount>;
constexpr WORD kFloatForm = 4;

// Row 0 depends on the base: base 3 yields form 3, and base 2 yields 2, or kFloatForm for floats.
// Each later row repeats one code, so type 1 is 16 in every base. other[0] is a filler, as the
// inner loop starts at 1.
constexpr Forms displayForms(bool isFloat) {
    Forms forms{};
    constexpr WORD other[kDisplayTypeCount] = {0, 16, 64, 48, 49, 80, 81};
    for (WORD base = 0; base < kNumericBaseCount; ++base) {
        forms[0][base] = isFloat && base == 2 ? kFloatForm : base;
        for (int type = 1; type < kDisplayTypeCount; ++type) forms[type][base] = other[type];
    }
    return forms;
}

}  // namespace

// The two-argument calls below rely on default arguments from the declaration. A changed parameter
// order would still compile and silently shift the bare bools and masks in both format tables.
FormatEntry MakeFormat(BYTE size, BYTE kindCode, bool bcd, bool isFloat, bool swapped, BYTE fixedPoint, BYTE scaling) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.swapped = swapped;
    f.projectCode = kindCode;
    f.fixedPointBases = fixedPoint;
    f.scalingDisplayTypes = scaling;
    f.displayForms = displayForms(isFloat);
    return f;
}

namespace {

// The generic base.
Formats genericFormats() {
    // The position in this list is the format id that genericFormatAreas uses, so an entry
    // inserted in the middle renumbers all that follow. The empty entry 0 lets ids start at 1.
    const BYTE fp = kBase2, sc = kScalingTypes;
    return {{
        {},
        MakeFormat(0, 0),                                          // 1 BIT
        MakeFormat(1, 1, false, false, false, fp, sc),             // 2 BYTE(Bin)
        MakeFormat(1, 1, true, false, false, fp, sc),              // 3 BYTE(BCD)
        MakeFormat(2, 2, false, false, false, fp, sc),             // 4 WORD(Bin)
        MakeFormat(2, 2, true, false, false, fp, sc),              // 5 WORD(BCD)
        MakeFormat(4, 3, false, false, false, fp, sc),             // 6 DBLE WORD(Bin)
        MakeFormat(4, 3, true, false, false, fp, sc),              // 7 DBLE WORD(BCD)
        MakeFormat(0, 4),                                          // 8 ASCII
        MakeFormat(4, 3, false, true, false, kEveryBase, sc),      // 9 FLOAT
        MakeFormat(4, 3, false, false, true, fp, sc),              // 10 INV DBLE WORD(Bin)
        MakeFormat(4, 3, true, false, true, fp, sc),               // 11 INV DBLE WORD(BCD)
        MakeFormat(4, 3, false, true, true, fp, sc),               // 12 INV FLOAT
        MakeFormat(2, 2, false, false, false, fp, sc),             // 13 INV WORD (Bin)
        MakeFormat(2, 2, true),                                    // 14 INV WORD (BCD)
        MakeFormat(0, 4),                                          // 15 ASCII INV
    }};
}

// The Modicon base: fourteen formats.
Formats modiconFormats() {
    // Ids 1 to 9 keep the sizes and kind codes of the generic list, while 10 to 14 carry size 0
    // and code 0.
    const BYTE fp = kBase2, sc = kScalingTypes;
    Formats f = {{
        {},
        MakeFormat(0, 0),
        MakeFormat(1, 1),
        MakeFormat(1, 1, true),
        MakeFormat(2, 2, false, false, false, fp, sc),
        MakeFormat(2, 2, true, false, false, fp, sc),
        MakeFormat(4, 3, false, false, false, fp, sc),
        MakeFormat(4, 3, true, false, false, fp, sc),
        MakeFormat(0, 4),
        MakeFormat(4, 3, false, true, false, kEveryBase),  // 9 FLOAT
        MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0),  // SPC FORM 2 to 6
        {},
    }};
    return f;
}

// The builder takes the same areaCount with which ModbusDescription sizes the formatAreas span,
// (formatCount + 1) * (areaCount + 1) cells, so both sides agree on the row width.
FormatAreas genericFormatAreas(WORD areaCount) {
    TableBuilder t{{}, areaCount};
    const auto I = kInputs, O = kCoils, H = kHolding, R = kInputRegisters;
    t.types({kBit}, {I, O, H, R}, kBitTypes | kAttribute);
    t.types({2, 3, 4, 5, 6, 7, 10, 11, 13, 14}, {H, R}, kAsZero);
    t.types({9, 12}, {H, R}, kNumeric | kBars);
    t.types({kAscii, kAsciiInverted}, {H}, kAsciiField);
    t.types({4, 5, 13, 14}, {H, R}, kAttribute);
    t.bases({1, 4, 5, 6, 7, 8, 9, 15}, {I, O, H, R}, kBase2);
    t.bases({2, 3, 10, 11, 12, 13, 14}, {H, R}, kBase2);
    // The float ids 9 and 12 are left out here, so this table gives them kBase2 and no second
    // base.
    t.bases({2, 3, 4, 5, 6, 7, 10, 11, 13, 14}, {H, R}, kBase3);
    return t.table;
}

// The Modicon base: registers are H and R.
FormatAreas modiconFormatAreas(WORD areaCount) {
    // Ids 2, 3 and 10 to 14 occur in none of the calls below: modiconFormats describes them, but
    // no area is granted to them here.
    TableBuilder t{{}, areaCount};
    const auto I = kInputs, O = kCoils, H = kHolding, R = kInputRegisters;
    t.types({kBit}, {I, O, H, R}, kBitTypes | kAttribute);
    t.types({4, 5, 6, 7}, {H, R}, kAsZero);
    t.types({kAscii}, {H}, kAsciiField);
    t.types({4, 5}, {H, R}, kAttribute);
    t.types({kFloat}, {H, R}, kNumeric);
    t.bases({1, 4, 5, 6, 7, 8, 9}, {I, O, H, R}, kBase2);
    // Only binary WORD and DBLE WORD get the second base; their BCD forms, 5 and 7, stay with
    // kBase2.
    t.bases({4, 6}, {H, R}, kBase3);
    return t.table;
}

// Models differ only in their string here. The line settings are codes, not counts: dataBits is 1
// and stopBits is 0.
ModelEntry modelEntry(const char* plcString) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 1;
    m.maxNode = 254;
    m.defaultNode = 1;
    // Area 3 is named here, in rdaArea and again as fallbackRdaArea in ModbusDescription; a change
    // to one has to consider the others.
    m.defaultArea = 3;
    m.rdaArea = 3;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

// Joins the area's definition, which is common to the models, with the range the member reports
// for this one model. Both numbers must already be valid, since member.areas is indexed without a
// check.
AreaEntry areaEntry(const Member& member, WORD model, WORD area) {
    const AreaDefinition& def = member.areas[area];
    const AreaRange range = member.range(model, area);
    AreaEntry a;
    a.available = range.available;
    a.availableSpecial = range.available && def.special;
    a.defaultFormat = def.preferredFormat;
    a.minOffset = a.validMinOffset = range.minOffset;
    a.maxOffset = a.validMaxOffset = range.maxOffset;
    a.elementSize = def.elementSize;
    a.wordSize = def.elementSize;
    a.offsetRadix = 10;
    a.projectCode = range.projectCode;
    a.byteSwapped = def.swapPlain || range.swapped;
    // Bits 1 to 15 are set, the span of the format ids, and bit 0 stays clear because id 0 is no
    // format. Bits in notInBlocks are taken out: 0x0100 leaves 0xFEFE.
    const DWORD optimizable = 0xFFFEu & ~range.notInBlocks;
    // One model can be kept from block reads. Read spans and the format mask then drop to 0
    // together, so no format is marked optimizable without a span. A noBlocksModel outside 1 to
    // modelCount excludes nothing.
    const bool blocks = def.blockRead && model != member.noBlocksModel;
    a.readSpan = a.maxReadSpan = blocks ? member.blockLimit : 0;
    a.optimizableFormats = blocks ? optimizable : 0;
    // Merged writes depend on the area and on model 1, not on the block read decision above.
    a.writeBlockSize = def.writeMerge && model == 1 ? 60 : 0;
    return a;
}

// Filled by ModbusDescription and read through ThisMember, which makes sure the filling has
// happened first.
Member g_member{};

// With the numbering switch, an area's last offset is an element only in
// Modicon numbering (zero-based it lies one past the protocol's last
// element): the reserved blocks end below it, so they name registers the
// controller has whichever numbering the setup takes.
std::int64_t rdaTop(WORD model, WORD area) {
    // With a highest offset of 65536, a ModiconBase result of 0 or more gives 65535, and a
    // negative result leaves 65536.
    const std::int64_t highest = GetAreaMaxOffset(model, area);
    return ModiconBase(model, area) >= 0 ? highest - 1 : highest;
}

// Limits the requested start with the lowered top instead of the area's real maximum. The unnamed
// last parameter is there only to fit the hook's signature.
std::int64_t rdaStart(WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD) {
    return RdaStartWithin(GetAreaMinOffset(model, area), rdaTop(model, area), total, requested);
}

// A top of 65535 and a total of 100 give 65435. The signed 64-bit type lets a total above the top
// come out negative instead of wrapping; nothing is clamped here.
std::int64_t rdaPreset(WORD model, WORD area, std::int64_t total) { return rdaTop(model, area) - total; }

}  // namespace

// These four give the tables above external names; the table functions have the shape in which
// ModbusDescription calls member.formats and member.formatAreas.
Formats GenericFormats() { return genericFormats(); }
Formats ModiconFormats() { return modiconFormats(); }
FormatAreas GenericFormatAreas(WORD areaCount) { return genericFormatAreas(areaCount); }
FormatAreas ModiconFormatAreas(WORD areaCount) { return modiconFormatAreas(areaCount); }

// The ranges of the Modicon controller models: five-digit references in
// models 1 to 7, zero-based elements in the Quantum models 8 and 9.
AreaRange ModiconRange(WORD model, WORD area) {
    // In models 1 to 7 the last value of each range is the negated first reference, which turns a
    // reference into a zero-based element: 40011 - 40001 = 10. The Quantum ranges already start at
    // 0, so theirs is 0.
    const bool quantum = model == 8 || model == 9;
    if (!quantum) {
        switch (area) {
        case kInputs: return {true, 10001, 19999, 1, -10001};
        case kCoils: return {true, 1, 9999, 2, -1};
        case kHolding: return {true, 40001, 49999, 3, -40001};
        case kInputRegisters: return {true, 30001, 39999, 4, -30001};
        default: return {};
        }
    }
    // These are last offsets, not counts: 8191 means 8192 bits, and 9998 means 9999 registers, as
    // many as 40001 to 49999 hold.
    const DWORD bits = model == 8 ? 8191 : 65535, registers = model == 8 ? 9998 : 58367;
    switch (area) {
    case kInputs: return {true, 0, bits, 1, 0};
    case kCoils: return {true, 0, bits, 2, 0};
    case kHolding: return {true, 0, registers, 3, 0};
    case kInputRegisters: return {true, 0, registers, 4, 0};
    default: return {};
    }
}

// The description is built on first use; an export that reaches the member
// before any framework routine did builds it here.
const Member& ThisMember() {
    // Called for its side effect, the filling of g_member; the returned description is not needed.
    driverDescription();
    return g_member;
}

AreaRange RangeOf(WORD model, WORD area) {
    const Member& member = ThisMember();
    // Slot 0 of the areas is a filler, so five entries mean areas 1 to 4. The checks come before
    // the call because ranges and area definitions are looked up by these numbers unchecked.
    if (member.range == nullptr || model < 1 || model > member.modelCount || area < 1 || area >= member.areas.size())
        return {};
    return member.range(model, area);
}

const AreaDefinition* DefinitionOf(WORD area) {
    const Member& member = ThisMember();
    // Callers have to expect null for area 0 and for numbers past the last area.
    return area >= 1 && area < member.areas.size() ? &member.areas[area] : nullptr;
}

WORD ModelOfSetup(const uPLCSETUP* setup) {
    // A missing setup or a model number outside the member's models counts as model 1, so the
    // result can index the model tables.
    if (setup == nullptr) return 1;
    const WORD model = setup->common.model;
    return model >= 1 && model <= ThisMember().modelCount ? model : WORD{1};
}

DriverDescription ModbusDescription(const Member& member) {
    g_member = member;
    // Slot 0 is not counted. For an empty list the subtraction wraps to 65535, which is harmless
    // only because the check below tests for emptiness before anything is indexed.
    const WORD areaCount = static_cast<WORD>(member.areas.size() - 1);
    const WORD formatCount = member.formatCount;
    // The tables below have room for the largest member; a member table
    // beyond them is a build fault, stopped here before it overwrites them.
    if (member.areas.empty() || areaCount > kMaxAreas || formatCount > kMaxFormats || member.modelCount > kMaxModels ||
        member.plcStrings.size() <= member.modelCount)
        std::abort();
    // The returned description holds spans into these tables, so they must outlive the call. A
    // second call rewrites what an earlier description points to.
    static std::array<ModelEntry, kMaxModels + 1> models{};
    static std::array<AreaEntry, (kMaxModels + 1) * (kMaxAreas + 1)> areas{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static Formats formats{};
    static FormatAreas formatAreas{};
    for (WORD model = 1; model <= member.modelCount; ++model) {
        models[model] = modelEntry(member.plcStrings[model]);
        // Rows are areaCount + 1 wide, not kMaxAreas + 1, matching the span set below: with 4
        // areas, model 2 area 3 lies at 2 * 5 + 3 = 13.
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member, model, area);
    }
    for (WORD area = 1; area <= areaCount; ++area) access[area] = member.areas[area].access;
    // A member without its own table functions gets empty tables, not those of the generic base.
    formats = member.formats ? member.formats() : Formats{};
    formatAreas = member.formatAreas ? member.formatAreas(areaCount) : FormatAreas{};

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = member.modelCount;
    d.areaCount = areaCount;
    d.formatCount = formatCount;
    d.defaultModel = 1;
    d.defaultPlcString = member.plcStrings[1];
    d.familyText = member.familyText;
    d.models = std::span<const ModelEntry>(models.data(), member.modelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (member.modelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), formatCount + 1u);
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.data(), (formatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.addressLayout = member.offsetHighWord ? TenByteMemberWithOffsetHighWord() : TenByteMember();
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = 3;
    d.variants.conversions.lastPrintedFormat = 15;  // every member prints ids 1 to 15 by their short names
    d.hooks.parseAddress = ParseModbusAddress;
    d.hooks.formatAddress = FormatModbusAddress;
    d.hooks.parseTagFile = member.parseTagFile;
    // Without the switch both hooks keep the values a new DriverDescription has.
    if (member.modiconNumbering) {
        d.hooks.rdaStart = rdaStart;
        d.hooks.rdaPreset = rdaPreset;
    }
    d.capability = member.capability;
    d.variants.address.writeNeedsAccess = false;
    SetModbusPage(d);
    // Runs last, so that a member can override anything set above, the page included.
    if (member.setup) member.setup(d);
    return d;
}

}  // namespace plc::modbus
