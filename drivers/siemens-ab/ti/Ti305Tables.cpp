// The TI 305/405 description built from a member's models and areas: octal
// offsets, a blank before the bit or byte text, and the framework's address
// text and panel address arithmetic over the type characters and bases.
#include <algorithm>
#include <vector>

#include "Ti305Family.h"

namespace plc::ti305 {
namespace {

// Bar graphs and graphics take two bits each. Together the six masks fill the byte, so a further
// display type would need a wider field.
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBargraphs = 0x18, kGraphics = 0x60,
               kAttribute = 0x80;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;
constexpr BYTE kScalingTypes = kNumeric | kBargraphs;
constexpr BYTE kReadSpan = 60;
// Ids 9 to 14 have format rows but get no display types or numeric bases, because the loops over
// value formats end here.
constexpr int kLastValueFormat = kAscii;

// The two hooks receive no member, so they look up models and areas here. The member holds spans,
// so the arrays behind them must outlive every hook call, and describing another member replaces
// this one.
Member g_member{};

FormatEntry format(BYTE size, BYTE formClass, bool bcd, bool wholeNumber) {
    FormatEntry f = FormatRow(size, formClass, bcd, wholeNumber ? kDecimal : 0, wholeNumber ? kScalingTypes : 0);
    return f;
}

// Indexed by format id, with row 0 left at its default because ids start at 1.
std::vector<FormatEntry> makeFormats() {
    std::vector<FormatEntry> f(kFormatCount + 1);
    f[kBit] = format(0, 0, false, false);
    f[kByteBin] = format(1, 1, false, false);
    f[kByteBcd] = format(1, 1, true, false);
    f[kWordBin] = format(2, 2, false, true);
    f[kWordBcd] = format(2, 2, true, true);
    f[kDwordBin] = format(4, 3, false, true);
    f[kDwordBcd] = format(4, 3, true, true);
    f[kAscii] = format(0, 4, false, false);
    for (WORD id = kAscii + 1; id <= kFormatCount; ++id) f[id] = format(0, 0, false, false);
    return f;
}

// An area holds words in the groups that have it as a word area.
bool isWordArea(const AreaRow& row) {
    // One group with words or bytes is enough for the whole row, because the format table built
    // from this answer has no column for the model.
    return std::any_of(row.groups.begin(), row.groups.end(),
                       [](const AreaInGroup& g) { return g.element == Element::Word || g.element == Element::Byte; });
}

// The table is flat, one row per format and one column per area, with row 0 and column 0 left
// empty. With ten areas a row is 11 cells wide, so format 4 in area 5 is cell 4 x 11 + 5 = 49.
std::vector<FormatAreaEntry> makeFormatAreas(std::span<const AreaRow> areas) {
    const std::size_t columns = areas.size() + 1;
    std::vector<FormatAreaEntry> table((kFormatCount + 1) * columns);
    const auto cell = [&](WORD f, std::size_t area) -> FormatAreaEntry& { return table[f * columns + area]; };
    const BYTE pictures = kNumeric | kMessage | kGraphics;
    for (std::size_t area = 1; area < columns; ++area) {
        const AreaRow& row = areas[area - 1];
        const bool words = isWordArea(row);
        // Single bits can be shown from pure bit areas and from the words of the user area; other
        // word areas offer none.
        if (!words || row.userArea) cell(kBit, area).displayTypes |= pictures;
        if (!words) cell(kBit, area).displayTypes |= kBargraphs | kAttribute;
        if (words) {
            for (const WORD f : {kWordBin, kWordBcd}) cell(f, area).displayTypes |= pictures | kBargraphs;
            for (const WORD f : {kDwordBin, kDwordBcd}) cell(f, area).displayTypes |= pictures;
            cell(kWordBin, area).displayTypes |= kAttribute;
        }
        if (row.userArea) {
            for (const WORD f : {kByteBin, kByteBcd}) cell(f, area).displayTypes |= pictures | kBargraphs;
            cell(kByteBin, area).displayTypes |= kAttribute;
            cell(kAscii, area).displayTypes |= kAsciiField;
        }
        // This assigns and does not add, so it has to run before the hexadecimal bits are set
        // below, or it would wipe them out.
        for (WORD f = kBit; f <= kLastValueFormat; ++f) cell(f, area).numericBases = kDecimal;
        if (words)
            for (const WORD f : {kWordBin, kDwordBin}) cell(f, area).numericBases |= kHexadecimal;
        if (row.userArea) cell(kByteBin, area).numericBases |= kHexadecimal;
    }
    return table;
}

// A bit element has size 0, which sets it apart from a one-byte element.
BYTE elementSize(Element e) { return e == Element::Word ? 2 : e == Element::Byte ? 1 : 0; }
WORD preferredFormat(Element e) { return e == Element::Word ? kWordBin : e == Element::Byte ? kByteBin : kBit; }

// An area the model's group lacks returns the default entry, before any of its fields are filled.
// The group number indexes the array unchecked, so it must be below kGroupCount.
AreaEntry areaEntry(const ModelRow& model, WORD area, const AreaRow& row) {
    const AreaInGroup& g = row.groups[model.group];
    AreaEntry a;
    if (g.element == Element::None) return a;
    a.available = 1;
    a.availableSpecial = area == model.defaultArea ? 1 : 0;
    a.defaultFormat = preferredFormat(g.element);
    a.minOffset = a.validMinOffset = g.lowest;
    a.maxOffset = g.highest;
    // The zero in a row stands for no separate limit, so it must be replaced by the area's own
    // highest offset and not copied as a limit of 0.
    a.validMaxOffset = g.readWriteHighest ? g.readWriteHighest : g.highest;
    a.elementSize = a.wordSize = elementSize(g.element);
    a.offsetRadix = 8;
    a.projectCode = static_cast<BYTE>(g.typeCharacter);
    // The base is added to the offset before scaling: offset 2 over base 0x200 gives byte address
    // 2 x 0x202 = 0x404. It is signed, since an area that starts at 384 needs -384 to begin at 0.
    a.offsetBias = g.base;
    a.readSpan = a.maxReadSpan = kReadSpan;
    // With kAscii as 8 this is 512 - 2 = 0x1FE, bits 1 to 8. Bit 0 stays clear because no format
    // has id 0.
    a.optimizableFormats = (2u << kLastValueFormat) - 2u;  // formats 1 to ASCII
    return a;
}

ModelEntry modelEntry(const ModelRow& row) {
    ModelEntry e;
    e.plcString = row.plcString;
    e.baudRate = 6;   // 9600 baud
    e.parity = 1;     // odd
    e.dataBits = 1;   // 8
    e.stopBits = 0;
    e.minNode = 1;    // the slave id
    e.maxNode = 90;
    e.defaultNode = 1;
    e.defaultArea = e.rdaArea = row.defaultArea;
    e.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    e.bitSeparator = ' ';
    return e;
}

// Model numbers start at 1. Zero or a number past the last model gives a null pointer, which both
// hooks test before they use the row.
const ModelRow* modelRow(WORD model) {
    return model >= 1 && model <= g_member.models.size() ? &g_member.models[model - 1] : nullptr;
}

// The user area's byte formats are not every model's.
bool refusesFormat(WORD model, WORD format, WORD area) {
    // An unknown model or area is not refused here, and that test must precede the array access.
    // For a known one, a byte format in the user area is refused when the model has no user bytes,
    // as with model 1 in the tests, where "V1400 1" falls back to the word.
    const ModelRow* row = modelRow(model);
    if (row == nullptr || area < 1 || area > g_member.areas.size()) return false;
    const bool byteFormat = format == kByteBin || format == kByteBcd;
    return byteFormat && g_member.areas[area - 1].userArea && !row->userBytes;
}

// Bytes 0 to 2 of the per-slave record follow the model (its port and line).
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    // For an unknown model the record is left as the caller passed it. Otherwise only bytes 0 to 3
    // are written.
    const ModelRow* row = modelRow(setup.common.model);
    if (row == nullptr) return;
    record[0] = row->interfaceByte;
    record[1] = record[2] = row->programmingPort;
    record[3] = 0;
}

}  // namespace

