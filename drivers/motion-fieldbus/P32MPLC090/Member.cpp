// P32MPLC090 "BRU + Link": BRU servo drives of the Ultra series. Each area
// is one of the drive's named parameters, addressed by its mnemonic and
// register numbers in a 16-character prefix; a few parameters are indexed
// (an offset after the prefix). The columns of the areas follow rules over
// lists of area ids, as the drive's documentation gives them.
#include <algorithm>
#include <initializer_list>

#include "PrefixTableFamily.h"

namespace plc {
namespace {

using namespace prefixtable;

constexpr WORD kAreaCount = 101;

constexpr ModelRow kModels[] = {
    {},
    {.listText = "1) BRU Series",
     .plcString = "Ultra Series",
     .defaultArea = 1,
     .rdaArea = 4,
     .rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32}},
};

using Ids = std::initializer_list<WORD>;
constexpr bool in(Ids ids, WORD area) { return std::find(ids.begin(), ids.end(), area) != ids.end(); }
// The ids first..last.
struct Span {
    WORD first, last;
};
constexpr bool in(std::initializer_list<Span> spans, WORD area) {
    for (const Span& s : spans)
        if (area >= s.first && area <= s.last) return true;
    return false;
}

// Display types that may read and write the parameter.
constexpr BYTE access(WORD a) {
    BYTE bits = 0;
    const Ids readOnly = {1, 9, 10, 11, 14, 15, 17, 18, 19, 38, 42, 56, 58, 59, 60, 62, 81, 93, 94, 95, 99, 101};
    if (!in(readOnly, a)) bits |= kType0;
    if (!in(readOnly, a) || a == 10 || a == 11) bits |= in({4, 8}, a) ? 0 : kType1;
    if (in({37, 44, 45}, a)) bits |= kType2;
    if (in({20, 21}, a)) bits |= kType5 | kType6;
    return bits;
}

constexpr AreaRow area(WORD a) {
    AreaRow r;
    r.projectCode = a;
    // A single offset 0, except the indexed parameters.
    if (in({5, 13, 16, 33, 48, 49}, a)) r.maxOffset = 8;
    if (in({22, 30, 50, 51, 52, 53}, a)) r.maxOffset = 9;
    if (a == 26) r.maxOffset = 7;
    if (a == 100) r.maxOffset = 40;
    r.validMaxOffset = r.maxOffset;
    if (in({1, 2, 3, 4, 6, 20, 21}, a)) r.validMaxOffset = 1;
    if (in({5, 13}, a)) r.validMaxOffset = 9;
    r.elementSize = in({5, 13, 22, 33, 50, 51, 52, 53, 99, 100}, a) ? 4 : 2;
    r.unitSize = in({44, 45}, a) ? 1 : r.elementSize;
    r.defaultFormat = in({44, 45}, a) ? kAscii
                      : in({9,  10, 11, 12, 15, 17, 18, 31, 32, 35, 40, 50, 51, 52, 53, 59,
                            60, 62, 69, 75, 76, 78, 85, 91, 92, 94, 100, 101},
                           a)
                          ? kDword
                          : kWord;
    r.offered = !in({97, 98, 99, 101}, a);
    r.special = a <= 97;
    r.restricted = in({37, 44, 45, 47}, a);
    r.bias = a == 100 ? 8 : 0;
    r.readSpan = a == 45 ? 60 : 2;
    r.access = access(a);
    return r;
}

constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> areas{};
    for (WORD a = 1; a <= kAreaCount; ++a) areas[a] = area(a);
    return areas;
}();

