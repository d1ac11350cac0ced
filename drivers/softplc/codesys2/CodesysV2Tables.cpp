// The tables of the CoDeSys v2 family: one model, fourteen memory areas
// (panel memory, the PLC's segments and its typed inputs and outputs),
// fourteen data formats and where each may stand.
#include <array>
#include <initializer_list>

#include "CodesysV2Family.h"
#include "CodesysV2Formats.h"
#include "plcframework/DriverTables.h"

namespace plc::codesys2 {
namespace {

// Display types as bits of the format/area table.
constexpr BYTE kNumeric = 0x01, kAsciiField = 0x04, kOthers = 0x7A;  // MESSAGE, bar graphs, graphics
constexpr BYTE kDecimal = 0x04, kHex = 0x08;
constexpr BYTE kReadBlock = 60;

constexpr V2Formats kFormats = CodesysV2Formats();

struct AreaShape {
    const char* prefix;
    BYTE code;
    BYTE elementSize;
    BYTE wordSize;
    DWORD maxOffset;      // 16-bit offsets
    DWORD maxWideOffset;  // 32-bit offsets
    BYTE segmentMin, segmentMax;
};
constexpr std::array<AreaShape, kAreaCount + 1> kShapes = {{
    {},
    {"IB", 255, 1, 1, 511, 511, 0, 0},                       // 1 Internal Panel Memory
    {"M", 0, 1, 1, 65535, 4294967295u, 0, 0},                // 2 PLC Memory
    {"I", 1, 1, 1, 65535, 4294967295u, 1, 1},                // 3 PLC Input(Tag)
    {"O", 2, 1, 1, 65535, 4294967295u, 2, 2},                // 4 PLC Output(Tag)
    {"R", 3, 1, 0, 65535, 4294967295u, 3, 4},                // 5 PLC Retain: never mirrored
    {"PAR", 4, 1, 1, 65535, 4294967295u, 4, 10},             // 6 PLC Parameters
    {"IX", 5, 2, 2, 32767, 2147483648u, 1, 1},               // 7 PLC Input(X)
    {"IB", 6, 1, 1, 65535, 4294967295u, 1, 1},               // 8 PLC Input(B)
    {"IW", 7, 2, 2, 32767, 2147483648u, 1, 1},               // 9 PLC Input(W)
    {"ID", 8, 4, 4, 16383, 1073741824u, 1, 1},               // 10 PLC Input(D)
    {"QX", 9, 2, 2, 32767, 2147483648u, 2, 2},               // 11 PLC Output(X)
    {"QB", 10, 1, 1, 65535, 4294967295u, 2, 2},              // 12 PLC Output(B)
    {"QW", 11, 2, 2, 32767, 2147483648u, 2, 2},              // 13 PLC Output(W)
    {"QD", 12, 4, 4, 16383, 1073741824u, 2, 2},              // 14 PLC Output(D)
}};

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)>;

constexpr FormatAreas makeFormatAreas() {
    FormatAreas table{};
    const auto add = [&](WORD f, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= bits;
    };
    const std::initializer_list<WORD> segments = {1, 2, 3, 4, 5, 6};
    add(kBit, {1, 2, 3, 4, 5, 6, 7, 11}, kNumeric);
    add(kBit, {7, 11}, kOthers);
    add(kByte, {1, 2, 3, 4, 5, 6, 8, 12}, kNumeric | kOthers);
    add(kWord, {1, 2, 3, 4, 5, 6, 9, 13}, kNumeric | kOthers);
    add(kDword, {1, 2, 3, 4, 5, 6, 10, 14}, kNumeric | kOthers);
    for (const WORD f : {kWordInv, kDwordInv, kFloat, kFloatInv}) add(f, segments, kNumeric | kOthers);
    add(kTime, {6}, kNumeric | kOthers);
    add(kTimeInv, {6}, kNumeric | kOthers);
    add(kAscii, segments, kAsciiField);
    // Tags: every area takes BIT, so every area may hold one.
    for (WORD area = 1; area <= kAreaCount; ++area) add(kBit, {area}, kAttributeFieldBit);
    // Numeric bases, the same in every area: decimal for 1-8, hexadecimal for
    // the binary integers, none for the swapped, time and float formats.
    for (WORD f = 1; f <= kAscii; ++f) {
        const BYTE bases = f == kByte || f == kWord || f == kDword ? kDecimal | kHex : kDecimal;
        for (WORD area = 1; area <= kAreaCount; ++area) table[f * (kAreaCount + 1) + area].numericBases = bases;
    }
    return table;
}
constexpr FormatAreas kFormatAreas = makeFormatAreas();

template <bool Wide>
constexpr std::array<AreaEntry, 2 * (kAreaCount + 1)> makeAreas() {
    std::array<AreaEntry, 2 * (kAreaCount + 1)> areas{};
    for (WORD id = 1; id <= kAreaCount; ++id) {
        const AreaShape& shape = kShapes[id];
        AreaEntry& a = areas[kAreaCount + 1 + id];
        a.available = a.availableSpecial = 1;
        a.defaultFormat = kByte;
        a.maxOffset = a.validMaxOffset = Wide ? shape.maxWideOffset : shape.maxOffset;
        a.elementSize = shape.elementSize;
        a.wordSize = shape.wordSize;
        a.offsetRadix = 10;
        a.projectCode = shape.code;
        a.readSpan = a.maxReadSpan = kReadBlock;
        a.writeBlockSize = kReadBlock;
        a.optimizableFormats = 0xFFFEu;
        a.minSegment = shape.segmentMin;
        a.maxSegment = shape.segmentMax;
        a.maxByteBoolean = 1;
    }
    return areas;
}
constexpr auto kNarrowAreas = makeAreas<false>();
constexpr auto kWideAreas = makeAreas<true>();

// Numeric, message and ASCII fields read and write everywhere.
constexpr std::array<BYTE, kAreaCount + 1> kAccess = [] {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area = 1; area <= kAreaCount; ++area) access[area] = 0x07;
    return access;
}();

