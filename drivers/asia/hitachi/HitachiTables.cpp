// The framework description of a Hitachi member, built from its tables.
#include <algorithm>
#include <cstdlib>

#include "Hitachi.h"
#include "plcframework/DriverTables.h"

namespace plc::hitachi {
namespace {

// Copy of the member that HitachiDescription was given; the functions below reach it through
// ThisMember.
Member g_member{};

AddressLayout hitachiLayout(const Member& member) {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, kNodeAt, 1},
                              {AddressField::Format, kFormatAt, 2},
                              {AddressField::Area, kAreaAt, 2},
                              {AddressField::Offset, kOffsetAt, 2},
                              {AddressField::Bit, kBitAt, 2},
                              {AddressField::ByteIndex, kPositionAt, 1}});
    l.bitStorage = BitStorage::NumberOfBitFormat;
    l.size = 13;
    // A member with 32-bit offsets gets a longer address: a high word at byte 13 makes it 15 bytes
    // long instead of 13.
    if (member.offsetHighWord) {
        l.set(AddressField::OffsetHigh, member.highWordAt, 2);
        l.size = static_cast<BYTE>(member.highWordAt + 2);
    }
    return l;
}

// Models of one member differ only in their string; the node range of 0 to 31 and the default area
// are the same for each.
ModelEntry modelEntry(const Member& member, WORD model) {
    ModelEntry m;
    m.plcString = member.plcStrings[model];
    m.baudRate = 7;
    m.parity = 2;
    m.minNode = 0;
    m.maxNode = 31;
    m.defaultArea = member.defaultArea;
    m.rdaArea = member.defaultArea;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(const Member& member, WORD model, WORD area) {
    const AreaRow& row = member.areas[area];
    AreaEntry a;
    a.available = member.available(model, area);
    a.availableSpecial = member.availableSpecial(model, area);
    a.defaultFormat = row.defaultFormat;
    a.minOffset = a.validMinOffset = row.minOffset;
    a.maxOffset = a.validMaxOffset = member.maxOffset(model, area);
    a.elementSize = row.elementSize;
    a.wordSize = row.wordSize;
    // A member's own function may vary the radix by model; without one the row's radix holds for
    // all models. The other optional functions give 0 when they are null.
    a.offsetRadix = member.offsetRadix ? member.offsetRadix(model, area) : row.radix;
    a.projectCode = row.projectCode;
    a.byteSwapped = row.swapped && member.mirrorsBytes;
    a.writeBlockSize = member.writeBlockSize ? member.writeBlockSize(area) : 0;
    // Areas 12 and 13 keep 30 as both span and maximum; the others get 60 with a maximum of 224.
    a.readSpan = area == 12 || area == 13 ? 30 : 60;
    a.maxReadSpan = a.readSpan == 30 ? 30 : 224;
    a.optimizableFormats = member.optimizableFormats ? member.optimizableFormats(area) : 0;
    return a;
}

}  // namespace

