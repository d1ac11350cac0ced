// The tables of the SNP family: the member's models over fourteen areas
// (bit areas, the word areas %R, %AI, %AQ and the two fault-clearing command
// areas) and fourteen formats, on the framework's 10-byte address member.
#include <algorithm>
#include <array>
#include <cstdint>

#include "AddressNumbers.h"
#include "SnpFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PrefixTable.h"

namespace plc::snp {
namespace {

// Turns a member's rows into the driver description the framework works from. SnpDescription
// stores the member, fills static tables for models, areas, formats and format/area cells, and
// returns a description whose spans point into them. Model, area and format ids count from 1, so
// entry 0 of each table stays empty. The address and reserved-area functions go out as hooks and
// ask the framework for the limits of a model's area. The stored member is shared state:
// FamilyIndexOf reads it through ThisMember, so SnpDescription has to run before a station record
// is packed.
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;
constexpr BYTE kScalingTypes = 0x19;
constexpr BYTE kBlockLimit = 60;
constexpr WORD kMaxModels = 24;
constexpr WORD kStatus = 6, kIoFault = 13, kPlcFault = 14, kNodeControl = 15;

// One area's fixed data, the same for all models. A size of 0 marks a bit area, otherwise it is
// the element's size in bytes; areaEntry tests for that 0 when it picks the word size.
struct AreaRow {
    const char* prefix;
    WORD code;
    BYTE size;
    WORD preferred;
};
// The index is the area id, so the order must match kRegisters, kIoFault, kPlcFault, kNodeControl
// and the order of ModelRow::highest. A row moved here would pair a prefix with another area's
// limits.
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {"%I", 16, 0, kBit}, {"%Q", 18, 0, kBit}, {"%G", 56, 0, kBit}, {"%M", 22, 0, kBit}, {"%T", 20, 0, kBit},
    {"%S", 30, 0, kBit}, {"%SA", 24, 0, kBit}, {"%SB", 26, 0, kBit}, {"%SC", 28, 0, kBit},
    {"%R", 8, 2, kWord}, {"%AI", 10, 2, kWord}, {"%AQ", 12, 2, kWord},
    {"IOF", 32, 2, kWord}, {"PLF", 33, 2, kWord}, {"NC ", 128, 1, kByte},
}};

constexpr bool commandArea(WORD area) { return area == kIoFault || area == kPlcFault; }

// The (format, area) cells of a member with `areaCount` areas.
auto makeFormatAreas(WORD areaCount) {
    // Sized for fifteen areas, but told the member's real count, because SnpDescription publishes
    // (14 + 1) * (areaCount + 1) cells: 225 with fourteen areas, 240 with fifteen.
    FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> t{{}, areaCount};
    // Node control is left out of this loop and gets its own cells below, as the rules for areas
    // from 10 on would otherwise give it bars and graphics too.
    for (WORD area = 1; area <= std::min<WORD>(areaCount, kPlcFault); ++area) {
        // Area 10 is included beside the nine bit areas because a register can be addressed by
        // bit, as in "%R100 05".
        if (area <= 10) t.types({kBit}, {area}, kNumeric | kMessage | kBars | kGraphics);
        if (area <= 9) t.types({kBit}, {area}, kAttributeFieldBit);
        if (area >= 10) t.types({kWord}, {area}, kNumeric | kMessage | kBars | kGraphics | kAttributeFieldBit);
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kDecimal);
        if (area >= 3) t.bases({kWord}, {area}, kHexadecimal);
    }
    t.types({kWordBcd}, {kRegisters}, kNumeric | kMessage | kBars | kGraphics);
    t.types({kDword, kDwordBcd, kReal}, {kRegisters}, kNumeric);
    t.types({kAscii}, {kRegisters, kIoFault, kPlcFault}, kAsciiField);
    if (areaCount >= kNodeControl) {
        t.types({kWord}, {kNodeControl}, kNumeric | kMessage);
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {kNodeControl}, kDecimal);
    }
    t.bases({kDword}, {kRegisters}, kHexadecimal);
    return t.table;
}

// A fixed-point format gets the decimal places and the scaling types together; the others get 0
// for both.
FormatEntry format(BYTE size, BYTE formClass, bool bcd, bool fixedPoint, bool isFloat = false) {
    FormatEntry f = FormatRow(size, formClass, bcd, fixedPoint ? kDecimal : 0, fixedPoint ? kScalingTypes : 0,
                              isFloat ? 4 : 0);
    f.isFloat = isFloat ? 1 : 0;
    return f;
}

