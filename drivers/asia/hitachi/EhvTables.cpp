// The memory model of the H, EH-150 and EHV controllers as the Ethernet
// members see it: 36 areas, the prefix table, the offset and part ranges of
// models 1 to 13 and of the groups after them, and the formats.
#include <initializer_list>
#include <iterator>

#include "EhvTables.h"
#include "plcframework/DriverTables.h"

namespace plc::hitachi {
namespace {

// Supplies the fixed rows and lookup functions that a Member points at, so that family code can
// ask about a model and an area without knowing the controller. The area number, 1 to 36, is the
// key shared by the rows, the prefixes, the ranges, the format lists and the write and read masks,
// so renumbering an area means changing all of them together. Offset limits go from the model
// through its group to a column, while part ranges and availability test the model number itself.
// EhMember ties the pieces into one Member, and EhFormatAreas fills a table its caller owns.
constexpr AreaRow bits(WORD code, BYTE radix, bool parts = false, bool swapped = false, DWORD min = 0) {
    return BitArea(code, radix, parts, swapped, min);
}
constexpr AreaRow words(WORD code, BYTE radix, bool parts = false, bool swapped = false, DWORD min = 0) {
    return WordArea(code, radix, parts, swapped, min);
}
// The bit-specified word areas count bits of words: no word of their own.
constexpr AreaRow wordBits(WORD code) {
    // The radix is 16 so that the last hex digit of an offset is the bit and the digits before it
    // the word: offset 105 hex is bit 5 of word 10 hex.
    AreaRow row = bits(code, 16);
    row.wordSize = 0;
    return row;
}

// Offset ranges follow the model's group.
enum Group { A, B, C, D, E, F, G };
// Indexed by model number, with entry 0 only a filler. Models 14 to 20 fall in group F, 21 and 22
// in G. The enum's order is also the column order of the lists in EhMaxOffset, so a new group
// needs a value in each of those lists.
constexpr Group kGroups[] = {A, A, A, A, A, A, A, A, B, C, D, E, C, D, F, F, F, F, F, F, F, G, G};

}  // namespace

// A row's position is its area number, so rows cannot be moved or inserted in the middle. Several
// areas can be slices of one memory: 9, 10 and 22 to 27 share project code 11 and differ in their
// lowest offset, which goes up in steps of 4096 from 0 to 28672. Areas 12 and 13 split code 2 at
// offset 1984 in the same way.
const AreaRow kEhAreas[kEhAreaCount + 1] = {
    {},
    bits(0, 10, true, true),  words(8, 10, true),  bits(1, 10, true, true),  words(9, 10, true),   // 1-4
    bits(0, 10, true),        words(8, 10, true),  bits(1, 10, true),        words(9, 10, true),   // 5-8
    words(11, 16), words(11, 16, false, false, 4096), words(12, 16),                               // 9-11
    bits(2, 16), bits(2, 16, false, false, 1984),                                                  // 12-13
    words(10, 16, false, true), words(10, 16, false, true, 61440),                                 // 14-15
    bits(5, 10), words(13, 10), bits(6, 10), bits(14, 10), bits(15, 10), words(16, 10),            // 16-21
    words(11, 16, false, false, 8192), words(11, 16, false, false, 12288),                         // 22-23
    words(11, 16, false, false, 16384), words(11, 16, false, false, 20480),                        // 24-25
    words(11, 16, false, false, 24576), words(11, 16, false, false, 28672),                        // 26-27
    words(32, 16, false, true), words(36, 16, false, true),                                        // 28-29
    wordBits(42), wordBits(45), wordBits(46),                                                      // 30-32
    bits(48, 16, true, true), bits(49, 16, true, true), words(56, 16, true), words(57, 16, true),  // 33-36
};

// Each row holds the text, its area, its kind and a format. Kind 1 applies to values as wide as
// that format, kind 0 is the text used whatever the format. The first fitting row of an area wins.
// Area 14, for instance, has WR for words, DR for double words and a kind 0 WR that also serves
// its bits.
const AreaPrefix kEhPrefixes[kEhPrefixCount] = {
    {"X0", 1, 0, 0}, {"Y0", 3, 0, 0}, {"X", 5, 0, 0}, {"Y", 7, 0, 0},
    {"L", 9, 1, kBit}, {"L", 10, 1, kBit}, {"WL", 9, 1, kWord}, {"WL", 10, 1, kWord},
    {"DL", 9, 1, kDword}, {"DL", 10, 1, kDword}, {"WL", 9, 0, 0}, {"WL", 10, 0, 0},
    {"M", 11, 1, kBit}, {"WM", 11, 1, kWord}, {"DM", 11, 1, kDword}, {"WM", 11, 0, 0},
    {"R", 12, 0, 0}, {"R", 13, 0, 0},
    {"WR", 14, 1, kWord}, {"WR", 15, 1, kWord}, {"DR", 14, 1, kDword}, {"DR", 15, 1, kDword},
    {"WR", 14, 0, 0}, {"WR", 15, 0, 0},
    {"TD", 16, 0, 0}, {"TC", 17, 0, 0}, {"CL", 18, 0, 0}, {"DIF", 19, 0, 0}, {"DFN", 20, 0, 0}, {"IM", 21, 0, 0},
    {"L", 22, 1, kBit}, {"L", 23, 1, kBit}, {"L", 24, 1, kBit}, {"L", 25, 1, kBit}, {"L", 26, 1, kBit},
    {"L", 27, 1, kBit},
    {"WL", 22, 1, kWord}, {"WL", 23, 1, kWord}, {"WL", 24, 1, kWord}, {"WL", 25, 1, kWord}, {"WL", 26, 1, kWord},
    {"WL", 27, 1, kWord},
    {"DL", 22, 1, kDword}, {"DL", 23, 1, kDword}, {"DL", 24, 1, kDword}, {"DL", 25, 1, kDword},
    {"DL", 26, 1, kDword}, {"DL", 27, 1, kDword},
    {"WL", 22, 0, 0}, {"WL", 23, 0, 0}, {"WL", 24, 0, 0}, {"WL", 25, 0, 0}, {"WL", 26, 0, 0}, {"WL", 27, 0, 0},
    {"WPb", 29, 0, 0}, {"WR", 30, 0, 0}, {"WN", 31, 0, 0}, {"WP", 32, 0, 0}, {"EX", 33, 0, 0}, {"EY", 34, 0, 0},
    {"WN", 28, 1, kWord}, {"DN", 28, 1, kDword},
    {"WX0", 2, 1, kWord}, {"DX0", 2, 1, kDword}, {"WY0", 4, 1, kWord}, {"DY0", 4, 1, kDword},
    {"WX", 6, 1, kWord}, {"DX", 6, 1, kDword}, {"WY", 8, 1, kWord}, {"DY", 8, 1, kDword},
    {"WEX", 35, 1, kWord}, {"DEX", 35, 1, kDword}, {"WEY", 36, 1, kWord}, {"DEY", 36, 1, kDword},
};
static_assert(std::size(kEhPrefixes) == kEhPrefixCount);

// Models 1 to 13 have areas 1 to 21. Later models lose 5 to 8 and gain 22 to 28 and 33 to 36.
bool EhAvailable(WORD model, WORD area) {
    if (model < 1 || model > 22 || area < 1 || area > 36) return false;
    if (model <= 13) return area <= 21;
    return area <= 4 || (area >= 9 && area <= 28) || area >= 33;
}
bool EhAvailableSpecial(WORD model, WORD area) { return model >= 1 && model <= 22 && (area == 11 || area == 21); }

// Gives the highest offset, inclusive, in the area's own unit: bits for a bit area, words for a
// word area. A model or area outside the tables gives 0, and that test must come first because
// both numbers index arrays below.
DWORD EhMaxOffset(WORD model, WORD area) {
    if (model < 1 || model > 22 || area < 1 || area > 36) return 0;
    const Group g = kGroups[model];
    // Picks the column of the model's group. The list is indexed unchecked, so it has to hold
    // seven values, A to G.
    const auto by = [g](std::initializer_list<DWORD> perGroup) { return perGroup.begin()[g]; };
    switch (area) {
    case 1: case 3: return by({95, 95, 95, 95, 95, 327519, 95});
    case 2: case 4: return by({9, 7, 7, 7, 9, 20473, 9});
    case 5: case 7: return by({95, 95, 95, 95, 95, 0, 0});
    case 6: case 8: return by({9, 7, 7, 7, 9, 0, 0});
    case 9: return 1023;
    case 10: return 5119;
    case 11: return by({1023, 1023, 1023, 1023, 1023, 32767, 32767});
    case 12: return 1983;
    case 13: return by({2047, 2047, 2047, 2047, 2047, 4095, 4095});
    // Area 14 ends at 61439 in groups F and G, right before area 15 begins at 61440. In the other
    // groups a gap lies between the two.
    case 14: return by({50175, 17407, 22527, 50175, 50175, 61439, 61439});
    case 15: return by({61951, 61951, 61951, 61951, 61951, 65535, 65535});
    case 16: return by({255, 255, 255, 255, 255, 2559, 2559});
    case 17: case 18: return by({511, 511, 511, 511, 2047, 2559, 2559});
    case 19: case 20: return 511;
    case 21: return 100;
    case 28: return g == G ? 32767 : 131071;
    case 29: case 32: return 0;
    // Bit offsets, 16 to a word: area 31 reaches (131071 + 1) * 16 - 1 = 2097151, the last bit of
    // the largest area 28.
    case 30: return 1048575;
    case 31: return 2097151;
    // Areas 33 and 34 count the bits of the words in 35 and 36, so the limits must change
    // together: 16 words give 256 bits, and 23168 words give 370688.
    case 33: case 34: return g == G ? 255 : 370687;
    case 35: case 36: return g == G ? 15 : 23167;
    // Areas 22 to 27 each hold 1024 words from their lowest offset on, so area 22 runs from 8192
    // to 9215.
    default: return kEhAreas[area].minOffset + 1023;  // link loops 3 to 8
    }
}

// Limits of the master, unit and slot numbers, both ends inclusive. An address text gives each
// part one hex digit, so no maximum may exceed 15; a slot of 10 is written A.
PartRange EhPartRange(WORD model, WORD area, Part part) {
    struct Ranges {
        PartRange master, unit, slot;
    };
    Ranges r{};
    if (area <= 4) {
        switch (model) {
        case 1: case 4: r = {{0, 0}, {0, 0}, {0, 8}}; break;
        case 2: case 5: r = {{0, 0}, {0, 1}, {0, 10}}; break;
        case 3: case 7: case 11: r = {{0, 0}, {0, 5}, {0, 10}}; break;
        case 6: r = {{0, 0}, {0, 3}, {0, 10}}; break;
        case 8: case 9: case 10: r = {{0, 0}, {0, 1}, {0, 7}}; break;
        case 12: r = {{0, 0}, {0, 2}, {0, 10}}; break;
        case 21: case 22: r = {{0, 4}, {0, 15}, {0, 15}}; break;
        // Models 13 to 20 end up here.
        default: r = {{0, 0}, {0, 4}, {0, 10}}; break;
        }
    } else if (area <= 8) {
        // The master starts at 1 in areas 5 to 8, which keeps their X and Y texts apart from the
        // X0 and Y0 of areas 1 to 4.
        if (model <= 7 || model == 11) r = {{1, 4}, {0, 9}, {0, 9}};
        else if (model <= 10) r = {{1, 4}, {0, 1}, {0, 7}};
        else if (model == 12) r = {{1, 4}, {0, 2}, {0, 10}};
        else r = {{1, 4}, {0, 4}, {0, 10}};
    } else {
        // Of the areas that get here, only 33 to 36 have rows with parts, so the range matters for
        // those alone.
        r = model >= 21 ? Ranges{{0, 5}, {0, 10}, {0, 7}} : Ranges{{1, 4}, {0, 0}, {0, 0}};
    }
    return part == Part::Master ? r.master : part == Part::Unit ? r.unit : r.slot;
}

// The EHV models print timer and counter numbers in hexadecimal.
BYTE EhOffsetRadix(WORD model, WORD area) {
    // On model 21 areas 19 and 20 stay decimal; on model 22 they turn hexadecimal with the rest.
    // The fallback indexes the rows directly, so the area must not exceed 36.
    if ((model == 21 && area >= 16 && area <= 18) || (model == 22 && area >= 16 && area <= 20)) return 16;
    return kEhAreas[area].radix;
}

// Describes one format; the id indexes arrays of 15 entries and must stay within 0 to 14. Ids
// without a Format name get size 0. FLOAT has the size and the project class of a DWORD, so only
// `isFloat` tells the two apart.
FormatEntry EhFormat(WORD id) {
    static constexpr BYTE sizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 0, 4, 0, 0, 0, 0};
    static constexpr BYTE classes[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 3, 0, 0, 0, 0};
    FormatEntry f;
    f.byteSize = sizes[id];
    f.projectCode = classes[id];
    f.bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    f.isFloat = id == kFloat;
    f.swapped = id == kWord || id == kWordBcd || id == kDword || id == kDwordBcd || id == kFloat;
    // True for WORD, DWORD, their BCD forms and FLOAT, which relies on those four ids being
    // consecutive, 4 to 7.
    const bool scaled = id >= kWord && id <= kDwordBcd ? true : id == kFloat;
    f.fixedPointBases = scaled ? 0x04 : 0;
    f.scalingDisplayTypes = scaled ? 0x19 : 0;
    f.displayForms = CommonDisplayForms(id == kFloat ? 4 : 0);
    return f;
}

