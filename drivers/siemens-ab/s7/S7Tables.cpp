// The tables of the S7 family: fourteen data formats, twelve memory areas and
// where each format may stand, with the ranges of the member's models, over
// the framework's 10-byte member (the data block in its block word).
#include <algorithm>
#include <array>
#include <utility>

#include "S5Family.h"
#include "S5Values.h"
#include "S7Family.h"
#include "plcframework/DriverTables.h"

namespace plc::s7 {
namespace {

constexpr WORD kMaxModels = 13;

static_assert(kFormKT == s5::kFormKT && kFormKZ == s5::kFormKZ && kFormTV == s5::kFormTimerValue &&
              kFormCV == s5::kFormCounterValue);

// Display types as bits of the format/area table.
constexpr BYTE kNumeric = 0x01, kAsciiField = 0x04, kBargraphs = 0x18, kOrdinary = 0x7B, kAttribute = 0x80;
constexpr BYTE kDecimal = 0x04, kDecimalHex = 0x0C;
constexpr BYTE kScalingTypes = 0x19;  // NUMERIC and the bar graphs

constexpr FormatEntry format(BYTE size, BYTE bcd, BYTE isFloat, BYTE formClass, bool fixedPoint, bool scaling,
                             WORD special = 0) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.swapped = size >= 2 ? 1 : 0;
    f.projectCode = formClass;
    f.fixedPointBases = fixedPoint ? kDecimal : 0;
    f.scalingDisplayTypes = scaling ? kScalingTypes : 0;
    f.displayForms = CommonDisplayForms(special);
    return f;
}

constexpr std::array<FormatEntry, kFormatCount + 1> kS7Formats = {{
    {},
    format(0, 0, 0, 0, false, false),          // 1 BIT
    format(1, 0, 0, 1, true, true),            // 2 BYTE(Bin)
    format(1, 1, 0, 1, true, true),            // 3 BYTE(BCD)
    format(2, 0, 0, 2, true, true),            // 4 WORD(Bin)
    format(2, 1, 0, 2, true, true),            // 5 WORD(BCD)
    format(4, 0, 0, 3, true, true),            // 6 DBLE WORD(Bin)
    format(4, 1, 0, 3, true, true),            // 7 DBLE WORD(BCD)
    format(0, 0, 0, 4, false, false),          // 8 ASCII
    format(2, 0, 0, 2, true, false, kFormKT),  // 9 SIMATIC_TIME
    format(2, 0, 0, 2, false, false, kFormKZ), // 10 COUNTER [KZ]
    format(4, 0, 1, 3, true, true, kFormReal), // 11 REAL
    format(2, 0, 0, 2, true, false, kFormTV),  // 12 TIMER FORMAT
    format(2, 0, 0, 2, false, false, kFormCV), // 13 COUNTER FORMAT
    format(0, 0, 0, 0, false, false),          // 14 SPC FORM 6
}};

// The S7-200's special formats are placeholders without a value.
constexpr std::array<FormatEntry, kFormatCount + 1> kS7200Formats = [] {
    auto formats = kS7Formats;
    for (const WORD f : {kSimaticTime, kCounterKZ, kTimerFormat, kCounterFormat})
        formats[f] = format(0, 0, 0, 2, false, false);
    formats[kSpecialForm6] = format(0, 0, 0, 0, false, false);
    return formats;
}();

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)>;

