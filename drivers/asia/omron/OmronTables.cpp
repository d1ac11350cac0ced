// The framework description of an Omron member, built from the family's
// tables and the member's differences.
#include <cstdlib>

#include "Omron.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReservedDataArea.h"

namespace plc::omron {
namespace {

// The member being described; OmronDescription copies it here so that the family's other code can
// ask ThisMember.
Member g_member{};

// Indexed by model number, which starts at 1, so slot 0 stays empty.
constexpr const char* kPlcStrings[kModelCount + 1] = {
    "", "C200H.", "C500.", "C1000H.", "C2000H.", "C2000.", "C20.", "C20K/28K/40K.", "C20H/28H/40H.", "CV500.",
    "CV1000.", "CQM1.", "C200HS.", "CPM1", "C200HX/HG/HE.", "CS1.", "CPM2A/CPM2C.",
};

// Highest offset by model and area (CIO, A, H, LR, T, TPV, D, C, CVS, E, W, IR, DR).
constexpr DWORD kMaxOffset[kModelCount + 1][kMaxAreas + 1] = {
    {},
    {0, 250, 27, 99, 63, 511, 511, 1999, 0, 0, 0, 511, 15, 15},
    {0, 60, 0, 31, 31, 127, 127, 511, 0, 0, 0, 511, 15, 15},
    {0, 246, 27, 99, 63, 511, 511, 4095, 0, 0, 0, 511, 15, 15},
    {0, 246, 27, 99, 63, 511, 511, 6655, 0, 0, 0, 511, 15, 15},
    {0, 246, 0, 99, 63, 511, 511, 3071, 0, 0, 0, 511, 15, 15},
    {0, 18, 0, 9, 0, 47, 47, 0, 0, 0, 0, 511, 15, 15},
    {0, 18, 0, 9, 0, 47, 47, 63, 0, 0, 0, 511, 15, 15},
    {0, 246, 27, 99, 63, 511, 511, 1999, 0, 0, 0, 511, 15, 15},
    {0, 2427, 511, 0, 0, 511, 511, 8191, 511, 511, 0, 511, 15, 15},
    {0, 2555, 511, 0, 0, 1023, 1023, 9999, 1023, 1023, 0, 511, 15, 15},
    {0, 243, 27, 99, 63, 511, 511, 6655, 0, 0, 0, 511, 15, 15},
    {0, 511, 27, 99, 63, 511, 511, 6655, 0, 0, 0, 511, 15, 15},
    {0, 255, 15, 19, 15, 127, 127, 6655, 0, 0, 0, 511, 15, 15},
    {0, 511, 27, 99, 63, 511, 511, 9999, 0, 0, 6143, 511, 15, 15},
    {0, 6143, 959, 511, 63, 4095, 4095, 32767, 4095, 4095, 32767, 511, 15, 15},
    {0, 227, 23, 19, 15, 255, 255, 6655, 0, 0, 6655, 511, 15, 15},
};

struct AreaRow {
    BYTE elementSize;
    WORD defaultFormat;
    // Has to differ from area to area, because the way back from the panel finds an area's word
    // size by this code.
    WORD projectCode;
    BYTE wordSize;
};
// One row per area number, in the column order of kMaxOffset; these values do not depend on the
// model.
constexpr AreaRow kAreas[kMaxAreas + 1] = {
    {},
    {2, kBit, 82, 2}, {2, kBit, 74, 2}, {2, kBit, 72, 2}, {2, kBit, 76, 2}, {0, kBit, 71, 2}, {2, kWord, 67, 2},
    {2, kWord, 68, 2}, {0, kBit, 4, 2}, {2, kWord, 5, 2}, {2, kWord, 69, 2}, {2, kBit, 1, 2}, {4, kDword, 2, 4},
    {2, kWord, 3, 2},
};

// Decides which areas a model has; the offset table does not. Model 15, for instance, has 63 in
// the LR column and is still refused kLink here.
bool available(WORD model, WORD area) {
    switch (area) {
    case kAux: return model != 2 && model != 5 && model != 6 && model != 7;
    case kHolding: return !IsCvSeries(model);
    case kLink: return model != 6 && model != 7 && !IsCvSeries(model) && model != 15;
    case kDm: return model != 6;
    case kCounter:
    case kCounterValue: return IsCvSeries(model) || model == 15;
    case kEm: return model == 14 || model == 15;
    default: return true;
    }
}

// Areas open to block addresses, which the parser checks in its block form. Model 6 has no DM, so
// its holding area takes that place.
bool availableForBlocks(WORD model, WORD area) {
    if (area == kDm) return model != 6;
    if (area == kHolding) return model == 6;
    return model == 15 && (area == kCio || area == kEm || area == kIndex || area == kDataRegister);
}

ModelEntry modelEntry(WORD model) {
    ModelEntry m;
    m.plcString = kPlcStrings[model];
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 0;
    m.stopBits = 1;
    m.minNode = 0;
    m.maxNode = 31;
    // Must agree with availableForBlocks: model 6 has no DM to put the reserved data area in.
    m.defaultArea = m.rdaArea = model == 6 ? kHolding : kDm;
    if (model == 6) m.rdaElements = {};
    else if (model == 7) m.rdaElements = {4, 8, 2, 2, 2, 4, 2, 0, 16};
    else m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    // FormatOmronAddress writes a blank before the bit digits whatever stands here, so the parser
    // needs this same character to read them back.
    m.bitSeparator = ' ';
    return m;
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = available(model, area);
    a.availableSpecial = availableForBlocks(model, area);
    a.defaultFormat = row.defaultFormat;
    a.maxOffset = a.validMaxOffset = kMaxOffset[model][area];
    // The valid range may be narrower than the area: on model 15 the A area runs to 959 but is
    // valid from 450, and on the CV series it runs to 511 but is valid to 255.
    if (area == kAux && model == 15) a.validMinOffset = 450;
    if (area == kAux && IsCvSeries(model)) a.validMaxOffset = 255;
    if (area == kDm && (model == 11 || model == 12)) a.validMaxOffset = 6143;
    // Highest EM bank; the parser refuses a number above it, so bank 13 passes on model 14 and
    // fails on model 15.
    if (area == kEm) a.maxBlock = model == 14 ? 15 : model == 15 ? 12 : 0;
    a.blockRadix = 10;
    a.elementSize = row.elementSize;
    a.wordSize = row.wordSize;
    a.offsetRadix = 10;
    a.projectCode = row.projectCode;
    // Counters are shifted by 2048 on the CV series alone; model 15 has the same areas with no
    // shift.
    a.offsetBias = area == kIndex ? 256 : area == kDataRegister ? 512
                   : (area == kCounter || area == kCounterValue) && IsCvSeries(model) ? 2048 : 0;
    a.readSpan = a.maxReadSpan = 30;
    a.writeBlockSize = area == kDataRegister ? 0 : 30;
    a.optimizableFormats = 0x7FE;  // formats 1 to 10
    return a;
}

// The reserved data area may not use the whole DM (and EM) of some models:
// its blocks end below this offset's successor.
std::int64_t rdaTop(WORD model, WORD area) {
    // Ordinary addresses reach further on these models, for example to 1999 on model 1, while the
    // blocks stop at 999.
    if (area == kDm && (model == 1 || model == 8 || model == 12)) return 999;
    if (area == kDm && model == 11) return 1023;
    if ((area == kDm || area == kEm) && model == 15) return 9999;
    return GetAreaValidMaxOffset(model, area);
}

std::int64_t rdaStart(WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD) {
    // Takes the same top as the preset, so a requested start and a new project's start agree on
    // where blocks may end.
    return RdaStartWithin(GetAreaValidMinOffset(model, area), rdaTop(model, area), total, requested);
}

// A new project's blocks end at that same top.
std::int64_t rdaPreset(WORD model, WORD area, std::int64_t total) { return rdaTop(model, area) - total; }

constexpr BYTE kNumericFixed = 0x04, kEveryBase = 0x0F, kScaledTypes = 0x19;

std::array<FormatEntry, kFormatCount + 1> familyFormats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0, false, 0, 0);
    f[kByte] = FormatRow(1, 1, false, kNumericFixed, kScaledTypes);
    f[kByteBcd] = FormatRow(1, 1, true, kNumericFixed, kScaledTypes);
    f[kWord] = FormatRow(2, 2, false, kNumericFixed, kScaledTypes);
    f[kWordBcd] = FormatRow(2, 2, true, kNumericFixed, kScaledTypes);
    f[kDword] = FormatRow(4, 3, false, kNumericFixed, kScaledTypes);
    f[kDwordBcd] = FormatRow(4, 3, true, kNumericFixed, kScaledTypes);
    f[kAscii] = FormatRow(0, 4, false, 0, 0);
    // The form code kFloatBcdForm is what the FLOAT BCD hooks test for; with another code they
    // leave the format alone.
    f[kFloatBcd] = FormatRow(4, 3, false, kEveryBase, 0, kFloatBcdForm);
    f[kFloatPoint] = FormatRow(4, 3, false, kEveryBase, kScaledTypes, 4);
    f[kFloatPoint].isFloat = 1;
    // Ids above 10 keep an empty row unless a member's formatValues fills them.
    for (WORD id = 11; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0, false, 0, 0);
    return f;
}

}  // namespace