// Records which display types may show a format in an area. Each mask has bit t set for display
// type t, so `bars` stands for types 3 and 4 and `graphics` for 5 and 6.
void EhFormatAreas(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& t) {
    const std::initializer_list<WORD> wordAreas = {2, 4, 6, 8, 9, 10, 11, 14, 15, 17, 21, 22, 23, 24, 25, 26,
                                                       27, 28, 29, 35, 36};
    const std::initializer_list<WORD> upper = {21, 22, 23, 24, 25, 26, 27, 28, 29, 35, 36};
    const std::initializer_list<WORD> bit0 = {1, 3, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23,
                                                  24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36};
    // The same areas as `bit0` without 14 and 28.
    const std::initializer_list<WORD> bit1 = {1, 3, 5, 7, 9, 10, 11, 12, 13, 15, 16, 18, 19, 20, 21, 22, 23, 24,
                                                  25, 26, 27, 30, 31, 32, 33, 34, 35, 36};
    const std::initializer_list<WORD> tagBits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 19, 20, 21,
                                                     22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    constexpr BYTE type0 = 0x01, type1 = 0x02, type2 = 0x04, bars = 0x18, graphics = 0x60, tag = 0x80;
    t.types({kBit}, bit0, type0);
    t.types({kBit}, bit1, type1 | graphics);
    t.types({kBit}, tagBits, tag);
    t.types({kByte, kByteBcd}, {21}, type0 | type1);
    t.types({kByte, kByteBcd}, upper, bars | graphics);
    t.types({kByte}, upper, tag);
    t.types({kWord, kDword}, wordAreas, type0 | type1 | bars | graphics | tag);
    t.types({kWordBcd, kDwordBcd}, wordAreas, type0);
    t.types({kWordBcd, kDwordBcd}, upper, type1 | bars | graphics);
    t.types({kFloat}, wordAreas, type0 | tag);
    // The word areas again, but without area 21.
    t.types({kAscii, kAsciiInv}, {2, 4, 6, 8, 9, 10, 11, 14, 15, 17, 22, 23, 24, 25, 26, 27, 28, 29, 35, 36}, type2);
    for (WORD area = 1; area <= 36; ++area) {
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, 0x04);
        t.bases({kWord, kDword}, {area}, 0x08);
        if (area >= 21) t.bases({kByte}, {area}, 0x08);
    }
}

