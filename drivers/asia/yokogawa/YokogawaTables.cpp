// The framework description of the Yokogawa driver: two models, eleven
// areas of one-byte elements, word values, and the address member with a
// CPU id, a channel and a setpoint group behind the parameter number.
#include "Yokogawa.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/AddressLayout.h"
#include "tagFIELDREC.h"

namespace plc::yokogawa {
namespace {

// Describes the driver from one row per area, shared by both models, which differ in their name
// and CPU id range. YokogawaDescription expands the rows into static tables indexed by model and
// area, adds the format and field type tables and returns a description that points into them. It
// also installs the address text routines and the defaults for new setups and fields. The parser
// and the conversions later get their ranges, codes and prefixes from these tables.
struct AreaRow {
    WORD code;
    bool available;
    DWORD min, max;          // parameter numbers
    DWORD rwMin, rwMax;      // the writable ones; rwMin above rwMax: none
    WORD channelMin, channelMax;
    WORD groupMin, groupMax;
    BYTE wordSize;
};
// Rows stand in the order of the Area values, with a blank row 0, so an area indexes its row
// directly. The code in the first column is a separate number: area 5 has code 9 and area 7 has
// code 5. Moving a row would detach it from the prefixes and the type lists, which use the same
// area numbers.
constexpr AreaRow kAreas[kAreaCount + 1] = {
    {},
    {1, true, 1, 49, 1, 0, 0, 4, 0, 0, 2},       // Operation Data: read only
    {2, false, 0, 0, 0, 0, 1, 4, 0, 0, 2},       // System
    {3, true, 0, 9, 0, 9, 1, 4, 1, 8, 2},        // Setpoint Group
    {4, true, 0, 9, 0, 9, 5, 5, 1, 8, 2},        // Bundle Setpoint
    {9, true, 0, 13, 0, 13, 6, 9, 0, 0, 2},      // Operation Params.
    {10, true, 0, 13, 0, 13, 10, 10, 0, 0, 2},   // Bundle Op. Params.
    {5, true, 13, 25, 13, 25, 6, 9, 0, 0, 2},    // Setup Parameters
    {6, true, 13, 25, 13, 25, 10, 10, 0, 0, 2},  // Bundle Setup
    {11, true, 50, 59, 50, 59, 6, 9, 0, 0, 2},   // Setup Params. 2
    {7, false, 0, 100, 0, 100, 1, 4, 0, 0, 0},   // I  Alarms
    {8, false, 0, 100, 0, 100, 5, 8, 0, 0, 0},   // I  Mode
};

constexpr const char* kPlcStrings[kModelCount + 1] = {"", "2400.  ", "2800.  "};

// Nine areas share "D", so the prefix alone does not tell them apart; the order in which the
// parser tries areas decides.
constexpr AreaPrefix kPrefixes[] = {
    {"D", 1, 0, 0}, {"D", 2, 0, 0}, {"D", 3, 0, 0}, {"D", 4, 0, 0},  {"D", 5, 0, 0},  {"D", 6, 0, 0},
    {"D", 7, 0, 0}, {"D", 8, 0, 0}, {"D", 9, 0, 0}, {"I", 10, 0, 0}, {"I", 11, 0, 0},
};

ModelEntry modelEntry(WORD model) {
    ModelEntry m;
    m.plcString = kPlcStrings[model];
    m.baudRate = 6;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 255;
    m.defaultArea = kOperationData;
    m.rdaArea = kAlarms;
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = row.available;
    a.defaultFormat = kBit;
    a.minOffset = row.min;
    a.maxOffset = row.max;
    // Operation data has 1 here and 0 as its upper limit, an empty range that marks it as having
    // nothing writable.
    a.validMinOffset = row.rwMin;
    a.validMaxOffset = row.rwMax;
    a.minBlock = 1;  // the CPU id
    // Model 1 has only CPU id 1, so an uploaded CPU id of 2 becomes 1 there but stays 2 for model
    // 2.
    a.maxBlock = model == 2 ? 2 : 1;
    a.blockRadix = 10;
    a.minChannel = row.channelMin;
    a.maxChannel = row.channelMax;
    a.minSetpointGroup = row.groupMin;
    a.maxSetpointGroup = row.groupMax;
    a.elementSize = 1;
    a.wordSize = row.wordSize;
    a.projectCode = row.code;
    a.readSpan = a.maxReadSpan = 2;
    // One bit per format id: kWord is 4, so the mask is 16. The other areas have no optimizable
    // format.
    a.optimizableFormats = area == kOperationData ? 1u << kWord : 0;
    return a;
}

std::array<FormatEntry, kFormatCount + 1> formats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    // Formats 9 to 14 have no name and are never offered.
    for (WORD id = 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, 0x04, 0x19);
    f[kWordBcd] = FormatRow(2, 2, true, 0x04, 0x19);
    f[kDword] = FormatRow(4, 3, false, 0x04, 0x19);
    f[kDwordBcd] = FormatRow(4, 3, true, 0x04, 0x19);
    f[kAscii] = FormatRow(0, 4);
    return f;
}

using Table = FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)>;

