// The tables of the TSX plug-in: six models, eighteen areas and fourteen
// formats over the 10-byte address member with the station in byte 10 (the
// block) and the module in byte 11 (the channel).
#include <array>

#include "Tsx.h"
#include "plcframework/FixedTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/PrefixTable.h"

namespace plc::tsx {
namespace {

constexpr BYTE kNumeric = 0x01, kOtherTypes = 0x7A, kAsciiField = 0x04;  // message, bars, graphics
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;
constexpr BYTE kScalingTypes = 0x19;

struct AreaRow {
    BYTE size;
    WORD code;
    WORD highest[kModelCount + 1];
    WORD preferred;
    bool readWrite;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {0, 8, {0, 23, 23, 15, 13, 13, 13}, kBit, false},                // Input Bit
    {0, 9, {0, 15, 15, 15, 9, 9, 9}, kBit, true},                    // Output Bit
    {2, 10, {0, 7, 7, 7, 4, 4, 4}, kWord, false},                    // Input Word
    {2, 11, {0, 7, 7, 7, 4, 4, 4}, kWord, true},                     // Output Word
    {0, 2, {0, 255, 3999, 255, 127, 255, 3962}, kBit, true},         // Internal Bit
    {0, 12, {0, 23, 127, 23, 127, 127, 127}, kBit, true},            // System Bit
    {2, 1, {0, 1023, 31999, 127, 255, 32759, 32759}, kWord, true},   // Internal Word
    {2, 13, {0, 3, 3, 3, 3, 3, 3}, kWord, true},                     // Common Word
    {2, 3, {0, 127, 127, 127, 63, 32759, 32759}, kWord, false},      // Constant Word
    {2, 6, {0, 31, 127, 15, 31, 63, 63}, kWord, false},              // Timer Value
    {2, 7, {0, 31, 127, 15, 31, 63, 63}, kWord, true},               // Timer Preset
    {2, 5, {0, 31, 255, 15, 15, 31, 31}, kWord, false},              // Counter Value
    {2, 4, {0, 31, 255, 15, 15, 31, 31}, kWord, true},               // Counter Preset
    {2, 14, {0, 7, 7, 7, 7, 7, 7}, kWord, false},                    // Drum Value
    {2, 15, {0, 7, 7, 7, 7, 7, 7}, kWord, false},                    // Monostable value
    {2, 16, {0, 7, 7, 7, 7, 7, 7}, kWord, true},                     // Monostable preset
    {0, 17, {0, 95, 95, 95, 95, 95, 95}, kBit, false},               // Grafset Step Val.
    {2, 18, {0, 63, 63, 3, 127, 127, 127}, kWord, true},             // System Word
}};

struct ModelRow {
    const char* plcString;
    BYTE highestModule;
    bool newer;
};
constexpr std::array<ModelRow, kModelCount + 1> kModels = {{
    {},
    {"TSX17-20", 3, false},
    {"TSX47.", 7, false},
    {"TSX47-1.", 7, false},
    {"TSX07 Nano.", 1, true},
    {"TSX37 Micro.", 1, true},
    {"TSX57 Premium.", 1, true},
}};

constexpr Notation kOlder = {{nullptr, "I", "O", "IW", "OW", "B", "SY", "W", "COM", "CW", "TV", "TP", "CV", "CP", "DV",
                              "MV", "MP", "X", "SW"},
                             ',', ','};
constexpr Notation kNewer = {{nullptr, "%I", "%Q", "%IW", "%QW", "%M", "%S", "%MW", "%COM", "%KW", "%TV", "%TP", "%CV",
                              "%CP", "%DV", "%MV", "%MP", "%X", "%SW"},
                             '.', ':'};

bool offered(WORD model, WORD area) {
    switch (model) {
    case 1: case 2: return area != 14 && area != 17;
    case 3: return area != 3 && area != 4 && area != 14 && area != 17;
    case 4: return (area >= 1 && area <= 7) || (area >= 9 && area <= 13) || area == 18;
    default: return area == 5 || area == 6 || area == 7 || area == 9 || area == 18;
    }
}

constexpr bool valueAreas(WORD area) { return area == 3 || area == 4 || area == 7 || area == 8 || area == 9 || area == 18; }

auto makeFormatAreas() {
    FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> t{{}, kAreaCount};
    const BYTE others = kOtherTypes | kAttributeFieldBit;
    for (WORD area = 1; area <= kAreaCount; ++area) {
        if (area <= 8) t.types({kBit}, {area}, kNumeric | others);
        if (valueAreas(area)) {
            t.types({kByte, kDword}, {area}, kNumeric | others);
            t.types({kByteBcd, kWordBcd, kDwordBcd}, {area}, kNumeric);
            t.types({kAscii}, {area}, kAsciiField);
        }
        if (area == 3 || area == 4 || area >= 7) t.types({kWord}, {area}, kNumeric | others);
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kDecimal);
        t.bases({kByte, kWord, kDword}, {area}, kHexadecimal);
    }
    return t.table;
}