// CV500 and CV1000 in kPlcStrings. Area names, available areas, the valid A range and the counter
// shift all hang on this test.
bool IsCvSeries(WORD model) { return model == 9 || model == 10; }

// Says which displays may show which format in which area. Areas that a model lacks are listed all
// the same, since available settles that.
void FamilyFormatAreas(FormatAreas& t) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x20,
                   kTouch = 0x40, kTag = 0x80;
    const std::initializer_list<WORD> all = {kCio, kAux, kHolding, kLink, kDm, kEm, kWork};  // the plain word areas
    // BIT
    t.types({kBit}, {kCio, kAux, kHolding, kLink, kTimer, kDm, kCounter, kEm, kWork, kIndex, kDataRegister},
            kNumeric | kMessage | kGraphics | kTouch);
    t.types({kBit}, {kCio, kAux, kHolding, kLink, kTimer, kDm, kCounter, kEm}, kBars);
    // BYTE, BYTE(BCD), WORD(Bin); WORD(BCD) also in the timer and counter values
    const std::initializer_list<WORD> words = {kCio, kAux, kHolding, kLink, kDm, kEm, kWork, kDataRegister};
    const BYTE everyType = kNumeric | kMessage | kBars | kGraphics | kTouch;
    t.types({kByte, kByteBcd, kWord, kWordBcd}, words, everyType);
    // Apart from the bit tag below, timer and counter values appear in WORD(BCD) only.
    t.types({kWordBcd}, {kTimerValue, kCounterValue}, everyType);
    // DBLE WORD
    t.types({kDword, kDwordBcd}, {kCio, kAux, kHolding, kLink, kDm, kEm, kWork, kIndex, kDataRegister},
            kNumeric | kBars | kGraphics);
    t.types({kDword, kDwordBcd}, {kWork, kIndex, kDataRegister}, kTouch);
    // the float formats: numeric, FLOAT POINT also on bar graphs
    t.types({kFloatBcd, kFloatPoint}, all, kNumeric);
    t.types({kFloatPoint}, all, kBars);
    // Outside these areas the parser replaces an ASCII format with the area's default.
    t.types({kAscii}, {kCio, kAux, kHolding, kLink, kDm, kEm}, kAsciiField);
    // tags
    for (WORD area = 1; area <= kMaxAreas; ++area) t.at(kBit, area).displayTypes |= kTag;
    t.types({kByte}, {kCio, kAux, kHolding, kLink, kDm, kWork, kDataRegister}, kTag);
    t.types({kWord}, {kDm, kEm, kWork, kDataRegister}, kTag);
    t.types({kWordBcd}, {kCio, kAux, kHolding, kLink}, kTag);
    t.types({kDword}, {kDm, kEm}, kTag);
    // numeric bases: decimal everywhere, hexadecimal for the binary formats
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD area = 1; area <= kMaxAreas; ++area) t.at(f, area).numericBases |= 0x04;
    // Formats not named here, the BCD ones among them, keep decimal alone.
    for (const WORD f : {kByte, kWord, kDword, kFloatPoint})
        for (WORD area = 1; area <= kMaxAreas; ++area) t.at(f, area).numericBases |= 0x08;
}