FormatAreas makeFormatAreas(const Member& member) {
    FormatAreas table{};
    const auto set = [&](WORD f, std::span<const WORD> areas, BYTE types) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= types;
    };
    const bool s7200 = member.s7200Formats;
    // The S7-200's analog areas hold words only.
    static constexpr WORD kByteAreas[] = {1, 2, 3, 4, 5, 6, 7};
    const std::span<const WORD> byteAreas(kByteAreas, s7200 ? 5 : 7);
    for (const WORD f : {kBit, kByte, kWord, kDword}) set(f, byteAreas, kOrdinary | kAttribute);
    set(kBit, std::array<WORD, 2>{kTimerBit, kCounterBit}, kOrdinary | kAttribute);
    set(kWord, std::array<WORD, 4>{6, 7, kTimerValue, kCounterValue}, kOrdinary | kAttribute);
    set(kDword, std::array<WORD, 1>{kHighSpeedCounter}, kOrdinary | kAttribute);
    set(kByteBcd, byteAreas, kNumeric);
    set(kWordBcd, byteAreas, kNumeric);
    set(kWordBcd, std::array<WORD, 4>{6, 7, kTimerValue, kCounterValue}, kNumeric);
    set(kDwordBcd, byteAreas, kNumeric);
    set(kDwordBcd, std::array<WORD, 1>{kHighSpeedCounter}, kNumeric);
    set(kAscii, byteAreas, kAsciiField);
    if (!s7200) set(kSimaticTime, std::array<WORD, 3>{kDataBlock, kMemory, kTimerValue}, kNumeric);
    if (s7200)
        set(kReal, std::array<WORD, 1>{kDataBlock}, kNumeric);
    else
        set(kReal, std::array<WORD, 2>{kDataBlock, kMemory}, kNumeric);
    if (member.realOnBargraphs) set(kReal, std::array<WORD, 2>{kDataBlock, kMemory}, kBargraphs);
    for (WORD f = 1; f <= kFormatCount; ++f) {
        const bool hex = f == kByte || f == kWord || f == kDword;
        for (WORD area = 1; area <= kAreaCount; ++area)
            table[f * (kAreaCount + 1) + area].numericBases = hex ? kDecimalHex : kDecimal;
    }
    return table;
}

struct AreaShape { BYTE elementSize; BYTE wordSize; WORD preferred; };
constexpr std::array<AreaShape, kAreaCount + 1> kShapes = {{
    {},
    {1, 1, kByte}, {1, 1, kBit}, {1, 1, kBit}, {1, 1, kByte}, {1, 1, kByte}, {1, 2, kBit}, {1, 2, kBit},
    {2, 2, kSimaticTime}, {0, 1, kBit}, {2, 2, kWordBcd}, {0, 1, kBit}, {4, 4, kDword},
}};

WORD highestOffset(const ModelRow& row, WORD area) {
    switch (area) {
    case kDataBlock: return row.dataOffset;
    case kInput:
    case kOutput: return row.inputOutput;
    case kMemory: return row.memory;
    case kSpecialMemory: return row.specialMemory;
    case kPeripheralInput: return row.peripheralInput;
    case kPeripheralOutput: return row.peripheralOutput;
    case kHighSpeedCounter: return row.highSpeedCounter;
    default: return row.timersCounters;
    }
}

AreaEntry areaEntry(const Member& member, const ModelRow& row, WORD area) {
    AreaShape shape = kShapes[area];
    if (member.s7200Formats && (area == kPeripheralInput || area == kPeripheralOutput || area == kTimerValue ||
                                area == kCounterValue))
        shape.preferred = kWord;
    AreaEntry a;
    // Every area exists in every model; those a model does not offer for new
    // addresses are kept from the page's list by OffersArea. The S7-200 has
    // no analog area where the model has none.
    a.available = member.s7200Formats ? (row.offered & areaBit(area)) != 0 : 1;
    const bool blockArea = area <= kMemory || (member.s7200Formats && area == kSpecialMemory);
    a.availableSpecial = blockArea ? 1 : 0;
    a.defaultFormat = shape.preferred;
    a.maxOffset = a.validMaxOffset = highestOffset(row, area);
    if (area == kSpecialMemory) a.validMinOffset = member.specialMemoryReadFrom;
    if (area == kDataBlock && row.maxDataBlock) {
        a.minBlock = 1;
        a.maxBlock = row.maxDataBlock;
    }
    a.elementSize = shape.elementSize;
    a.wordSize = shape.wordSize;
    a.projectCode = area - 1;
    // Bit areas are read two bytes at a time (four past the smallest CPU);
    // timer, counter and high speed counter values of the smallest CPU at
    // most 30 bytes.
    const bool bitArea = shape.elementSize == 0, firstModel = &row == member.models.data();
    const bool counting = area == kTimerValue || area == kCounterValue || area == kHighSpeedCounter;
    const BYTE span = counting && firstModel ? std::min<BYTE>(30, member.readSpan) : member.readSpan;
    a.readSpan = bitArea ? (firstModel ? 2 : 4) : span;
    a.maxReadSpan = bitArea || member.messageReadSpan == 0 ? a.readSpan : member.messageReadSpan;
    const bool writable = member.writeOptimisation && !bitArea && area != kPeripheralInput && area != kHighSpeedCounter;
    a.writeBlockSize = !writable ? 0 : counting && firstModel ? 30 : 58;
    a.byteSwapped = 1;  // the panel reads every area with its bytes mirrored within the word
    a.optimizableFormats = area == kHighSpeedCounter ? 0 : 0xFFFEu;
    return a;
}