DriverDescription Ti305Description(const Member& member) {
    g_member = member;
    const std::size_t modelCount = member.models.size(), areaCount = member.areas.size();
    // The tables are static so that their storage outlives this call. Each is refilled on every
    // call, so no entry of an earlier member remains.
    static std::vector<ModelEntry> models;
    static std::vector<AreaEntry> areas;
    static std::vector<BYTE> access;
    static std::vector<AreaPrefix> prefixes;
    static std::vector<FormatEntry> formats;
    static std::vector<FormatAreaEntry> formatAreas;
    models.assign(modelCount + 1, ModelEntry{});
    // Row 0 and column 0 are spare so that numbers from 1 index directly: with ten areas, model 2
    // and area 5 meet at 2 x 11 + 5 = 27.
    areas.assign((modelCount + 1) * (areaCount + 1), AreaEntry{});
    access.assign(areaCount + 1, 0);
    // The prefixes are appended one by one, so without this a second call would add to the first
    // member's list.
    prefixes.clear();
    for (std::size_t m = 1; m <= modelCount; ++m) {
        models[m] = modelEntry(member.models[m - 1]);
        for (std::size_t a = 1; a <= areaCount; ++a)
            areas[m * (areaCount + 1) + a] = areaEntry(member.models[m - 1], static_cast<WORD>(a), member.areas[a - 1]);
    }
    for (std::size_t a = 1; a <= areaCount; ++a) {
        access[a] = member.areas[a - 1].readWrite ? kNumeric | kMessage | kAsciiField : 0;
        prefixes.push_back({member.areas[a - 1].prefix, static_cast<WORD>(a), 0, 0});
    }
    formats = makeFormats();
    formatAreas = makeFormatAreas(member.areas);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = static_cast<WORD>(modelCount);
    d.areaCount = static_cast<WORD>(areaCount);
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = member.familyText;
    // The test keeps models[0] from being read when a member lists no models.
    d.defaultPlcString = modelCount ? member.models[0].plcString : "";
    d.models = models;
    d.areas = areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.prefixes = prefixes;
    d.addressLayout = TenByteMember();
    d.formatIds = {kBit, kByteBin, kWordBin, kDwordBin, kAscii};
    // "V1400 1": a byte of a user word names its byte after the blank.
    d.variants.address.decimalByteSuffix = true;
    // Both hooks read g_member, which was set at the top of this function before the description
    // could be used.
    d.hooks.refusesFormat = refusesFormat;
    d.hooks.packProtocolParams = packProtocolParams;
    return d;
}

}  // namespace plc::ti305
