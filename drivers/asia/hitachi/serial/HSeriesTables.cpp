// The memory model of the H, EH-150 and Micro-EH controllers on a serial
// line: 20 areas, the prefix table, the offset and part ranges of models 1
// to 19 and the formats.
#include <array>
#include <initializer_list>
#include <iterator>

#include "HSeriesTables.h"
#include "plcframework/DriverTables.h"

namespace plc::hitachi {
namespace {

// The numbers of models and areas also bound the checks in offsetOf and HAvailable.
constexpr WORD kModelCount = kHModelCount, kAreaCount = kHAreaCount, kMicroEh = 16;

// No area of the serial members mirrors bytes.
constexpr AreaRow bits(WORD code, BYTE radix, bool parts = false, DWORD min = 0) {
    return BitArea(code, radix, parts, false, min);
}
constexpr AreaRow words(WORD code, BYTE radix, bool parts = false, DWORD min = 0) {
    return WordArea(code, radix, parts, false, min);
}

using Offsets = std::array<DWORD, kAreaCount + 1>;
// Highest offsets by area number, with entry 0 unused. Where a range starts above 0 the entry is
// still the last offset, not a count: area 10 starts at 4096, so 4103 leaves 8 offsets.
constexpr Offsets kSmall = {0, 95, 7, 95, 7, 15, 1, 15, 1, 7, 4103, 255, 1983, 2047, 1023, 61951, 255, 511, 511, 127, 127};
constexpr Offsets kLarge = {0, 95, 9, 95, 9, 95, 9, 95, 9, 1023, 5119, 1023, 1983, 2047, 50175, 61951, 255, 511, 511, 511, 511};
constexpr Offsets kEh = {0, 95, 7, 95, 7, 95, 7, 95, 7, 1023, 5119, 1023, 1983, 2047, 4095, 61951, 255, 511, 511, 511, 511};
// Areas 9 and 10 hold 0 because HAvailable refuses them for this model.
constexpr Offsets kMicro = {0, 95, 7, 95, 7, 15, 1, 15, 1, 0, 0, 1023, 1983, 2047, 4095, 61951, 255, 511, 511, 511, 511};

// The model's highest offsets; `valid`: those a writing field may use.
DWORD offsetOf(WORD model, WORD area, bool valid) {
    // Model and area are checked first, as they index the tables below; anything outside gives 0.
    if (model < 1 || model > kModelCount || area < 1 || area > kAreaCount) return 0;
    switch (model) {
    case 1: return kSmall[area];
    // With `valid` false areas 9 and 10 reach 1023 and 5119; with it true they keep the smaller 7
    // and 4103 of kSmall.
    case 2: return valid ? kSmall[area] : area == 9 ? 1023 : area == 10 ? 5119 : kSmall[area];
    case 6: return valid && (area == 5 || area == 7) ? 15 : kLarge[area];
    case 11: return kEh[area];
    // Models 12 to 15, 18 and 19 differ from kEh in area 14 alone: model 12 gives 8191 there, but
    // 1023 in area 9 like model 11.
    case 12: return area == 14 ? 8191 : kEh[area];
    case 13: return area == 14 ? 17407 : kEh[area];
    case 14: case 18: return area == 14 ? 22527 : kEh[area];
    case 15: case 19: return area == 14 ? 50175 : kEh[area];
    case kMicroEh: return kMicro[area];
    case 17: return area == 17 || area == 18 ? 2047 : kLarge[area];
    default: return kLarge[area];
    }
}
}  // namespace

// Indexed by area number, hence the empty first row. Several areas share a code and are told apart
// by offset: 9 and 10 both have 11, the second starting at 4096. Areas 12 and 13 split at 1984 in
// the same way, while 14 and 15 split at 61440.
const AreaRow kHAreas[kHAreaCount + 1] = {
    {},
    bits(0, 10, true), words(8, 10, true), bits(1, 10, true), words(9, 10, true),   // 1-4
    bits(0, 10, true), words(8, 10, true), bits(1, 10, true), words(9, 10, true),   // 5-8
    words(11, 16), words(11, 16, false, 4096), words(12, 16),                       // 9-11
    bits(2, 16), bits(2, 16, false, 1984), words(10, 16), words(10, 16, false, 61440),  // 12-15
    bits(5, 10), words(13, 10), bits(6, 10), bits(14, 10), bits(15, 10),            // 16-20
};

// One text may stand for two areas and then has a row for each, the lower area first, as R for 12
// and 13. Rows with a format tie the text to it: L is BIT, WL is WORD and DL is DWORD in the same
// areas 9 and 10.
const AreaPrefix kHPrefixes[kHPrefixCount] = {
    {"X0", 1, 0, 0}, {"WX0", 2, 0, 0}, {"Y0", 3, 0, 0}, {"WY0", 4, 0, 0},
    {"X", 5, 0, 0},  {"WX", 6, 0, 0},  {"Y", 7, 0, 0},  {"WY", 8, 0, 0},
    {"L", 9, 1, kBit}, {"L", 10, 1, kBit}, {"WL", 9, 1, kWord}, {"WL", 10, 1, kWord},
    {"DL", 9, 1, kDword}, {"DL", 10, 1, kDword}, {"WL", 9, 0, 0}, {"WL", 10, 0, 0},
    {"M", 11, 1, kBit}, {"WM", 11, 1, kWord}, {"DM", 11, 1, kDword}, {"WM", 11, 0, 0},
    {"R", 12, 0, 0}, {"R", 13, 0, 0},
    {"WR", 14, 1, kWord}, {"WR", 15, 1, kWord}, {"DR", 14, 1, kDword}, {"DR", 15, 1, kDword},
    {"WR", 14, 0, 0}, {"WR", 15, 0, 0},
    {"TD", 16, 0, 0}, {"TC", 17, 0, 0}, {"CL", 18, 0, 0}, {"DIF", 19, 0, 0}, {"DFN", 20, 0, 0},
};
static_assert(std::size(kHPrefixes) == kHPrefixCount);

DWORD HMaxOffset(WORD model, WORD area) { return offsetOf(model, area, false); }

bool HAvailable(WORD model, WORD area) {
    if (model < 1 || model > kModelCount || area < 1 || area > kAreaCount) return false;
    return model != kMicroEh || (area != 9 && area != 10);
}
bool HAvailableSpecial(WORD model, WORD area) { return model >= 1 && model <= kModelCount && area == 11; }

// Areas 1 to 8 have a unit and a slot, but only 5 to 8 have a master number as well.
bool HHasPart(WORD area, Part part) { return part == Part::Master ? area >= 5 && area <= 8 : area >= 1 && area <= 8; }

// The master range is the same for all models. For unit and slot, areas 1 to 4 use the first pair
// and the others the second: on model 6 the unit runs from 0 to 2 in area 1, but from 0 to 9 in
// area 5.
PartRange HPartRange(WORD model, WORD area, Part part) {
    if (part == Part::Master) return {1, 4};
    struct Pair {
        BYTE unit, slot;
    };
    Pair io{}, remote{};
    switch (model) {
    case 1: case 2: case 16: io = {2, 7}; remote = {7, 7}; break;
    case 3: case 7: io = {0, 8}; remote = {9, 9}; break;
    case 4: case 8: io = {1, 10}; remote = {9, 9}; break;
    case 5: case 10: case 17: io = {5, 10}; remote = {9, 9}; break;
    case 6: io = {2, 9}; remote = {9, 9}; break;
    case 9: io = {3, 10}; remote = {9, 9}; break;
    case 18: io = remote = {2, 10}; break;
    case 19: io = remote = {4, 10}; break;
    default: io = remote = {1, 7}; break;  // models 11 to 15
    }
    const Pair& p = area <= 4 ? io : remote;
    return {0, part == Part::Unit ? p.unit : p.slot};
}

// Both arrays are indexed by the id and hold 15 entries, so it must not exceed 14. Ids 8 and 9
// have a byte size of 0 yet a project code of 4.
FormatEntry HFormat(WORD id) {
    static constexpr BYTE sizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 0, 0, 0, 0, 0, 0};
    static constexpr BYTE classes[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 0, 0, 0, 0};
    FormatEntry f;
    f.byteSize = sizes[id];
    f.projectCode = classes[id];
    f.bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    // The range test relies on the format ids from kWord to kDwordBcd being consecutive.
    const bool scaled = id >= kWord && id <= kDwordBcd;
    f.fixedPointBases = scaled ? 0x04 : 0;
    f.scalingDisplayTypes = scaled ? 0x19 : 0;
    f.displayForms = CommonDisplayForms();
    return f;
}

