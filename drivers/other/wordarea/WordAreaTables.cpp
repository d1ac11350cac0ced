// The framework description of a word-area member, built from its tables.
#include <cstdlib>

#include "WordArea.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/FormatTests.h"
#include "plcframework/Limits.h"
#include "tagFIELDREC.h"

namespace plc::wordarea {
namespace {

Member g_member{};

ModelEntry modelEntry(const ModelRow& row) {
    ModelEntry m;
    m.plcString = row.plcString;
    m.baudRate = row.serial & 0x0F;
    m.dataBits = (row.serial >> 4) & 1;
    m.parity = (row.serial >> 5) & 3;
    m.stopBits = (row.serial >> 7) & 1;
    m.minNode = row.minNode;
    m.maxNode = row.maxNode;
    m.defaultNode = row.defaultNode;
    m.defaultArea = m.rdaArea = row.area;
    m.rdaElements = row.rdaElements;
    m.rdaParams = row.rdaParams;
    m.bitSeparator = '.';
    return m;
}

AreaEntry areaEntry(const Member& member, WORD model, WORD area) {
    const AreaRow& row = member.areas[area];
    const Range& range = row.ranges[model];
    AreaEntry a;
    a.available = range.exists ? 1 : 0;
    a.availableSpecial = range.exists && row.special ? 1 : 0;
    a.defaultFormat = row.defaultFormat;
    a.minOffset = range.min;
    a.maxOffset = range.max;
    a.validMinOffset = range.validMin;
    a.validMaxOffset = range.validMax;
    a.elementSize = row.elementSize;
    a.wordSize = row.wordSize;
    a.offsetRadix = row.radix;
    a.projectCode = row.projectCode;
    a.offsetBias = row.bias;
    a.byteSwapped = row.mirrored ? 1 : 0;
    a.readSpan = a.maxReadSpan = row.readSpan;
    a.optimizableFormats = row.optimizable;
    a.reportedOnLeave = row.commandTable == 1 ? 1 : 0;
    if (member.areaValues) member.areaValues(model, area, a);
    return a;
}

// Command areas are for command fields alone, and command fields use only them.
bool commandAreaMatches(WORD, WORD area, int mask) {
    const Member& member = ThisMember();
    if (area < 1 || area > member.areaCount) return false;
    return SpecialTagAreaAccepted(member.areas[area].commandTable != 0, mask, false);
}

std::array<AreaEntry, (kMaxModels + 1) * (kMaxAreas + 1)> g_areas{};

// A new field starts signed unless its area's values are counted unsigned;
// an unsigned field's default limits are the unsigned ones.
void newFieldSign(tagFIELDREC& field, const uPLCSETUP*) {
    const Member& member = ThisMember();
    const WORD area = AddressArea(field.address);
    if (area < 1 || area > member.areaCount || !member.areas[area].newFieldsUnsigned) return;
    if ((field.display.flags & kDispSigned) == 0) return;
    field.display.flags &= static_cast<BYTE>(~kDispSigned);
    DWORD maximum = 0, minimum = 0;
    ParseMaxMinText(field.display, maximum, nullptr, field.address, kLimitMaximum);
    ParseMaxMinText(field.display, minimum, nullptr, field.address, kLimitMinimum);
    field.display.maximum = maximum;
    field.display.minimum = minimum;
}

}  // namespace

void MirrorEveryArea(bool on) {
    const Member& member = ThisMember();
    for (WORD model = 1; model <= member.modelCount; ++model)
        for (WORD area = 1; area <= member.areaCount; ++area)
            g_areas[model * (member.areaCount + 1) + area].byteSwapped =
                on || member.areas[area].mirrored ? 1 : 0;
}

void SetAreaReadSpan(WORD area, BYTE span) {
    const Member& member = ThisMember();
    if (area < 1 || area > member.areaCount) return;
    for (WORD model = 1; model <= member.modelCount; ++model) {
        AreaEntry& entry = g_areas[model * (member.areaCount + 1) + area];
        entry.readSpan = entry.maxReadSpan = span;
    }
}

Formats CommonFormats() {
    Formats f{};
    constexpr BYTE kFixedDecimal = 0x04, kScaled = 0x19;  // NUMERIC and both bargraphs
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1, false, kFixedDecimal, kScaled);
    f[kByteBcd] = FormatRow(1, 1, true, kFixedDecimal, kScaled);
    f[kWord] = FormatRow(2, 2, false, kFixedDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kFixedDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, kFixedDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kFixedDecimal, kScaled);
    f[kAscii] = FormatRow(0, 4);
    for (WORD id = kFormat9; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

const Member& ThisMember() {
    driverDescription();
    return g_member;
}

DriverDescription WordAreaDescription(const Member& member) {
    g_member = member;
    const WORD areaCount = member.areaCount;
    const WORD modelCount = member.modelCount;
    // A member whose tables do not match its counts is a build fault.
    if (areaCount > kMaxAreas || modelCount > kMaxModels || member.areas.size() != areaCount + 1u ||
        member.models.size() != modelCount + 1u)
        std::abort();
    static std::array<ModelEntry, kMaxModels + 1> models{};
    auto& areas = g_areas;
    static Formats formats{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static FormatAreas formatAreas{{}, kMaxAreas};
    formatAreas.areaCount = areaCount;
    for (WORD model = 1; model <= modelCount; ++model) {
        models[model] = modelEntry(member.models[model]);
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member, model, area);
    }
    formats = member.formats ? member.formats() : CommonFormats();
    for (WORD area = 1; area <= areaCount; ++area) access[area] = member.areas[area].access;
    member.formatAreas(formatAreas);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = modelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = member.defaultModel;
    d.capability = member.capability;
    d.familyText = member.familyText;
    d.defaultPlcString = member.models[member.defaultModel].plcString;
    d.models = std::span<const ModelEntry>(models.data(), modelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (modelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), kFormatCount + 1u);
    d.formatAreas =
        std::span<const FormatAreaEntry>(formatAreas.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = member.prefixes;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = member.models[member.defaultModel].area;
    d.hooks.parseAddress = ParseWordAreaAddress;
    d.hooks.formatAddress = FormatWordAreaAddress;
    d.hooks.fieldAddressDefaults = newFieldSign;

    PageVariants& page = d.variants.page;
    page.form = PageForm::AddressOnly;
    page.baseSign = member.baseSign;
    page.maxBitItems = member.maxBitItems;
    page.refreshesAtStart = true;
    SetWordAreaPage(d, member);
    for (WORD area = 1; area <= areaCount; ++area) {
        if (member.areas[area].commandTable == 0) continue;
        page.areaReport = AreaReport::OnLeave;
        d.hooks.checkTagArea = commandAreaMatches;
        d.hooks.checkFieldArea = commandAreaMatches;
    }
    return d;
}

}  // namespace plc::wordarea