std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = format(0, 0, false, false);
    f[kByte] = format(1, 1, false, false);
    f[kByteBcd] = format(1, 1, true, false);
    f[kWord] = format(2, 2, false, true);
    f[kWordBcd] = format(2, 2, true, true);
    f[kDword] = format(4, 3, false, true);
    f[kDwordBcd] = format(4, 3, true, true);
    f[kAscii] = format(0, 4, false, false);
    f[kSpecial1] = format(4, 0, false, false);
    f[kSpecial2] = format(0, 0, false, false);
    f[kReal] = format(4, 3, false, true, true);
    // Ids 12 to 14 have no name in Format, yet they count in kFormatCount and so need a filled
    // row.
    for (WORD id = 12; id <= kFormatCount; ++id) f[id] = format(0, 0, false, false);
    return f;
}

// Builds one cell from the area's fixed row and the model's highest offset. Absent and empty areas
// differ: %G of the 90-20 is kAbsent and becomes unavailable, while an area listed with 0 stays
// available with a range of 1 to 0, which parseAddress refuses.
AreaEntry areaEntry(const Member& member, WORD id, const ModelRow& model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    // Must return before the lookup below: ModelRow::highest has 12 entries, and area 15 would
    // index entry 14.
    if (area == kNodeControl) {
        // The node control area: one byte at offset 0.
        a.available = 1;
        a.defaultFormat = row.preferred;
        a.elementSize = a.wordSize = 1;
        a.projectCode = row.code;
        a.readSpan = a.maxReadSpan = kBlockLimit;
        a.writeBlockSize = kBlockLimit;
        a.optimizableFormats = 0xFFFEu;
        return a;
    }
    // The command areas 13 and 14 are outside ModelRow::highest too, so the member's switch stands
    // in for a limit. Offered, they have the single offset 1.
    const WORD listed = commandArea(area) ? (member.faultAreas ? 1 : kAbsent) : model.highest[area - 1];
    const WORD highest = listed == kAbsent ? 0 : listed;
    a.available = listed != kAbsent ? 1 : 0;
    a.availableSpecial = area == kRegisters;
    a.defaultFormat = row.preferred;
    a.minOffset = a.validMinOffset = 1;
    a.maxOffset = a.validMaxOffset = highest;
    a.elementSize = row.size;
    // Bit areas count in 2-byte words except on the member's byteBitModel. With byteBitModel 0 no
    // model matches, since ids start at 1.
    a.wordSize = row.size == 0 && id == member.byteBitModel ? 1 : 2;
    a.projectCode = row.code;
    // Offsets are written from 1 but sent from 0: %R100 with 2-byte elements reaches the panel as
    // (100 - 1) * 2 = 198.
    a.offsetBias = -1;
    a.readSpan = a.maxReadSpan = kBlockLimit;
    a.writeBlockSize = kBlockLimit;
    // Bit 0 is clear because format ids start at 1. The command areas have no bit set at all.
    a.optimizableFormats = commandArea(area) ? 0 : 0xFFFEu;
    return a;
}

ModelEntry modelEntry(const ModelRow& row) {
    ModelEntry m;
    m.plcString = row.plcString;
    // The line defaults are the same for all models: 7 is 19200 baud, with 8 data bits and odd
    // parity.
    m.baudRate = 7;
    m.parity = 1;
    m.dataBits = 1;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 255;
    m.defaultArea = m.rdaArea = kRegisters;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

constexpr auto kPrefixes = GeneralPrefixes<kAreaCount>(kAreas);

// The fault-clearing areas serve only the fields that ask for command areas
// (usage bit 29, mask 0x100).
bool acceptsArea(WORD, WORD area, int mask) { return !commandArea(area) || (mask & kMaskSpecialArea) != 0; }

// Empty until SnpDescription fills it; with no models in it, FamilyIndexOf answers
// invalidModelIndex for every id.
Member g_member{};

// A new reserved data area that ends at the area's last valid offset.
std::int64_t rdaAtEnd(WORD model, WORD area, std::int64_t total) {
    // 21 registers in an area ending at 512 start at 512 - 21 + 1 = 492. When the blocks are
    // longer than the area, the lowest offset is taken instead.
    return std::max<std::int64_t>(std::int64_t{GetAreaValidMaxOffset(model, area)} - total + 1,
                                  GetAreaValidMinOffset(model, area));
}

// A start from which the blocks run past the area's last valid offset wraps
// to the area's start (so the preset above keeps its place).
std::int64_t rdaStartWithin(WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD) {
    const std::int64_t lowest = GetAreaValidMinOffset(model, area);
    const std::int64_t last = std::int64_t{GetAreaValidMaxOffset(model, area)} - total + 1;
    // With 21 registers and a last offset of 512, a start of 492 is kept and 493 goes to offset 1.
    return requested < lowest || requested > last ? lowest : requested;
}

// The framework's prefix syntax; an area a model lists without a valid
// offset (highest below lowest) takes no text.
BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (address == nullptr) return FALSE;
    // Works on a copy, so a refused text leaves the caller's address as it was. The copy also
    // brings in the field's current format, which a text without a bit suffix relies on: "%R7" in
    // a double-word field stays a double word.
    uPLCADR parsed = *address;
    if (!ParsePlcAddress(text, setup, parsed, width, blockForm)) return FALSE;
    if (text && !other::BitSuffixKept(text, ' ', kBit, parsed)) return FALSE;
    const WORD model = ModelOf(setup), area = AddressArea(parsed);
    if (GetAreaMaxOffset(model, area) < GetAreaMinOffset(model, area)) return FALSE;
    *address = parsed;
    return TRUE;
}

}  // namespace

