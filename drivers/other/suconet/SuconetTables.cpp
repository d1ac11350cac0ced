// The tables of the family: nine models of the PS 3, PS 306, PS 316, PS 4
// and PS 416 series, six memory areas (only the marker areas offered) and
// fourteen data formats, over the 10-byte address member without a block
// word and with three extra element bytes behind it.
#include <array>

#include "SuconetFamily.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::suconet {
namespace {

constexpr BYTE kScalingTypes = 0x19;  // NUMERIC, HORZ.BARGRAPH, VERT.BARGRAPH

std::array<FormatEntry, kFormatCount + 1> makeFormats() { return SuconetFormats(kScalingTypes); }

auto makeFormatAreas() { return SuconetFormatAreas(true); }

struct ModelRow {
    const char* plcString;
    BYTE stopBits;
    ModelValues values;
    DWORD markerHighest;  // area 4 from 0 (models with word elements: from 125)
};

// Models 1, 3, 7 and 8 count their memory in words, the others in bytes.
constexpr bool wordElements(WORD model) { return model == 1 || model == 3 || model == 7 || model == 8; }
constexpr bool lowMarkers(WORD model) { return model == 1 || model == 7; }

constexpr Range kSmallBuffer{6, 6}, kSmallOutput{7, 7}, kLargeBuffer{6, 78}, kLargeOutput{7, 78};
constexpr std::array<ModelRow, kModelCount + 1> kModels = {{
    {},
    {"PS 306.", 1, {5, {1, 8}, kSmallBuffer, kSmallOutput}, 2172},
    {"PS 4.", 0, {3, {1, 8}, kLargeBuffer, kLargeOutput}, 16383},
    {"PS 4-100.", 1, {0, {1, 3}, kSmallBuffer, kSmallOutput}, 35},
    {"PS 4-141.", 0, {3, {1, 8}, kLargeBuffer, kLargeOutput}, 16383},
    {"PS 4-151.", 0, {3, {1, 8}, kLargeBuffer, kLargeOutput}, 16383},
    {"PS 416...", 1, {1, {1, 30}, kLargeBuffer, kLargeOutput}, 4345},
    {"PS 316...", 1, {5, {1, 8}, kSmallBuffer, kSmallOutput}, 2172},
    {"PS 3.....", 1, {0, {1, 3}, kSmallBuffer, kSmallOutput}, 35},
    {"PS 4-341.", 0, {1, {1, 30}, kLargeBuffer, kLargeOutput}, 14999},
}};

// The order of the names in the sorted model list ("1) PS3" first).
constexpr std::array<WORD, kModelCount> kListOrder = {2, 4, 5, 6, 7, 1, 8, 3, 9};

ModelEntry modelEntry(const ModelRow& row) { return SuconetModel(row.plcString, row.stopBits, 5); }

struct AreaRow {
    WORD projectCode;
    BYTE radix;
    WORD preferredWordModels;  // the preferred format where the models count words
    WORD preferredByteModels;
    DWORD tableLowest, tableHighest;  // the ranges of the areas never offered
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreaRows = {{
    {},
    {10, 10, kBit, kBit, 0, 0},           // Digital Input
    {11, 10, kBit, kBit, 0, 0},           // Digital Output
    {12, 10, kWord, kByte, 0, 124},       // Intern. Relay (Low)
    {12, 10, kWord, kByte, 0, 0},         // Internal Relay
    {0, 16, kByte, kByte, 0x6000, 0x7FFF},  // Memory Page 0
    {1, 16, kByte, kByte, 0x5000, 0x7FFF},  // Memory Page 1
}};

constexpr BYTE kBlockLimit = 58;
constexpr DWORD kOptimisedFormats = 0x1FE;  // formats 1 to 8

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreaRows[area];
    const bool words = wordElements(model);
    AreaEntry a;
    a.projectCode = row.projectCode;
    a.offsetRadix = row.radix;
    a.elementSize = area >= kPage0 ? 1 : words ? 2 : 1;
    a.wordSize = a.elementSize;
    a.defaultFormat = words ? row.preferredWordModels : row.preferredByteModels;
    a.minOffset = row.tableLowest;
    a.maxOffset = row.tableHighest;
    if (area == kMarkerLow) {
        a.available = lowMarkers(model);
        if (!a.available) a.maxOffset = 0;
    }
    if (area == kMarker) {
        a.available = a.availableSpecial = 1;
        a.minOffset = lowMarkers(model) ? 125 : 0;
        a.maxOffset = kModels[model].markerHighest;
    }
    a.validMinOffset = a.minOffset;
    a.validMaxOffset = a.maxOffset;
    a.readSpan = a.maxReadSpan = kBlockLimit;
    a.writeBlockSize = kBlockLimit;
    a.optimizableFormats = area == kMarkerLow && lowMarkers(model) ? 0 : kOptimisedFormats;
    return a;
}

// No offered area of the fieldbus plug-in carries extra elements; the
// PS4-201, PS416 and PS4-341 align their words and double words on the bus.
bool alignsWideValues(WORD model) { return model == 2 || model == 6 || model == 9; }

}  // namespace

const SyntaxRules& MemberSyntax() {
    static const SyntaxRules rules{.alignsWideValues = alignsWideValues};
    return rules;
}

const ModelValues& ModelValuesOf(WORD model) {
    static constexpr ModelValues kNone{};
    return model >= 1 && model <= kModelCount ? kModels[model].values : kNone;
}

DriverDescription SuconetDescription(const Member& member) {
    static const auto formats = makeFormats();
    static const auto formatAreas = makeFormatAreas();
    static std::array<ModelEntry, kModelCount + 1> models{};
    static std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> areas{};
    // Numeric, message and ASCII fields may write everywhere but in the inputs.
    static constexpr std::array<BYTE, kAreaCount + 1> access = {0, 0, 0x07, 0x07, 0x07, 0x07, 0x07};
    for (WORD model = 1; model <= kModelCount; ++model) {
        models[model] = modelEntry(kModels[model]);
        for (WORD area = 1; area <= kAreaCount; ++area) areas[model * (kAreaCount + 1) + area] = areaEntry(model, area);
    }

    DriverDescription d;
    DescribeSuconetSyntax(d);
    d.protocol = member.protocol;
    d.capability = {member.capability, 0, 0, 0, 0};
    d.familyText = member.familyText;
    d.defaultPlcString = kModels[kDefaultModel].plcString;
    d.models = models;
    d.areas = areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.variants.setup.modelOrder = kListOrder;
    d.hooks.modelDefaults = ApplyModelDefaults;
    d.hooks.modelChosen = PullIntoModelRanges;
    d.hooks.packProtocolParams = PackProtocolParams;
    d.hooks.unpackProtocolParams = UnpackProtocolParams;
    d.hooks.rdaStart = RdaStart;
    d.setupDialog.show = ShowSetupValues;
    d.setupDialog.apply = ReadSetupValues;
    SetSuconetPage(d);
    return d;
}

}  // namespace plc::suconet