constexpr AreaPrefix kPrefixes[] = {
    {"MV   14C        ", 1, 0, 0},
    {"SPE  129 12A    ", 2, 0, 0},
    {"VSP  125 126    ", 3, 0, 0},
    {"FS   135        ", 4, 0, 0},
    {"IT   1D4 1D5    ", 5, 0, 0},
    {"HE   121 122    ", 6, 0, 0},
    {"SE   048 049    ", 7, 0, 0},
    {"SR   046 047    ", 8, 0, 0},
    {"P    147        ", 9, 0, 0},
    {"MP   145        ", 10, 0, 0},
    {"PE   148        ", 11, 0, 0},
    {"VE   14D        ", 12, 0, 0},
    {"IP   1D6 1D7    ", 13, 0, 0},
    {"RAC  14F        ", 14, 0, 0},
    {"RAMC 159        ", 15, 0, 0},
    {"HIS  1B0 1B1    ", 16, 0, 0},
    {"IC   13F        ", 17, 0, 0},
    {"DOS  138        ", 18, 0, 0},
    {"DIS  137        ", 19, 0, 0},
    {"S1   134        ", 20, 0, 0},
    {"S2   134        ", 21, 0, 0},
    {"IRD  1B6 1B7    ", 22, 0, 0},
    {"AHF  1C2 1C3    ", 23, 0, 0},
    {"SA   127 128    ", 24, 0, 0},
    {"DM   0F4 0F5    ", 25, 0, 0},
    {"TP   0F8 0F9    ", 26, 0, 0},
    {"GM   042 043    ", 27, 0, 0},
    {"GM   042 043    ", 28, 0, 0},
    {"TSG  01F 020    ", 29, 0, 0},
    {"ITY  1B2 1B3    ", 30, 0, 0},
    {"FS   135        ", 31, 0, 0},
    {"VEL  05A 05B    ", 32, 0, 0},
    {"VP   0F6 0F7    ", 33, 0, 0},
    {"CS   0F2 0F3    ", 34, 0, 0},
    {"CD   1AC 1AD    ", 35, 0, 0},
    {"HT   1C4 1C5    ", 36, 0, 0},
    {"DH   12F        ", 37, 0, 0},
    {"OMS  104        ", 38, 0, 0},
    {"TS   123 124    ", 39, 0, 0},
    {"HP   1CC 1CD    ", 40, 0, 0},
    {"AALE 1A2 1A3    ", 41, 0, 0},
    {"RS   136        ", 42, 0, 0},
    {"OM   102 103    ", 43, 0, 0},
    {"Reset Faults    ", 44, 0, 0},
    {"Reset Drive     ", 45, 0, 0},
    {"HIEF 12C 12D    ", 46, 0, 0},
    {"SI       12E    ", 47, 0, 0},
    {"BC   1C0 1C1    ", 48, 0, 0},
    {"ID   1BE 1BF    ", 49, 0, 0},
    {"IDP  1B4 1B5    ", 50, 0, 0},
    {"IV   1B8 1B9    ", 51, 0, 0},
    {"IA   1BA 1BB    ", 52, 0, 0},
    {"ID   1BC 1BD    ", 53, 0, 0},
    {"ASIF 0EE 0EF    ", 54, 0, 0},
    {"HI   1B0 1B1    ", 55, 0, 0},
    {"HIN  13E        ", 56, 0, 0},
    {"IO   0B0 0B1    ", 57, 0, 0},
    {"MIP  117        ", 58, 0, 0},
    {"RVC  14B        ", 59, 0, 0},
    {"RMV  14C        ", 60, 0, 0},
    {"VET  05C 05D    ", 61, 0, 0},
    {"RMP  146        ", 62, 0, 0},
    {"BEID 0CE 0CF    ", 63, 0, 0},
    {"BAD  0CC 0CD    ", 64, 0, 0},
    {"MRD  044 045    ", 65, 0, 0},
    {"MFD  1AA 1AB    ", 66, 0, 0},
    {"PALE 1A4 1A5    ", 67, 0, 0},
    {"ODM  0BE 0BF    ", 68, 0, 0},
    {"OCS  0BC 0BD    ", 69, 0, 0},
    {"PWS  03A 03B    ", 70, 0, 0},
    {"PLPG 030 031    ", 71, 0, 0},
    {"PLIG 032 033    ", 72, 0, 0},
    {"PLFG 036 037    ", 73, 0, 0},
    {"PLDG 034 035    ", 74, 0, 0},
    {"PET  040 041    ", 75, 0, 0},
    {"PEL  03E 03F    ", 76, 0, 0},
    {"VLDG 04E 04F    ", 77, 0, 0},
    {"VLPG 04A 04B    ", 78, 0, 0},
    {"VLIG 04C 04D    ", 79, 0, 0},
    {"AO   144        ", 80, 0, 0},
    {"OOWM 0C6 0C7    ", 81, 0, 0},
    {"HSBO 1D8 1D9    ", 82, 0, 0},
    {"HOMD 1CA 1CB    ", 83, 0, 0},
    {"OL   054 055    ", 84, 0, 0},
    {"PS   001        ", 85, 0, 0},
    {"SWS  052 053    ", 86, 0, 0},
    {"ZSL  050 051    ", 87, 0, 0},
    {"ASL  056 057    ", 88, 0, 0},
    {"HA   1C8 1C9    ", 89, 0, 0},
    {"PDL  100 101    ", 90, 0, 0},
    {"PAL  0FE 0FF    ", 91, 0, 0},
    {"HV   1C6 1C7    ", 92, 0, 0},
    {"CC   14E        ", 93, 0, 0},
    {"CI   141        ", 94, 0, 0},
    {"PCL  07A 07B    ", 95, 0, 0},
    {"IZ   038 039    ", 96, 0, 0},
    {"FC   07E 07F    ", 97, 0, 0},
    {"BFW  003        ", 98, 0, 0},
    {"MFW  002        ", 99, 0, 0},
    {"INV             ", 100, 0, 0},
    {"SP2             ", 101, 0, 0},
};