ModelEntry modelEntry(const Member& member, const ModelRow& row) {
    ModelEntry m;
    m.plcString = row.plcString;
    m.baudRate = member.baudRate;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 0;
    m.maxNode = 126;
    m.defaultNode = 2;
    // The reserved data area lies in the internal memory (the variable
    // memory of the S7-200), where new fields start too.
    m.defaultArea = m.rdaArea = member.dataBlocks ? kMemory : kDataBlock;
    if (member.dataBlocks) {
        m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 0};
        m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    } else {
        m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
        m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    }
    m.bitSeparator = '.';
    return m;
}

constexpr std::array<BYTE, kAreaCount + 1> accessTable(bool panelType6) {
    std::array<BYTE, kAreaCount + 1> access{};
    for (const WORD area : {1, 2, 3, 4, 5, 7, 8, 10}) access[area] = panelType6 ? 0x47 : 0x07;
    return access;
}

// Per size: BIT, BYTE, WORD and DWORD mnemonics of the byte areas, then the
// plain one; the areas without sizes have their plain one only.
struct Mnemonics { WORD area; const char* bit; const char* byte; const char* word; const char* dword; const char* plain; };

constexpr Mnemonics kS7Mnemonics[] = {
    {kDataBlock, "DBX", "DBB", "DBW", "DBD", "DBB"},
    {kInput, nullptr, "IB", "IW", "ID", "I"},
    {kOutput, nullptr, "QB", "QW", "QD", "Q"},
    {kMemory, nullptr, "MB", "MW", "MD", "M"},
    {kSpecialMemory, nullptr, "SMB", "SMW", "SMD", "SM"},
    {kPeripheralInput, nullptr, "PIB", "PIW", "PID", "PI"},
    {kPeripheralOutput, nullptr, "PQB", "PQW", "PQD", "PQ"},
    {kTimerValue, nullptr, nullptr, nullptr, nullptr, "T"},
    {kTimerBit, nullptr, nullptr, nullptr, nullptr, "T."},
    {kCounterValue, nullptr, nullptr, nullptr, nullptr, "C"},
    {kCounterBit, nullptr, nullptr, nullptr, nullptr, "C."},
    {kHighSpeedCounter, nullptr, nullptr, nullptr, nullptr, "HC"},
};
constexpr Mnemonics kS7200Mnemonics[] = {
    {kDataBlock, nullptr, "VB", "VW", "VD", "V"},
    {kInput, nullptr, "IB", "IW", "ID", "I"},
    {kOutput, nullptr, "QB", "QW", "QD", "Q"},
    {kMemory, nullptr, "MB", "MW", "MD", "M"},
    {kSpecialMemory, nullptr, "SMB", "SMW", "SMD", "SM"},
    {kPeripheralInput, nullptr, "AIB", "AIW", "AID", "AI"},
    {kPeripheralOutput, nullptr, "AQB", "AQW", "AQD", "AQ"},
    {kTimerValue, nullptr, nullptr, nullptr, nullptr, "T"},
    {kTimerBit, nullptr, nullptr, nullptr, nullptr, "T."},
    {kCounterValue, nullptr, nullptr, nullptr, nullptr, "C"},
    {kCounterBit, nullptr, nullptr, nullptr, nullptr, "C."},
    {kHighSpeedCounter, nullptr, nullptr, nullptr, nullptr, "HC"},
};

