// P32MPLC079 "Electro Craft": iQ series drives. Inputs, outputs and the
// general, variable, bit and flag registers are numbered; the drive's named
// motion parameters are single cells. One-letter prefixes need their digits,
// so the longer names that start with the same letter reach their own areas.
#include "PrefixTableFamily.h"

namespace plc {
namespace {

using namespace prefixtable;

// The macro area is the last one, but the two numbers are set separately. An area added behind it
// raises kAreaCount and leaves kMacro at 45.
constexpr WORD kAreaCount = 45, kMacro = 45;

// Fields not named here keep the defaults of ModelRow. Area 4, the V registers, serves both as
// default and as reserved data area.
constexpr ModelRow kModels[] = {
    {},
    {.listText = "1) iQ Series",
     .plcString = "iQ Series",
     .defaultArea = 4,
     .rdaArea = 4,
     .rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32}},
};

constexpr DWORD kEveryFormat = 0x7FFE;  // formats 1 to 14

// The numbered registers: their offsets, and the read/write range two beyond.
constexpr DWORD registerCount(WORD a) {
    // Areas that fall to the default have no number, and area() turns the 0 into an empty offset
    // range.
    switch (a) {
    case 1: return 53;
    case 2: return 25;
    case 3: case 4: case 6: return 65;
    case 5: return 9;
    default: return 0;
    }
}

// Areas 1 (I), 7 (S) and 12 to 44 get no access bits. The macro area gets types 0 and 2, the same
// two that formatAreas opens for its ASCII text.
constexpr BYTE access(WORD a) {
    if ((a >= 2 && a <= 6) || (a >= 8 && a <= 11)) return kAllTypes;
    return a == kMacro ? kType0 | kType2 : 0;
}

// For area 1 the count of 53 gives offsets 1 to 53 and a valid range of 1 to 55. Area 12 has count
// 0, so all four bounds are 0.
constexpr AreaRow area(WORD a) {
    AreaRow r;
    r.projectCode = a;
    const DWORD count = registerCount(a);
    r.minOffset = r.validMinOffset = count ? 1 : 0;
    r.maxOffset = count;
    r.validMaxOffset = count ? count + 2 : 0;
    r.elementSize = 2;
    r.unitSize = a == kMacro ? 1 : 2;
    // ASCII is the default where a numeric field could not use a double word: formatAreas
    // withholds type 0 from that format in area 8 and in the macro area.
    r.defaultFormat = a == 8 || a == kMacro ? kAscii : kDword;
    r.special = a == 4;
    r.restricted = a == kMacro;
    r.access = access(a);
    r.readSpan = 1;
    r.optimizableFormats = kEveryFormat;
    return r;
}

// The table is computed at compile time from the area number alone; row 0 stays empty so that ids
// can be used as indexes.
constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> areas{};
    for (WORD a = 1; a <= kAreaCount; ++a) areas[a] = area(a);
    return areas;
}();

// Several areas share a prefix: the field's current one of them, else the lower id.
constexpr AreaPrefix kPrefixes[] = {
    {"I", 1, 0, 0},
    {"O", 2, 0, 0},
    {"G", 3, 0, 0},
    {"V", 4, 0, 0},
    {"B", 5, 0, 0},
    {"F", 6, 0, 0},
    {"S", 7, 0, 0},
    {"GEAR", 8, 0, 0},
    {"GEAR", 9, 0, 0},
    {"SLEW", 10, 0, 0},
    {"SLEW", 11, 0, 0},
    {"Adc1", 12, 0, 0},
    {"Adc2", 13, 0, 0},
    {"Adc3", 14, 0, 0},
    {"Adc4", 15, 0, 0},
    {"Adc5", 16, 0, 0},
    {"Fe", 17, 0, 0},
    {"Gpos", 18, 0, 0},
    {"l1p1", 19, 0, 0},
    {"l1p2", 20, 0, 0},
    {"l2p1", 21, 0, 0},
    {"l2p2", 22, 0, 0},
    {"Iave", 23, 0, 0},
    {"lcmd", 24, 0, 0},
    {"l1p1", 25, 0, 0},
    {"l1p2", 26, 0, 0},
    {"l2p1", 27, 0, 0},
    {"l2p2", 28, 0, 0},
    {"Lpos", 29, 0, 0},
    {"Pcmd", 30, 0, 0},
    {"Pext", 31, 0, 0},
    {"Pfe", 32, 0, 0},
    {"Pgen", 33, 0, 0},
    {"Pcmd", 34, 0, 0},
    {"Pjog", 35, 0, 0},
    {"Pos1", 36, 0, 0},
    {"Pos2", 37, 0, 0},
    {"Pos3", 38, 0, 0},
    {"Posn", 39, 0, 0},
    {"Pve1", 40, 0, 0},
    {"Rfdr", 41, 0, 0},
    {"Vcmd", 42, 0, 0},
    {"Vel1", 43, 0, 0},
    {"Vel2", 44, 0, 0},
    {"Cmd", 45, 0, 0},
};

// The common table comes first and single rows are then replaced, so the assignments must stay
// behind the call. The real format is emptied to size zero.
Formats formats() {
    Formats f = CommonFormats();
    constexpr BYTE kDecimal = 0x04;
    constexpr BYTE kScaled = kType0 | kType3 | kType4;
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kScaled);
    f[kReal] = FormatRow(0, 0);
    return f;
}

// The loop adds bits with an or, so the tag bit set first survives the later additions to the same
// cell.
void formatAreas(FormatAreas& t) {
    for (WORD a = 1; a <= kAreaCount; ++a) {
        for (WORD format = 1; format <= kFormatCount; ++format) {
            t.at(format, a).displayTypes |= kTag;
            t.at(format, a).numericBases |= 0x04 | 0x08;
        }
        // The skip comes after the inner loop, so the macro area still gets its tags and number
        // bases but no double words.
        if (a == kMacro) continue;
        BYTE dword = kType3 | kType4 | kType5 | kType6;
        // Area 8 loses types 0 and 1, area 10 loses type 1 only. Areas 9 and 11 share their
        // prefixes but keep both, so the two areas of a pair are not interchangeable.
        if (a != 8) dword |= kType0;
        if (a != 8 && a != 10) dword |= kType1;
        t.at(kDword, a).displayTypes |= dword;
        t.at(kDwordBcd, a).displayTypes |= kType3 | kType4 | kType5 | kType6;
    }
    // The bit lists overlap on purpose of the area: area 2 is in all three calls, area 7 only in
    // the second, so S bits serve type 1 alone besides tags.
    t.types({kBit}, {2, 5, 6}, kType0 | kType4);
    t.types({kBit}, {1, 2, 5, 6, 7}, kType1);
    t.types({kBit}, {1, 2}, kType3 | kType4);
    t.types({kAscii}, {kMacro}, kType0);
    // ASCII in type 2 is opened for areas 8 and 10, the ones held back from type 1 double words
    // above, and for the macro area.
    t.types({kAscii}, {8, 10, kMacro}, kType2);
}

}  // namespace

// The description is created on the first call and shared by all later ones. The lists refer to
// static tables, which outlive it.
const DriverDescription& driverDescription() {
    static const DriverDescription description = PrefixTableDescription({
        .protocol = 97,
        .familyText = "ELECTRO-CRAFT",
        .models = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .fallbackRdaArea = 4,
        .restrictedFilter = RestrictedFilter::OnlyWithSpecial,
        .restrictedLocksPage = false,
        .maxBitItems = 16,
    });
    return description;
}

}  // namespace plc
