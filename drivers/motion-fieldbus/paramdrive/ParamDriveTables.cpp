// The framework description of a parameter-addressed drive, built from the
// member's tables, and the lookups over its parameter tables.
#include <algorithm>
#include <cstdlib>

#include "ParamDrive.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/FormatTests.h"

namespace plc::paramdrive {
namespace {

// The one member this module serves. It is empty until ParamDriveDescription copies a member in,
// so the helpers that read it directly need the description to be built first.
Member g_member{};

constexpr BYTE kDecimalBase = 0x04, kHexBase = 0x08;
// Display types 0, 1, 3, 4, 5 and 6: every type but ASCII.
constexpr BYTE kAllButAscii = 0x7B;

// Fills one cell of the model-by-area table. A model has the area if the row names it or if its
// bit is set in moreModels: a mask of 0b100 adds model 2.
AreaEntry areaEntry(const AreaRow& row, WORD model, WORD area) {
    AreaEntry a;
    a.available = row.model == model || ((row.moreModels >> model) & 1u) ? 1 : 0;
    a.availableSpecial = a.available && row.special ? 1 : 0;
    a.defaultFormat = row.defaultFormat;
    // For an area the model lacks, the cell carries just the flags and the default format; the
    // other fields keep their AreaEntry defaults.
    if (!a.available) return a;
    a.minOffset = a.validMinOffset = row.minOffset;
    a.maxOffset = a.validMaxOffset = row.maxOffset;
    a.elementSize = row.elementSize;
    // A word size of zero stands for "as wide as the element".
    a.wordSize = row.wordSize ? row.wordSize : row.elementSize;
    a.offsetRadix = row.offsetRadix;
    // Code 0 is a real code, so a negative value marks a row without its own. Such a row takes the
    // area number less one: area 12 gets code 11.
    a.projectCode = row.projectCode >= 0 ? static_cast<WORD>(row.projectCode) : static_cast<WORD>(area - 1);
    a.readSpan = a.maxReadSpan = row.readSpan;
    a.offsetBias = row.offsetBias;
    a.maxBlock = row.maxIndex;
    if (row.optimised) a.optimizableFormats = 1u << kBit | 1u << kByte | 1u << kWord | 1u << kDword;
    return a;
}


// The format rules for a member that brings no formatAreas function of its own.
void commonFormatAreas(FormatAreas& t, WORD areaCount) {
    for (WORD area = 1; area <= areaCount; ++area) {
        t.types({kBit, kByte, kWord, kDword}, {area}, kAllButAscii | kAttributeFieldBit);
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kDecimalBase);
        t.bases({kByte, kWord, kDword}, {area}, kHexBase);
    }
}

// Lists a model's parameters as index, area and offset. The groups of all areas share one record
// table, and start[area] is where a group begins: with start 40, record 43 is offset 3.
std::vector<IndexEntry> buildIndex(WORD model) {
    std::vector<IndexEntry> entries;
    const ModelParameters& tables = g_member.parameters[model];
    for (WORD area = 1; area <= g_member.areaCount; ++area) {
        const SHORT start = tables.start[area];
        // A negative start marks an area without parameter records.
        if (start < 0) continue;
        for (std::size_t at = static_cast<std::size_t>(start); at < tables.records.size(); ++at) {
            const DWORD offset = static_cast<DWORD>(at - static_cast<std::size_t>(start));
            // maxOffset is inclusive. Without this stop the walk would run on into the records of
            // the next group.
            if (offset > g_member.areas[area].maxOffset) break;
            entries.push_back({tables.records[at].index, area, static_cast<WORD>(offset)});
        }
    }
    // The sort is stable, so entries that share an index stay in area and offset order, and a
    // search from the front finds the one in the lowest area.
    if (!g_member.indexInTableOrder)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const IndexEntry& a, const IndexEntry& b) { return a.index < b.index; });
    return entries;
}

bool validModel(WORD model) { return model >= 1 && model <= g_member.modelCount; }