// 34 entries (33 in the S7-200) in the order the address text tries them.
template <std::size_t N>
constexpr auto prefixTable(const Mnemonics (&rows)[N]) {
    std::array<AreaPrefix, 5 * N> table{};
    std::size_t at = 0;
    for (const Mnemonics& row : rows) {
        const std::pair<const char*, WORD> sized[] = {{row.bit, kBit}, {row.byte, kByte}, {row.word, kWord},
                                                      {row.dword, kDword}};
        for (const auto& [text, f] : sized)
            if (text) table[at++] = {text, row.area, 1, f};
        table[at++] = {row.plain, row.area, 0, 0};
    }
    return std::pair{table, at};
}
constexpr auto kS7Prefixes = prefixTable(kS7Mnemonics);
constexpr auto kS7200Prefixes = prefixTable(kS7200Mnemonics);
static_assert(kS7Prefixes.second == 34 && kS7200Prefixes.second == 33);

Member g_member{};

}  // namespace

// The member is known once the plug-in's description is built; an export
// may be the first to ask.
const Member& ThisMember() {
    driverDescription();
    return g_member;
}

bool OffersArea(WORD model, WORD area) {
    const Member& member = ThisMember();
    if (model < 1 || model > member.models.size() || area < 1 || area > kAreaCount) return false;
    return (member.models[model - 1].offered & areaBit(area)) != 0;
}

DriverDescription S7Description(const Member& member) {
    g_member = member;
    const auto count = static_cast<WORD>(std::min<std::size_t>(member.models.size(), kMaxModels));
    static std::array<ModelEntry, kMaxModels + 1> models{};
    static std::array<AreaEntry, (kMaxModels + 1) * (kAreaCount + 1)> areas{};
    static FormatAreas formatAreas{};
    static std::array<BYTE, kAreaCount + 1> access{};
    for (WORD model = 1; model <= count; ++model) {
        const ModelRow& row = member.models[model - 1];
        models[model] = modelEntry(member, row);
        for (WORD area = 1; area <= kAreaCount; ++area)
            areas[model * (kAreaCount + 1) + area] = areaEntry(member, row, area);
    }
    formatAreas = makeFormatAreas(member);
    access = accessTable(member.s7200Formats);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = count;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = member.seriesText;
    d.defaultPlcString = count ? member.models[0].plcString : "";
    d.models = std::span<const ModelEntry>(models.data(), count + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (count + 1u) * (kAreaCount + 1u));
    d.formats = member.s7200Formats ? kS7200Formats : kS7Formats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    if (member.s7200Formats)
        d.prefixes = std::span<const AreaPrefix>(kS7200Prefixes.first.data(), kS7200Prefixes.second);
    else
        d.prefixes = std::span<const AreaPrefix>(kS7Prefixes.first.data(), kS7Prefixes.second);
    d.addressLayout = TenByteMember();
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    if (member.dataBlocks) {
        d.hooks.parseAddress = ParseS7Address;
        d.hooks.formatAddress = FormatS7Address;
        d.pageHooks.offersArea = [](const _tagDEFIELD& context, WORD area) {
            return OffersArea(context.nodeSetup.common.model, area);
        };
    }
    // SIMATIC_TIME, COUNTER [KZ], TIMER FORMAT and COUNTER FORMAT are the S5
    // encodings KT, KZ, TIMER VALUE and COUNTER VALUE under the same display
    // codes; the S7-200's placeholders carry no value.
    if (!member.s7200Formats) {
        d.hooks.parseSpecialLimit = s5::ParseS5SpecialLimit;
        d.hooks.formatSpecialLimit = s5::FormatS5SpecialLimit;
        d.hooks.specialMaxMin = s5::ConvertSpecialMaxMin;
        d.hooks.specialRecipe = s5::ConvertSpecialRecipe;
    }
    SetS7Datagrams(d, member);
    SetS7Page(d, member);
    d.variants.setup.controllerStringLength = false;
    d.hooks.modelDefaults = member.modelDefaults;
    d.hooks.packProtocolParams = member.packProtocolParams;
    d.hooks.unpackProtocolParams = member.unpackProtocolParams;
    d.setupDialog = member.setupDialog;
    d.variants.setup.panelBytes = member.panelBytes;
    return d;
}

}  // namespace plc::s7