void HFormatAreas(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& t) {
    const std::initializer_list<WORD> wordAreas = {2, 4, 6, 8, 9, 10, 11, 14, 15, 17};
    const std::initializer_list<WORD> bitAreas = {1, 3, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20};
    // Differs from bitAreas on purpose of its own mask 0x80: it adds the word areas 2, 4, 6 and 8
    // and leaves out 13 and 15.
    const std::initializer_list<WORD> tagBits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 19, 20};
    t.types({kBit}, bitAreas, 0x01 | 0x02 | 0x60);
    t.types({kBit}, tagBits, 0x80);
    t.types({kWord, kDword}, wordAreas, 0x01 | 0x02 | 0x18 | 0x60 | 0x80);
    t.types({kWordBcd, kDwordBcd}, wordAreas, 0x01);
    t.types({kAscii, kAsciiInv}, wordAreas, 0x04);
    // Each format gets base 0x04 in each area, even where no type was entered above; WORD and
    // DWORD get 0x08 too.
    for (WORD area = 1; area <= kAreaCount; ++area) {
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, 0x04);
        t.bases({kWord, kDword}, {area}, 0x08);
    }
}

// Bits 1 to 14 are set, bit 0 is not; areas 16, 18, 19 and 20 get none.
DWORD HOptimizableFormats(WORD area) { return area <= 15 || area == 17 ? 0x7FFE : 0; }
// Areas 1, 2, 5 and 6, those with the X and WX prefixes, get 0.
BYTE HWriteAccess(WORD area) { return area == 3 || area == 4 || (area >= 7 && area <= 20) ? 0x47 : 0; }

const WORD kHBitDigitAreas[3] = {9, 10, 11};

// Areas 10, 13 and 15 start above offset 0 and so get no block size; area 12, whose offsets run on
// into 13, gets none either.
WORD HWriteBlockSize(WORD area) { return area == 10 || area == 12 || area == 13 || area == 15 ? 0 : 60; }

}  // namespace plc::hitachi