// A command area is offered only to fields the host marks as command fields.
bool commandAreaAccepted(WORD, WORD area, int mask) {
    // An ordinary area passes with any mask; a command area needs one of the two special bits.
    return !IsCommandArea(area) || (mask & (kMaskSkipSpecialTest | kMaskSpecialArea)) != 0;
}
bool validArea(WORD area) { return area >= 1 && area <= g_member.areaCount; }

}  // namespace

// The formats of a member that brings no table of its own. The array is indexed by format id, so
// slot 0 is unused and ids above kAscii get empty rows.
std::array<FormatEntry, kFormatCount + 1> FamilyFormats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0, false, 0, kAllButAscii);
    f[kByte] = FormatRow(1, 1, false, kDecimalBase, kAllButAscii);
    f[kByteBcd] = FormatRow(1, 1, true, kDecimalBase, kAllButAscii);
    f[kWord] = FormatRow(2, 2, false, kDecimalBase, kAllButAscii);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimalBase, kAllButAscii);
    f[kDword] = FormatRow(4, 3, false, kDecimalBase, kAllButAscii);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimalBase, kAllButAscii);
    f[kAscii] = FormatRow(0, 4, false, 0, kAllButAscii);
    for (WORD id = kAscii + 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0, false, 0, kAllButAscii);
    return f;
}

// The description is requested for its side effect, since building it is what fills g_member; the
// returned value is not needed.
const Member& ThisMember() {
    driverDescription();
    return g_member;
}

bool hasArea(WORD model, WORD area, AreaKind kind) {
    ThisMember();
    // The range tests come first because they guard the indexing of areas.
    if (!validModel(model) || !validArea(area) || g_member.areas[area].kind != kind) return false;
    const AreaRow& row = g_member.areas[area];
    return row.model == model || ((row.moreModels >> model) & 1u) != 0;
}

bool IsVariableArea(WORD model, WORD area) { return hasArea(model, area, AreaKind::Variables); }
bool IsCommandArea(WORD area) { return validArea(area) && ThisMember().areas[area].command; }
bool IsFreeIndexArea(WORD model, WORD area) { return hasArea(model, area, AreaKind::FreeIndex); }

// Text is decided by the parameter's index, so two records that share an index are both text or
// both not.
bool IsTextParameter(const ParameterRecord& parameter) {
    const auto& texts = ThisMember().textIndexes;
    return std::find(texts.begin(), texts.end(), parameter.index) != texts.end();
}

// Returns null for a wrong kind of area, an offset past the area's maximum, an area without
// records or a position past the table's end. The pointer leads into g_member, so it must not
// outlive the tables there.
const ParameterRecord* FindParameter(WORD model, DWORD offset, WORD area) {
    if (!hasArea(model, area, AreaKind::Parameters) || offset > g_member.areas[area].maxOffset) return nullptr;
    const ModelParameters& tables = g_member.parameters[model];
    if (tables.start[area] < 0) return nullptr;
    const std::size_t at = static_cast<std::size_t>(tables.start[area]) + offset;
    return at < tables.records.size() ? &tables.records[at] : nullptr;
}

// The lists of the member's models are built together on the first call and kept for the life of
// the module.
const std::vector<IndexEntry>& ParameterIndex(WORD model) {
    ThisMember();
    static std::array<std::vector<IndexEntry>, kMaxModels + 1> indexes;
    static const bool built = [] {
        for (WORD m = 1; m <= g_member.modelCount; ++m) indexes[m] = buildIndex(m);
        return true;
    }();
    (void)built;
    // Slot 0 is left empty by the build and answers for an invalid model.
    return indexes[validModel(model) ? model : 0];
}