constexpr std::array<AreaPrefix, kAreaCount> kPrefixes = [] {
    std::array<AreaPrefix, kAreaCount> prefixes{};
    for (WORD id = 1; id <= kAreaCount; ++id) prefixes[id - 1] = {kShapes[id].prefix, id, 0, 0};
    return prefixes;
}();

ModelEntry model() {
    ModelEntry m;
    m.plcString = "ICDS CoDeSys";
    m.baudRate = 7;
    m.dataBits = 1;
    m.defaultArea = m.rdaArea = 1;
    m.rdaElements = {32, 8, 8, 2, 10, 2, 4, 2, 6};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

Member g_member{.protocol = 0};

bool validCell(WORD model, WORD area) { return model == 1 && area >= 1 && area <= kAreaCount; }

}  // namespace

BYTE GetAreaPouRefMin(WORD model, WORD area) { return validCell(model, area) ? kShapes[area].segmentMin : 0; }
BYTE GetAreaPouRefMax(WORD model, WORD area) { return validCell(model, area) ? kShapes[area].segmentMax : 0; }
BYTE GetAreaPouRefRadix(WORD model, WORD area) { return validCell(model, area) ? 10 : 0; }
BYTE GetAreaByteBoolMin(WORD, WORD) { return 0; }
BYTE GetAreaByteBoolMax(WORD model, WORD area) { return validCell(model, area) ? 1 : 0; }
BYTE GetAreaByteBoolRadix(WORD model, WORD area) { return validCell(model, area) ? 10 : 0; }
BYTE GetMaxRetainSegment(WORD model) { return model == 1 ? kMaxRetainSegment : 0; }

const Member& ThisMember() {
    driverDescription();
    return g_member;
}

DriverDescription CodesysV2Description(const Member& member) {
    g_member = member;
    static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = 1;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.capability = {member.capability, 0, 0, 0, 0};
    d.models = models;
    d.areas = member.wideOffsets ? std::span<const AreaEntry>(kWideAreas) : std::span<const AreaEntry>(kNarrowAreas);
    d.formats = kFormats;
    d.formatAreas = kFormatAreas;
    d.areaAccess = kAccess;
    d.prefixes = kPrefixes;
    d.addressLayout = SegmentedMember();
    // The panel reads a 32-bit byte offset.
    d.addressLayout.widePanelAddress = true;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.hooks.parseAddress = ParseCodesysV2Address;
    d.hooks.formatAddress = FormatCodesysV2Address;
    d.hooks.packProtocolParams = PackProtocolParams;
    d.hooks.unpackProtocolParams = UnpackProtocolParams;
    d.hooks.modelDefaults = ModelDefaults;
    d.variants.conversions.floatPairSettled = member.floatLimitsSettled;
    // Reserved blocks laid out in a field's area start below 0x7FFFFFFF, so
    // the start stays a positive 32-bit number in the 32-bit offset areas
    // (the 16-bit areas never reach it).
    d.hooks.rdaStart = [](WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD) {
        const std::int64_t lowest = GetAreaMinOffset(model, area);
        const std::int64_t highest = std::min<std::int64_t>(GetAreaValidMaxOffset(model, area), 0x7FFFFFFE);
        const std::int64_t last = highest - total - 1;
        if (requested < lowest) return last;
        return requested > last ? lowest : requested;
    };
    SetCodesysV2Setup(d);
    SetCodesysV2Page(d, member);
    d.hooks.parseSpecialLimit = [](const sDISPFORMAT&, WORD, const char* text, int action) {
        return ParseTimeLimit(text, action);
    };
    d.hooks.formatSpecialLimit = [](const sDISPFORMAT&, WORD, DWORD value, char* text, std::size_t size) {
        FormatTimeLimit(value, text, size);
    };
    return d;
}

}  // namespace plc::codesys2