Formats formats() {
    Formats f = CommonFormats();
    constexpr BYTE kDecimal = 0x04;
    constexpr BYTE kScaled = kType0 | kType1 | kType3 | kType4 | kType5;
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kType0 | kType3 | kType4);
    f[kReal] = FormatRow(0, 0);
    f[kSpecial3] = FormatRow(4, 3, false, kDecimal, kType0, 4);
    return f;
}

// Numeric fields; the other display types differ from them by a few ids.
constexpr Ids kBitAreas = {4, 18, 19, 20, 21, 29, 31, 82};
constexpr Ids kWordAreas = {1,  2,  3,  4,  6,  7,  12, 14, 15, 16, 17, 18, 19, 20, 21, 23, 25, 26, 27, 28,
                            29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 46, 48, 49, 54, 55, 56, 57,
                            58, 59, 60, 61, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 77, 78, 79,
                            80, 81, 82, 83, 85, 86, 87, 88, 92, 93, 94, 95, 96, 97, 98, 99, 101};
constexpr Ids kDwordAreas = {5,  8,  9,  10, 11, 13, 22, 24, 32, 33, 40, 50, 51, 52, 53, 62,
                             68, 76, 83, 84, 85, 89, 90, 91, 100};

void formatAreas(FormatAreas& t) {
    constexpr BYTE kOthers = kType3 | kType4 | kType5 | kType6;
    for (WORD a = 1; a <= kAreaCount; ++a) {
        const bool torque = a == 29 || a == 31;  // the special form 3's areas
        if (in(kBitAreas, a)) t.at(kBit, a).displayTypes |= kType0 | kType1 | (torque ? 0 : kType2 | kOthers);
        BYTE word = 0, dword = 0;
        if (in(kWordAreas, a)) {
            word = kType0;
            if (a != 33) word |= kType1;
            if (!in({3, 4, 29, 31, 33}, a)) word |= kType2;
            if (!in({4, 29, 31, 33}, a)) word |= kOthers;
        }
        if (a == 100) word |= kType1 | kType2 | kOthers;
        if (a == 5 || a == 13) word |= kType2;
        if (in(kDwordAreas, a)) {
            dword = kType0;
            if (a != 83) dword |= kType1;
            if (!in({5, 13, 83, 100}, a)) dword |= kType2;
            if (!in({83, 100}, a)) dword |= kOthers;
        }
        if (a == 3 || a == 4) dword |= kType2;
        if (a == 4) dword |= kOthers;
        t.at(kWord, a).displayTypes |= word;
        t.at(kDword, a).displayTypes |= dword;
        if (torque) t.at(kSpecial3, a).displayTypes |= kType1 | kType2 | kOthers;
        if (in({44, 45, 47}, a)) t.at(kAscii, a).displayTypes |= kType2;
        for (WORD format = 1; format <= kFormatCount; ++format) {
            t.at(format, a).displayTypes |= kTag;
            t.at(format, a).numericBases |= 0x04 | 0x08;
        }
    }
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = PrefixTableDescription({
        .protocol = 108,
        .familyText = "AB Ultra",
        .models = kModels,
        .areas = kAreas,
        .prefixes = kPrefixes,
        .formats = formats,
        .formatAreas = formatAreas,
        .restrictedFilter = RestrictedFilter::OnlyRestricted,
    });
    return description;
}

}  // namespace plc