// Digits come out lowest first and are put in front: 31 in radix 16 gives F, then 1, so "1F". The
// loop tests at its end, so that 0 still yields "0".
std::string RadixText(DWORD value, int radix) {
    std::string out;
    do {
        const int d = static_cast<int>(value % static_cast<DWORD>(radix));
        out.insert(out.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        value /= static_cast<DWORD>(radix);
    } while (value != 0);
    return out;
}

bool InAreas(std::span<const WORD> areas, WORD area) { return std::find(areas.begin(), areas.end(), area) != areas.end(); }

const Member& ThisMember() {
    // Called for its effect: building the description runs HitachiDescription, which fills
    // g_member. The helpers used during that build therefore take the member as an argument
    // instead of calling ThisMember.
    driverDescription();
    return g_member;
}

const AreaRow* RowOf(WORD area) {
    const Member& member = ThisMember();
    // Area numbers start at 1 and row 0 is a placeholder, so 0 and numbers past the table give
    // null.
    return area >= 1 && area < member.areas.size() ? &member.areas[area] : nullptr;
}

bool AreaHasParts(WORD area) {
    const AreaRow* row = RowOf(area);
    return row && row->parts;
}

bool AreaHasPart(WORD area, Part part) {
    const auto has = ThisMember().hasPart;
    // Without a hasPart function the row's single flag answers for master, unit and slot alike.
    return has ? RowOf(area) != nullptr && has(area, part) : AreaHasParts(area);
}

PartRange PartRangeOf(WORD model, WORD area, Part part) {
    // The member's partRange is called only for a valid model and a part the area has, so it need
    // not check these itself. It has no null check, so a member with such parts must supply it.
    if (!IsValidModel(model) || !AreaHasPart(area, part)) return {};
    return ThisMember().partRange(model, area, part);
}

BYTE AddressPart(const uPLCADR& address, Part part) {
    // The value of the Part enumerator is the distance from the master's byte, so the enumerators
    // must keep the order of the bytes in the address.
    return address.bytes[kMasterAt + static_cast<std::size_t>(part)];
}
void SetAddressPart(uPLCADR& address, Part part, BYTE value) {
    address.bytes[kMasterAt + static_cast<std::size_t>(part)] = value;
}

namespace {
// Mode 0 steps up, 1 steps down, and any other mode only checks. Leaving the range at one end
// enters it at the other: in 1 to 4, stepping up from 4 gives 1 and down from 1 gives 4.
LONG spin(LONG value, LONG min, LONG max, int mode) {
    if (mode == 0) ++value;
    else if (mode == 1) --value;
    if (value < min) return max;
    if (value > max) return min;
    return value;
}
}  // namespace

LONG SpinAreaPart(WORD model, WORD area, Part part, LONG value, int mode) {
    const PartRange r = PartRangeOf(model, area, part);
    return spin(value, r.min, r.max, mode);
}

LONG SpinBitIndex(WORD model, LONG bit, WORD format, WORD area, int mode) {
    if (format != kBit) return 0;
    // A 2-byte element gives bits 0 to 15. An element size of 0 would give a highest bit of -1,
    // which is raised to 0.
    return spin(bit, 0, 8 * GetAreaElementSize(model, area) - 1 < 0 ? 0 : 8 * GetAreaElementSize(model, area) - 1,
                mode);
}

DriverDescription HitachiDescription(const Member& member) {
    g_member = member;
    const WORD areaCount = member.areaCount;
    // Rows and strings are indexed by numbers that start at 1, so each table needs one entry more
    // than its count.
    if (member.areas.size() != areaCount + 1u || areaCount > kMaxAreas || member.modelCount > kMaxModels ||
        member.plcStrings.size() <= member.modelCount)
        std::abort();  // a member's tables larger than the family's room: a build fault
    // The returned description holds spans into these tables, so they are static to outlive the
    // call. A second call would overwrite what the first description points to.
    static std::array<ModelEntry, kMaxModels + 1> models{};
    static std::array<AreaEntry, (kMaxModels + 1) * (kMaxAreas + 1)> areas{};
    static std::array<FormatEntry, kFormatCount + 1> formats{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)> formatAreas{{}, kMaxAreas};
    // The real area count must be in place before the member fills the table, because the span
    // taken from it below counts areaCount + 1 cells per format.
    formatAreas.areaCount = areaCount;
    // Each model takes areaCount + 1 cells: with 20 areas, model 2 and area 3 land at 2 * 21 + 3 =
    // 45. The cells of model 0 and area 0 keep their defaults.
    for (WORD model = 1; model <= member.modelCount; ++model) {
        models[model] = modelEntry(member, model);
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member, model, area);
    }
    for (WORD id = 1; id <= kFormatCount; ++id) formats[id] = member.format(id);
    for (WORD area = 1; area <= areaCount; ++area) access[area] = member.writeAccess ? member.writeAccess(area) : 0;
    member.formatAreas(formatAreas);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = member.modelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = member.defaultModel;
    d.capability = member.capability;
    d.familyText = member.familyText;
    d.defaultPlcString = member.plcStrings[member.defaultModel];
    d.models = std::span<const ModelEntry>(models.data(), member.modelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (member.modelCount + 1u) * (areaCount + 1u));
    d.formats = std::span<const FormatEntry>(formats.data(), kFormatCount + 1u);
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.prefixes = member.prefixes;
    d.addressLayout = hitachiLayout(member);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = member.defaultArea;
    d.hooks.parseAddress = ParseHitachiAddress;
    d.hooks.formatAddress = FormatHitachiAddress;
    SetHitachiPage(d);
    return d;
}

}  // namespace plc::hitachi
