// The framework description of a Toshiba member, built from its tables.
#include <cstdlib>

#include "Toshiba.h"
#include "plcframework/DriverTables.h"

namespace plc::toshiba {
namespace {

// Expands a member's per-area rows into the model-by-area tables that the framework reads.
// ToshibaDescription copies the member it is given, checks its row count, fills the static tables
// and returns a description whose spans point into them. Later queries such as IsFormatIeeeFloat
// reach the copy through ThisMember. One process holds one such set, so a further call with
// another member rewrites the tables behind the earlier description.
Member g_member{};

ModelEntry modelEntry(const Member& member, WORD model) {
    ModelEntry m;
    m.plcString = member.plcStrings[model];
    m.baudRate = member.baudRate;
    m.parity = member.parity;
    m.dataBits = member.dataBits;
    m.stopBits = member.stopBits;
    m.minNode = m.defaultNode = member.minNode;
    m.maxNode = member.maxNode;
    m.defaultArea = m.rdaArea = kDataRegisters;
    // The member's own value lands at position 7, counted from zero; the other entries are the
    // same for each member.
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, member.rdaSeventh, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

AreaEntry areaEntry(const Member& member, WORD model, WORD area) {
    const AreaRow& row = member.areas[area];
    AreaEntry a;
    // Bit n of the mask stands for model n and bit 0 is unused, because models count from 1. A
    // mask of 0x6 offers the area to models 1 and 2 but not to model 3.
    a.available = (row.models >> model) & 1u;
    a.availableSpecial = (row.specialModels >> model) & 1u;
    a.defaultFormat = row.defaultFormat;
    a.maxOffset = row.maxOffset[model];
    // Zero in validMaxOffset means that the row sets no limit of its own, so the plain maximum
    // applies. With maxOffset 999 and validMaxOffset 0 the result is 999; a true limit of 0 cannot
    // be written this way.
    a.validMaxOffset = row.validMaxOffset[model] ? row.validMaxOffset[model] : row.maxOffset[model];
    a.elementSize = row.elementSize;
    a.wordSize = 2;
    a.offsetRadix = 10;
    a.projectCode = row.projectCode;
    a.byteSwapped = member.bytesMirrored ? 1 : 0;
    a.readSpan = a.maxReadSpan = row.readSpan;
    a.optimizableFormats = row.optimizableFormats;
    return a;
}

// The computer-link member's word areas.
constexpr std::initializer_list<WORD> kWordAreas = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12};

// Ignores the incoming parameter bytes and zeroes two setup bytes; it is hooked in only for a
// member with clearsWordThree set.
void clearWordThree(const BYTE*, uPLCSETUP& setup) { setup.bytes[3] = setup.bytes[4] = 0; }

}  // namespace

Formats TFormats() {
    Formats f{};
    constexpr BYTE kDecimal = 0x04, kScaled = 0x19;
    f[kBit] = FormatRow(0, 0, false, 0, 0);
    f[kByte] = FormatRow(1, 1, false, kDecimal, kScaled);
    f[kByteBcd] = FormatRow(1, 1, true, kDecimal, kScaled);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kScaled);
    f[kAscii] = FormatRow(0, 4, false, 0, 0);
    f[kFloat] = FormatRow(4, 3, false, kDecimal, 0, 129);
    // An IEEE float the size table counts as no width.
    f[kFloatIeee] = FormatRow(0, 3, false, kDecimal, 0x01, 4);
    // Set after the row is assigned, since assigning the row again would overwrite the mark.
    f[kFloatIeee].isFloat = 1;
    for (WORD id = 11; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0, false, 0, 0);
    return f;
}

void TFormatAreas(FormatAreas& t) {
    constexpr BYTE kNumeric = 0x01, kOthers = 0x7A, kAsciiField = 0x04, kTag = 0x80;
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The three masks together give 0xFB, which is everything except the ASCII field bit 0x04.
    // Areas 8 and 9 are missing from kWordAreas, so among the type rows only this one names them.
    t.types({kBit}, all, kNumeric | kOthers | kTag);
    t.types({kWord, kDword}, kWordAreas, kNumeric | kOthers | kTag);
    t.types({kWordBcd, kDwordBcd}, kWordAreas, kNumeric);
    t.types({kFloat, kFloatIeee}, {1, 2, 3, 5, 6, 7, 10, 11, 12}, kNumeric);
    t.types({kAscii}, kWordAreas, kAsciiField);
    t.types({kByte}, kWordAreas, kTag);
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, all, 0x04);
    t.bases({kByte, kWord, kDword}, all, 0x08);
}

const Member& ThisMember() {
    // g_member is filled only by ToshibaDescription, so the description is asked for first and its
    // result dropped; without this an early caller could read an empty member.
    driverDescription();
    return g_member;
}

BOOL IsFormatIeeeFloat(WORD format) {
    return ThisMember().ieeeFloatKind && format == kFloatIeee ? TRUE : FALSE;
}

DriverDescription ToshibaDescription(const Member& member) {
    g_member = member;
    const WORD areaCount = member.areaCount;
    // Row 0 is a placeholder, so 12 areas need 13 rows. The test comes before the tables are
    // filled because they are sized for kMaxAreas and the loops index by areaCount.
    if (areaCount > kMaxAreas || member.areas.size() != areaCount + 1u) std::abort();  // a build fault
    // Static because the returned spans point into these tables and must outlive the call.
    static std::array<ModelEntry, kModelCount + 1> models{};
    static std::array<AreaEntry, (kModelCount + 1) * (kMaxAreas + 1)> areas{};
    static Formats formats{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static FormatAreas formatAreas{{}, kMaxAreas};
    // Must be set before member.formatAreas runs, since the span below counts areaCount + 1
    // entries for each format, not kMaxAreas + 1.
    formatAreas.areaCount = areaCount;
    for (WORD model = 1; model <= kModelCount; ++model) {
        models[model] = modelEntry(member, model);
        // Entries are packed with a stride of areaCount + 1, matching the span handed out below.
        // With 12 areas, model 1 area 1 sits at 1 * 13 + 1 = 14, and the entries for model 0 and
        // area 0 stay blank.
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member, model, area);
    }
    formats = member.formats();
    for (WORD area = 1; area <= areaCount; ++area) access[area] = member.areas[area].access;
    member.formatAreas(formatAreas);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = kModelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = member.familyText;
    d.defaultPlcString = member.plcStrings[1];
    d.models = std::span<const ModelEntry>(models.data(), kModelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (kModelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), kFormatCount + 1u);
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = member.prefixes;
    d.addressLayout = TenByteMember();
    // Width 0 removes the block from the default layout: it then reads 0 and writes to it are
    // dropped.
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = kDataRegisters;
    // The offset is read as a number conversion reads it, past blanks.
    d.variants.address.blanksBeforeOffset = true;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.lastArea = member.pageLastArea;
    d.variants.page.refreshesAtStart = true;
    if (member.ownAddressText) {
        d.hooks.parseAddress = ParseToshibaAddress;
        d.hooks.formatAddress = FormatToshibaAddress;
    }
    if (member.ieeeFloatKind) d.hooks.isIeeeFloat = IsFormatIeeeFloat;
    if (member.clearsWordThree) d.hooks.unpackProtocolParams = clearWordThree;
    return d;
}

}  // namespace plc::toshiba