const Member& ThisMember() { return g_member; }

// The tables are function statics because the returned spans refer to them after the call. The
// format/area table is built on the first call alone, from that member's area count, so all calls
// in one process must describe members with the same count.
DriverDescription SnpDescription(const Member& member) {
    g_member = member;
    static const auto formats = makeFormats();
    const WORD areaCount = member.nodeControl ? kAreaCount : kAreaCount - 1;
    static const auto formatAreas = makeFormatAreas(areaCount);
    static std::array<ModelEntry, kMaxModels + 1> models{};
    static std::array<AreaEntry, (kMaxModels + 1) * (kAreaCount + 1)> areas{};
    static std::array<BYTE, kAreaCount + 1> access{};
    // Rows past kMaxModels are cut off, which keeps the loop inside the static arrays.
    const WORD count = static_cast<WORD>(std::min<std::size_t>(member.models.size(), kMaxModels));
    for (WORD model = 1; model <= count; ++model) {
        models[model] = modelEntry(member.models[model - 1]);
        // Rows are areaCount + 1 cells wide, not kAreaCount + 1: with fourteen areas, model 2 area
        // 10 is cell 2 * 15 + 10 = 40. The span published below uses the same width.
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member, model, member.models[model - 1], area);
    }
    // Numeric, message, ASCII and touch-graphics fields write everywhere but in %S.
    for (WORD area = 1; area <= areaCount; ++area) access[area] = area == kStatus ? 0x00 : 0x47;

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = count;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = member.defaultModel;
    d.familyText = member.familyText;
    // A member with models must give a defaultModel between 1 and their number, since it is used
    // as an index here.
    d.defaultPlcString = member.models.empty() ? "" : member.models[member.defaultModel - 1].plcString;
    d.models = std::span<const ModelEntry>(models.data(), count + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (count + 1u) * (areaCount + 1u));
    // A changeable copy, because the word order of "Real" depends on the member while the shared
    // formats do not.
    static auto memberFormats = formats;
    memberFormats[kReal].swapped = member.realSwapped ? 1 : 0;
    d.formats = memberFormats;
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = std::span<const AreaPrefix>(kPrefixes.data(), areaCount);
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.writeNeedsAccess = false;
    if (member.line.multidropWord) d.variants.setup.multipointWord = kMultidropWord;
    if (member.line.byNetworkAddress) d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    d.variants.setup.listedModels = member.listedModels;
    d.variants.setup.rdaParamMarker = member.line.rdaParamMarker;
    d.hooks.parseAddress = parseAddress;
    d.hooks.checkTagArea = acceptsArea;
    d.hooks.checkFieldArea = acceptsArea;
    d.hooks.packProtocolParams = member.line.pack;
    d.hooks.unpackProtocolParams = member.line.unpack;
    d.hooks.modelDefaults = member.line.defaults;
    // Both hooks go together: the preset places the area at the end, and the second keeps a later
    // start within the same last position.
    if (member.line.rdaEndsAtLastRegister) {
        d.hooks.rdaPreset = rdaAtEnd;
        d.hooks.rdaStart = rdaStartWithin;
    }
    d.setupDialog = member.line.dialog;
    auto& page = d.variants.page;
    // A line that can name its controllers gets the page form with a node list; the serial line
    // has no nodeText and gets the address alone.
    page.form = member.line.nodeText ? PageForm::Common : PageForm::AddressOnly;
    d.pageHooks.nodeText = member.line.nodeText;
    d.pageHooks.start = member.line.pageStart;
    page.refreshesAtStart = true;
    return d;
}

}  // namespace plc::snp