FormatEntry format(BYTE size, BYTE formClass, bool bcd, bool fixedPoint, bool isFloat = false) {
    FormatEntry f = FormatRow(size, formClass, bcd, fixedPoint ? kDecimal : 0, fixedPoint ? kScalingTypes : 0,
                              isFloat ? 4 : 0);
    f.isFloat = isFloat ? 1 : 0;
    return f;
}

std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = format(0, 0, false, false);
    f[kByte] = format(1, 1, false, true);
    f[kByteBcd] = format(1, 1, true, true);
    f[kWord] = format(2, 2, false, true);
    f[kWordBcd] = format(2, 2, true, true);
    f[kDword] = format(4, 3, false, true);
    f[kDwordBcd] = format(4, 3, true, true);
    f[kAscii] = format(0, 4, false, false);
    f[kFloat] = format(4, 3, false, true, true);
    for (WORD id = 10; id <= kFormatCount; ++id) f[id] = format(0, 0, false, false);
    return f;
}

// The internal words of every model but the TSX47-10 read 58 bytes at once.
BYTE blockLimit(WORD model, WORD area) { return area == kInternalWords && model != 3 ? 58 : 10; }

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = offered(model, area) ? 1 : 0;
    a.availableSpecial = area == kInternalWords && a.available;
    a.defaultFormat = row.preferred;
    a.maxOffset = a.validMaxOffset = row.highest[model];
    if (area == kCommonWords) a.maxBlock = 15;
    if (area <= 4) {
        a.maxChannel = kModels[model].highestModule;
        a.channelRadix = 10;
    }
    a.elementSize = row.size;
    a.wordSize = row.size ? 2 : 1;
    a.projectCode = row.code;
    a.readSpan = a.maxReadSpan = blockLimit(model, area);
    a.optimizableFormats = 0xFFFEu;
    return a;
}

ModelEntry modelEntry(WORD model) {
    ModelEntry m;
    m.plcString = kModels[model].plcString;
    m.baudRate = 6;
    m.parity = 1;
    m.dataBits = 1;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 31;
    m.defaultArea = m.rdaArea = kInternalWords;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, static_cast<BYTE>(model == 3 ? 0 : 32)};
    m.rdaParams = {0, 0, 0, static_cast<BYTE>(model <= 3 ? 50 : 100), 0, 100, 0, 0};
    m.bitSeparator = kModels[model].newer ? kNewer.suffixSeparator : kOlder.suffixSeparator;
    return m;
}

constexpr auto kPrefixes = GeneralPrefixes<kAreaCount>(kOlder.prefixes);

// The setup dialog offers the older models only.
constexpr DWORD kListedModels = 1u << 1 | 1u << 2 | 1u << 3;
constexpr WORD kDefaultModel = 4;

}  // namespace

const Notation& NotationOf(WORD model) {
    return model >= 1 && model <= kModelCount && kModels[model].newer ? kNewer : kOlder;
}

DriverDescription TsxDescription(WORD protocol) {
    static const auto formats = makeFormats();
    static const auto formatAreas = makeFormatAreas();
    static FixedTables<kModelCount, kAreaCount> tables;
    tables.fill(modelEntry, areaEntry, [](WORD area) { return kAreas[area].readWrite ? BYTE{0x07} : BYTE{0x00}; });

    DriverDescription d;
    d.protocol = protocol;
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = kDefaultModel;
    d.familyText = "Telem TSX";
    d.defaultPlcString = kModels[kDefaultModel].plcString;
    d.models = tables.models;
    d.areas = tables.areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = tables.access;
    d.prefixes = kPrefixes;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, kStationByte, 1);
    d.addressLayout.set(AddressField::Channel, kModuleByte, 1);
    d.addressLayout.size = 12;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.setup.listedModels = kListedModels;
    d.hooks.parseAddress = ParseTsxAddress;
    d.hooks.formatAddress = FormatTsxAddress;
    d.hooks.packProtocolParams = PackTsxParams;
    d.hooks.unpackProtocolParams = UnpackTsxParams;
    d.setupDialog.show = ShowTsxSetup;
    d.setupDialog.apply = ReadTsxSetup;
    d.setupDialog.command = TsxSetupCommand;
    auto& page = d.variants.page;
    page.form = PageForm::AddressOnly;
    page.refreshesAtStart = true;
    page.secondNumber = true;
    page.secondNumberOnlyWithBlocks = true;
    return d;
}

}  // namespace plc::tsx