// Mode 0 steps up, mode 1 steps down, and other modes look the index up. Stepping starts at the
// first entry with the given index; an unknown index gives nothing.
std::optional<IndexEntry> StepParameterIndex(WORD model, DWORD index, DWORD offset, WORD area, int mode,
                                             bool skipsText) {
    const std::vector<IndexEntry>& entries = ParameterIndex(model);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const IndexEntry& e) { return e.index == index; });
    if (found == entries.end()) return std::nullopt;
    const std::size_t count = entries.size();
    std::size_t at = static_cast<std::size_t>(found - entries.begin());
    if (mode != 0 && mode != 1) {
        // The field already stands on this parameter, so there is nothing to change.
        if (found->area == area && found->offset == offset) return std::nullopt;
        return *found;
    }
    // A text parameter is passed over as often as they stand side by side, never more than once round.
    for (std::size_t steps = 0; steps < count; ++steps) {
        // Both directions wrap. With 5 entries, up from 4 gives 0, and down from 0 gives (0 + 5 -
        // 1) % 5 = 4; adding count first keeps the unsigned value from dropping below zero.
        at = mode == 0 ? (at + 1) % count : (at + count - 1) % count;
        const IndexEntry& entry = entries[at];
        const ParameterRecord* parameter = FindParameter(model, entry.offset, entry.area);
        if (!skipsText || parameter == nullptr || !IsTextParameter(*parameter)) return entry;
    }
    // Reached when a full round, the starting entry included, met text parameters alone.
    return std::nullopt;
}

DriverDescription ParamDriveDescription(const Member& member) {
    // A member whose tables do not fit the family's room is a build fault.
    if (member.modelCount > kMaxModels || member.areaCount > kMaxAreas || member.models.size() != member.modelCount + 1u ||
        member.areas.size() != member.areaCount + 1u || member.parameters.size() != member.modelCount + 1u)
        std::abort();
    g_member = member;
    const WORD areaCount = member.areaCount;
    // The tables are static because the description returned holds spans over them. A second call
    // would rewrite what an earlier description sees.
    static std::array<AreaEntry, (kMaxModels + 1) * (kMaxAreas + 1)> areas{};
    static std::array<FormatEntry, kFormatCount + 1> formats{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static std::vector<AreaPrefix> prefixes;
    static FormatAreas formatAreas{{}, kMaxAreas};
    formatAreas.areaCount = areaCount;
    // The rows are packed by the member's own area count, not by kMaxAreas: with 12 areas, model 2
    // and area 3 land at 2 * 13 + 3 = 29.
    for (WORD model = 1; model <= member.modelCount; ++model)
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member.areas[area], model, area);
    formats = member.formats ? member.formats() : FamilyFormats();
    (member.formatAreas ? member.formatAreas : commonFormatAreas)(formatAreas, areaCount);
    // Which parameters a field may write the read/write export tells from the tables.
    for (WORD area = 1; area <= areaCount; ++area) access[area] = member.areas[area].access;
    // The vector outlives the call, so it is emptied first; otherwise a repeated call would add
    // the prefixes twice.
    prefixes.clear();
    for (WORD area = 1; area <= areaCount; ++area) prefixes.push_back({member.areas[area].prefix, area, 0, 0});

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = member.modelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = member.familyText;
    d.defaultPlcString = member.models[1].plcString;
    d.models = member.models;
    d.areas = std::span<const AreaEntry>(areas.data(), (member.modelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), kFormatCount + 1u);
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = prefixes;
    d.addressLayout = TenByteMember();
    // The index word makes the address 12 bytes long, with the index behind the ten common bytes.
    if (member.indexWord) d.addressLayout.size = 12;
    else d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = member.models[1].rdaArea;
    // One command area is enough to install the area checks for the whole member.
    bool commands = false;
    for (WORD area = 1; area <= areaCount; ++area) commands = commands || member.areas[area].command;
    if (commands) {
        d.hooks.checkTagArea = d.hooks.checkFieldArea = commandAreaAccepted;
        // Field-kind flag bit 2 marks a command field as bit 29 does.
        d.variants.address.maskBitZero = true;
    }
    d.hooks.parseAddress = ParseParamAddress;
    d.hooks.formatAddress = FormatParamAddress;
    SetParamDrivePage(d, member);
    SetParamDriveSetup(d, member);
    return d;
}

}  // namespace plc::paramdrive