namespace {

// Timer and counter flags give 0, DM and EM 0x07, the rest 0x03. A member's areaAccess replaces
// this result, it does not add to it.
BYTE familyAccess(WORD area) {
    BYTE bits = area == kTimer || area == kCounter ? 0 : 0x03;
    if (area == kDm || area == kEm) bits |= 0x04;
    return bits;
}

}  // namespace

const Member& ThisMember() {
    // Called for its effect: building the description is what fills g_member, so reading it first
    // could return an empty member.
    driverDescription();
    return g_member;
}

// Fills the tables with family values and then lets the member's callbacks change them, so
// modelValues and areaValues see a finished family entry. A null callback leaves the family's
// values. A further call would overwrite the tables that an earlier description points to.
DriverDescription OmronDescription(const Member& member) {
    g_member = member;
    const WORD areaCount = member.areaCount;
    if (areaCount > kMaxAreas) std::abort();  // a member's tables larger than the family's room: a build fault
    // Static because the description holds only spans into these arrays and outlives this call.
    static std::array<ModelEntry, kModelCount + 1> models{};
    static std::array<AreaEntry, (kModelCount + 1) * (kMaxAreas + 1)> areas{};
    static std::array<FormatEntry, kFormatCount + 1> formats{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static FormatAreas formatAreas{{}, kMaxAreas};
    // Set before the table is filled, as its row width depends on it; the span below counts
    // areaCount + 1 entries per format.
    formatAreas.areaCount = areaCount;
    for (WORD model = 1; model <= kModelCount; ++model) {
        models[model] = modelEntry(model);
        if (member.modelValues) member.modelValues(model, models[model]);
        for (WORD area = 1; area <= areaCount; ++area) {
            // Rows are packed to the member's own area count, not to kMaxAreas: with 10 areas,
            // model 2 area 7 lies at 2 * 11 + 7 = 29. The span handed on below has the same width.
            AreaEntry& entry = areas[model * (areaCount + 1) + area];
            entry = areaEntry(model, area);
            if (member.areaValues) member.areaValues(model, area, entry);
        }
    }
    formats = familyFormats();
    if (member.formatValues) member.formatValues(formats);
    for (WORD area = 1; area <= areaCount; ++area)
        access[area] = member.areaAccess ? member.areaAccess(area) : familyAccess(area);
    // Unlike modelValues and areaValues, this callback replaces the family's step; a member that
    // wants to extend that table has to call FamilyFormatAreas itself.
    if (member.formatAreas) member.formatAreas(formatAreas);
    else FamilyFormatAreas(formatAreas);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = kModelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = kDefaultModel;
    d.familyText = "Omron";
    d.defaultPlcString = kPlcStrings[kDefaultModel];
    d.models = std::span<const ModelEntry>(models.data(), kModelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (kModelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), kFormatCount + 1u);
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = member.prefixes;
    d.addressLayout = TenByteMember();
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = kDm;
    d.variants.setup.listedModels = member.listedModels;
    d.variants.page.secondNumber = true;
    d.variants.page.secondNumberOnlyWithBlocks = true;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    d.hooks.parseAddress = ParseOmronAddress;
    d.hooks.formatAddress = FormatOmronAddress;
    d.hooks.rdaStart = rdaStart;
    d.hooks.rdaPreset = rdaPreset;
    SetFloatBcdLimits(d);
    return d;
}

}  // namespace plc::omron