void formatAreas(Table& t) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kHorz = 0x08, kVert = 0x10,
                   kGraphics = 0x60, kTag = 0x80;
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Leaves out areas 5 and 6, where a bit is therefore given the tag type alone.
    const std::initializer_list<WORD> bitAreas = {1, 2, 3, 4, 7, 8, 9, 10, 11};
    const std::initializer_list<WORD> toNine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    t.types({kBit}, {10, 11}, kNumeric);
    t.types({kBit}, bitAreas, kMessage | kAsciiField | kHorz | kVert | kGraphics);
    t.types({kBit}, all, kTag);
    t.types({kWord, kWordBcd}, all, kNumeric);
    t.types({kWord}, toNine, kMessage | kHorz | kGraphics);
    t.types({kWord}, all, kVert);
    // Areas 5 and 6 are the only ones where word formats get the ASCII field type.
    t.types({kWord, kWordBcd}, {5, 6}, kAsciiField);
    t.types({kWordBcd}, {5, 6}, kMessage | kHorz | kVert | kGraphics);
    // Stops at kAscii, so the unnamed formats get no number base.
    for (WORD f = 1; f <= kAscii; ++f) t.bases({f}, all, 0x0C);
}

}  // namespace

DriverDescription YokogawaDescription() {
    // The tables are static because the description refers to them after the function has
    // returned.
    static std::array<ModelEntry, kModelCount + 1> models{};
    static std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> areas{};
    static std::array<FormatEntry, kFormatCount + 1> formatTable{};
    static std::array<BYTE, kAreaCount + 1> access{};
    static Table formatAreaTable{{}, kAreaCount};
    for (WORD model = 1; model <= kModelCount; ++model) {
        models[model] = modelEntry(model);
        // Each model takes 12 entries, so model 1 area 1 is at 13. Index 0 of either kind stays
        // blank, letting callers use the 1-based numbers directly.
        for (WORD area = 1; area <= kAreaCount; ++area) areas[model * (kAreaCount + 1) + area] = areaEntry(model, area);
    }
    formatTable = formats();
    // Begins at kSystem, which leaves operation data with access 0, in line with its empty
    // writable range.
    for (WORD area = kSystem; area <= kAreaCount; ++area) access[area] = 0x1F;  // field types 0 to 4
    formatAreas(formatAreaTable);

    DriverDescription d;
    d.protocol = 84;
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = "YOKOGAWA";
    d.defaultPlcString = kPlcStrings[1];
    d.models = models;
    d.areas = areas;
    d.formats = formatTable;
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreaTable.table.data(),
                                                     (kFormatCount + 1u) * (kAreaCount + 1u));
    d.areaAccess = access;
    d.prefixes = kPrefixes;
    // This layout has places for channel and setpoint group. In the plain 10-byte member both have
    // width 0, so whatever the parser stores there would be lost.
    d.addressLayout = TenByteMemberWithChannel();
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = kSystem;
    d.variants.conversions.signedUnsigned = SignedUnsignedRule::Never;
    d.variants.setup.multipointWord = 3;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.secondNumber = true;
    d.variants.page.secondNumberKeptOnAreaChange = true;
    d.variants.page.secondNumberOnlyWithBlocks = true;
    d.variants.page.refreshesAtStart = true;
    d.hooks.parseAddress = ParseYokogawaAddress;
    d.hooks.formatAddress = FormatYokogawaAddress;
    d.hooks.modelDefaults = [](uPLCSETUP& setup) {
        setup.bytes[3] = 1;  // several controllers may share the line
        setup.bytes[4] = 0;
    };
    // Gives a field the lowest CPU id, channel and group of its area: in the setpoint group area
    // these are 1, 1 and 1. The field's area must be set beforehand, because the ranges are looked
    // up by it.
    d.hooks.fieldAddressDefaults = [](tagFIELDREC& field, const uPLCSETUP* setup) {
        const WORD model = ModelOf(setup), area = AddressArea(field.address);
        SetAddressBlock(field.address, GetAreaMinBlockNumber(model, area));
        SetAddressFieldValue(field.address, AddressField::Channel, GetAreaMinChannel(model, area));
        SetAddressFieldValue(field.address, AddressField::SetpointGroup, GetAreaMinSetpointGroup(model, area));
    };
    return d;
}

}  // namespace plc::yokogawa