// Block reads: the word areas take every format, the bit areas a BIT.
DWORD EhOptimizableFormats(WORD area) {
    // Bit f stands for format f. Ids start at 1, so bit 0 stays clear and bits 1 to 14 are set.
    constexpr DWORD every = 0x7FFE, bit = 1u << kBit;
    // Bit areas 12, 13, 30 to 34 get the full mask too. What is left is 1, 3, 5 and 7, which take
    // a BIT, and 16, 18, 19 and 20, whose mask of 0 lets no format join.
    if (area >= 21 || area == 17 || (area >= 8 && area <= 15) || (area <= 7 && area % 2 == 0)) return every;
    return area <= 15 ? bit : 0;
}

const WORD kEhBitDigitAreas[9] = {9, 10, 11, 22, 23, 24, 25, 26, 27};
const WORD kEhDottedBitAreas[4] = {14, 15, 28, 29};
// The order counts: the address text code adds an entry's position to 30, so 14 gives area 30, 28
// gives 31 and 29 gives 32.
const WORD kEhBitOfWordAreas[3] = {14, 28, 29};

// NUMERIC, MESSAGE, ASCII and TOUCH GRAPHICS fields write outputs and
// internal areas, never inputs.
BYTE EhWriteAccess(WORD area) {
    // Bits 0, 1, 2 and 6, one for each display type that may write.
    constexpr BYTE writers = 0x47;
    const bool writable = area == 3 || area == 4 || (area >= 7 && area <= 32) || area == 34 || area == 36;
    return writable ? writers : 0;
}

// Leaves protocol, model count, default model and model texts at their defaults for the caller to
// fill in. The spans refer to the static tables above, so the returned value can be copied freely.
Member EhMember() {
    Member m;
    m.areaCount = static_cast<WORD>(kEhAreaCount);
    // The span has 37 entries, one more than `areaCount`, because entry 0 is the unused row.
    m.areas = kEhAreas;
    m.prefixes = kEhPrefixes;
    m.available = EhAvailable;
    m.availableSpecial = EhAvailableSpecial;
    m.maxOffset = EhMaxOffset;
    m.partRange = EhPartRange;
    m.offsetRadix = EhOffsetRadix;
    m.format = EhFormat;
    m.formatAreas = EhFormatAreas;
    m.optimizableFormats = EhOptimizableFormats;
    m.writeAccess = EhWriteAccess;
    m.bitDigitAreas = kEhBitDigitAreas;
    m.dottedBitAreas = kEhDottedBitAreas;
    m.bitOfWordAreas = kEhBitOfWordAreas;
    m.flippedBitAreas = kEhBitDigitAreas;
    return m;
}

}  // namespace plc::hitachi
