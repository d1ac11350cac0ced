// P32MPLC074 "Crouzet RPX": RPX and MICRO RPX controllers over a serial line.
// Eleven word areas lie one after another in one word space; an address names
// the data by a letter, preceded by B for a byte and W for a word.
#include "WordArea.h"

namespace plc {
namespace {

using namespace wordarea;

enum Area : WORD {
    kCounters = 1, kInputs, kOutputs, kInternalVariables, kAnalogs, kTransferRegisters, kTimers, kTmwTimers,
    kGrafcetRegisters, kParameters, kGeneralWords
};
constexpr WORD kAreaCount = 11;
constexpr WORD kModelCount = 2;

constexpr std::array<BYTE, kRdaElementCount> kRdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 32};
constexpr std::array<BYTE, kRdaParamCount> kRdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
constexpr ModelRow kModels[] = {
    {},
    {"RPX.", 0x57, 0, 0, 0, kGeneralWords, kRdaElements, kRdaParams},
    {"RPX MICRO.", 0x57, 0, 0, 0, kGeneralWords, kRdaElements, kRdaParams},
};

constexpr BYTE kWriters = kNumericType | kMessageType | kAsciiType;

constexpr AreaRow area(WORD format, WORD code, LONG bias, DWORD last) {
    AreaRow row;
    row.defaultFormat = format;
    row.projectCode = code;
    row.bias = bias;
    row.mirrored = true;
    row.special = true;
    row.access = kWriters;
    row.readSpan = 30;
    row.optimizable = 0x7FFE;  // every format
    row.ranges[1] = row.ranges[2] = R(0, last);
    return row;
}

// The biases lay the areas end to end: counters at words 0 to 31, inputs at
// 32 to 47 and so on up to the parameters at 208 to 239; the general words
// are numbered where they lie, from 240.
constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> a{};
    a[kCounters] = area(kWord, 0, 0, 31);
    a[kInputs] = area(kBit, 1, 32, 15);
    a[kOutputs] = area(kBit, 2, 48, 15);
    a[kInternalVariables] = area(kWord, 3, 64, 15);
    a[kAnalogs] = area(kWord, 4, 80, 15);
    a[kAnalogs].access = 0;
    a[kTransferRegisters] = area(kWord, 5, 96, 15);
    a[kTimers] = area(kWord, 6, 112, 31);
    a[kTmwTimers] = area(kWord, 7, 144, 31);
    a[kGrafcetRegisters] = area(kWord, 8, 176, 31);
    a[kParameters] = area(kWord, 9, 208, 31);
    a[kGeneralWords] = area(kWord, 10, 0, 511);
    a[kGeneralWords].ranges[1] = R(240, 511);
    a[kGeneralWords].ranges[2] = R(240, 255);
    return a;
}();

// Per area its BIT, byte and word prefixes; the word prefix is also the general one.
#define CROUZET_PREFIXES(area, bit, byte, word) \
    {bit, area, 1, kBit}, {byte, area, 1, kByte}, {word, area, 1, kWord}, {word, area, 0, 0}
constexpr AreaPrefix kPrefixes[] = {
    CROUZET_PREFIXES(kCounters, "C", "BC", "WC"),
    CROUZET_PREFIXES(kInputs, "I", "BI", "WI"),
    CROUZET_PREFIXES(kOutputs, "O", "BO", "WO"),
    CROUZET_PREFIXES(kInternalVariables, "U", "BU", "WU"),
    CROUZET_PREFIXES(kAnalogs, "H", "BH", "WH"),
    CROUZET_PREFIXES(kTransferRegisters, "R", "BR", "WR"),
    CROUZET_PREFIXES(kTimers, "T", "BT", "WT"),
    CROUZET_PREFIXES(kTmwTimers, "D", "BD", "WD"),
    CROUZET_PREFIXES(kGrafcetRegisters, "G", "BG", "WG"),
    CROUZET_PREFIXES(kParameters, "P", "BP", "WP"),
    CROUZET_PREFIXES(kGeneralWords, "X", "B", "W"),
};
#undef CROUZET_PREFIXES

Formats formats() {
    Formats f = CommonFormats();
    for (const WORD id : {kWord, kWordBcd, kDword, kDwordBcd}) f[id].swapped = 1;
    return f;
}

void formatAreas(FormatAreas& t) {
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    constexpr BYTE kOthers = kMessageType | kBargraphTypes | kGraphicsType | kTouchType;
    t.types({kBit, kByte, kByteBcd, kWord, kWordBcd}, all, kNumericType);
    t.types({kBit, kByte, kWord}, all, kOthers | kTagImport);
    t.types({kAscii}, {kInputs, kOutputs, kGeneralWords}, kAsciiType);
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, all, kDecimalBase);
    t.bases({kByte, kWord, kDword}, all, kHexBase);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 92;
        m.familyText = "Crouzet RPX";
        m.modelCount = kModelCount;
        m.areaCount = kAreaCount;
        m.models = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.subAddress = SubAddress::ByPrefix;
        return WordAreaDescription(m);
    }();
    return description;
}

}  // namespace plc
