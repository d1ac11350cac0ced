// P32MPLC021 "Indramat DKC": the DKC servo drive's parameters by their
// identification numbers, the positioning blocks, internal variables and the
// two global register banks.
#include "Indramat.h"

namespace plc {
namespace {

using namespace indramat;

// A row's position, noted at its end, is the area number used by formats() and by rdaArea in
// kMember. A row inserted in the middle would move all later areas onto wrong formats. The number
// after the prefix is not unique: areas 9, 17, 38 and 44 share 9. For a single parameter both ends
// of the range repeat the number in its prefix, as 95 to 95 does for S-0095.
constexpr AreaRow kAreas[] = {
    {"", 0, 0, 0, 0, 0},
    {"PosBlk ", 1, 0, 63, 4, kDword, 0, true, false},  // 1
    {"VelBlk ", 2, 0, 63, 4, kDword, 0, true, false},  // 2
    {"AccBlk ", 3, 0, 63, 4, kDword, 0, true, false},  // 3
    {"JerBlk ", 4, 0, 7, 4, kDword, 0, false, false},  // 4
    {"S-0095 ", 5, 95, 95, 4, kDword, 0, true, false},  // 5
    {"P-4030 ", 6, 4030, 4030, 4, kDword, 0, true, false},  // 6
    {"S-0051 ", 7, 51, 51, 4, kDword, 0, true, false},  // 7
    {"S-0138 ", 8, 138, 138, 4, kDword, 0, true, false},  // 8
    {"S-0091 ", 9, 91, 91, 4, kDword, 0, true, false},  // 9
    {"S-0123 ", 10, 123, 123, 4, kDword, 0, true, false},  // 10
    {"IntVar ", 11, 0, 7, 2, kWord, 0, true, true},  // 11
    {"P-0156 ", 12, 156, 156, 4, kDword, 0, true, false},  // 12
    {"S-0048 ", 13, 48, 48, 4, kDword, 0, true, false},  // 13
    {"P-0083 ", 14, 83, 83, 4, kDword, 0, true, false},  // 14
    {"P-0210 ", 15, 210, 210, 4, kDword, 0, true, false},  // 15
    {"P-0211 ", 16, 211, 211, 4, kDword, 0, true, false},  // 16
    {"S-0040 ", 9, 40, 40, 4, kDword, 0, true, false},  // 17
    {"S-0099 ", 18, 99, 99, 4, kDword, 0, true, false},  // 18
    {"S-0084 ", 17, 84, 84, 4, kDword, 0, true, false},  // 19
    {"S-0052 ", 10, 52, 52, 4, kDword, 0, true, false},  // 20
    {"P-0093 ", 19, 93, 93, 4, kDword, 0, true, false},  // 21
    {"P-0061 ", 6, 61, 61, 4, kDword, 0, true, false},  // 22
    {"S-0148 ", 20, 148, 148, 4, kDword, 0, true, false},  // 23
    {"P-0012 ", 12, 12, 12, 4, kDword, 0, true, false},  // 24
    {"P-0139 ", 21, 139, 139, 4, kDword, 0, true, false},  // 25
    {"P-0140 ", 21, 140, 140, 4, kDword, 0, true, false},  // 26
    {"P-0422 ", 22, 422, 422, 4, kDword, 0, true, false},  // 27
    {"P-0425 ", 22, 425, 425, 4, kDword, 0, true, false},  // 28
    {"S-0135 ", 23, 135, 135, 2, kWord, 0, true, false},  // 29
    {"P-4026 ", 12, 4026, 4026, 4, kDword, 0, true, false},  // 30
    {"P-4056 ", 24, 4056, 4056, 2, kWord, 0, true, false},  // 31
    {"S-0346 ", 23, 346, 346, 2, kWord, 0, true, false},  // 32
    {"P-0088 ", 24, 88, 88, 2, kWord, 0, true, false},  // 33
    {"G ", 12, 0, 15, 4, kDword, 370, true, false},  // 34
    {"S-0108 ", 23, 108, 108, 2, kWord, 0, true, false},  // 35
    {"S-0282 ", 10, 282, 282, 4, kDword, 0, true, false},  // 36
    {"S-0258 ", 10, 258, 258, 4, kDword, 0, true, false},  // 37
    {"S-0259 ", 9, 259, 259, 4, kDword, 0, true, false},  // 38
    {"S-0260 ", 8, 260, 260, 4, kDword, 0, true, false},  // 39
    {"P-0053 ", 19, 53, 53, 4, kDword, 0, true, false},  // 40
    {"P-0132 ", 25, 0, 15, 4, kDword, 0, true, false},  // 41
    {"P-0133 ", 26, 0, 15, 4, kDword, 0, true, false},  // 42
    {"P-0134 ", 27, 0, 15, 4, kDword, 0, true, false},  // 43
    {"S-0036 ", 9, 36, 36, 4, kDword, 0, true, false},  // 44
    {"S-0121 ", 28, 121, 121, 4, kDword, 0, true, false},  // 45
    {"S-0122 ", 28, 122, 122, 4, kDword, 0, true, false},  // 46
    {"S-0150 ", 10, 150, 150, 4, kDword, 0, true, false},  // 47
    {"S-0299 ", 10, 299, 299, 4, kDword, 0, true, false},  // 48
    {"S-0092 ", 17, 92, 92, 4, kDword, 0, true, false},  // 49
    {"P-0127 ", 12, 127, 127, 4, kDword, 0, true, false},  // 50
    {"G ", 29, 0, 15, 4, kDword, 1370, true, true},  // 51
    {"S-0053 ", 7, 53, 53, 4, kDword, 0, true, false},  // 52
    {"P-0131 ", 30, 131, 131, 2, kWord, 0, true, false},  // 53
    {"P-0135 ", 24, 135, 135, 2, kWord, 0, true, false},  // 54
    {"Res1 ", 0, 0, 0, 4, kDword, 0, false, false},  // 55
    {"Res2 ", 0, 0, 0, 4, kDword, 0, false, false},  // 56
};

// Areas of 4-byte parameters that follow the common rule: DBLE WORD(Bin) for
// every field type but ASCII and TOUCH GRAPHICS.
constexpr BYTE kCommon = kNumeric | kMessage | kHorizontal | kVertical | kGraphics;

// The types() calls say which field types may show an area in which format, and the bases() calls
// then give the numeric bases for NUMERIC fields. An area needs entries in both parts. Areas 55
// and 56 appear in neither, so they are given no format here.
void formats(FormatLists& t) {
    // The areas left out, 5, 11, 16, 18, 23, 24, 29 to 35 and 51 to 54, differ in format or field
    // types and have calls of their own below. A new area belongs either in this list or in such a
    // call.
    for (const WORD a : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 19, 20, 21, 22, 25, 26, 27, 28, 36, 37, 38,
                         39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50})
        t.types({kDword}, {static_cast<WORD>(a)}, kCommon);
    // The row of S-0095 in kAreas says DWORD, yet ASCII is the one format offered for it.
    t.types({kAscii}, {5}, kNumeric | kMessage | kAsciiField);
    // Area 11 is split over two calls because BIT is offered to numeric and message fields only,
    // while its vertical and graphics fields take WORD and DWORD. Horizontal fields get nothing
    // for this area.
    t.types({kBit, kWord, kDword}, {11}, kNumeric | kMessage);
    t.types({kWord, kDword}, {11}, kVertical | kGraphics);
    // Clearing one bit of kCommon leaves out a single field type: graphics for area 16 here, and
    // vertical for areas 18 and 30 in the next call.
    t.types({kDword}, {16}, kCommon & ~kGraphics);
    t.types({kDword}, {18, 30}, kCommon & ~kVertical);
    t.types({kDword}, {23}, kNumeric | kMessage | kTouch);
    t.types({kDword}, {24}, kNumeric | kMessage | kGraphics);
    // Vertical is missing from this mask because the next call gives it WORD alone, without BIT.
    t.types({kBit, kWord}, {29}, kNumeric | kMessage | kHorizontal | kGraphics);
    t.types({kWord}, {29}, kVertical);
    t.types({kBit, kWord}, {31, 32, 33}, kCommon);
    t.types({kBit, kDword}, {34}, kNumeric | kMessage);
    t.types({kDword}, {34}, kHorizontal | kVertical | kGraphics);
    t.types({kBit, kWord}, {35}, kNumeric | kMessage | kHorizontal | kGraphics);
    t.types({kBit, kByteBcd}, {35}, kVertical);
    t.types({kDword}, {51, 52}, kCommon | kTouch);
    t.types({kWord}, {53}, kCommon | kTouch);
    t.types({kBit, kWord}, {54}, kNumeric);
    t.types({kWord}, {54}, kMessage | kHorizontal | kVertical | kGraphics | kTouch);
    // Tags get only the areas that offer both BIT and WORD to numeric and message fields and have
    // WORD as their format in kAreas. Area 11 fits that too but is not listed.
    t.types({kBit, kWord}, {29, 31, 32, 33, 35}, kTags);
    // Numeric bases of NUMERIC fields.
    for (const WORD a : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                         28, 30, 36, 37, 38, 39, 40, 41, 42, 43})
        t.bases({kDword, kFloat}, {static_cast<WORD>(a)}, kDecimalBase);
    t.bases({kAscii, kFloat}, {5}, kDecimalBase);
    t.bases({kBit, kWord, kDword, kFloat}, {11}, kDecimalBase);
    // Area 11 is the one area with a hexadecimal base, and only for WORD and DWORD. Its BIT and
    // FLOAT formats stay decimal.
    t.bases({kWord, kDword}, {11}, kHexBase);
    t.bases({kBit, kWord, kFloat}, {29, 31, 32, 33, 35}, kDecimalBase);
    t.bases({kBit, kDword, kFloat}, {34}, kDecimalBase);
    // Unlike the areas in the loop above, these have no FLOAT base, so their numeric fields show
    // the plain DWORD.
    for (const WORD a : {44, 45, 46, 47, 48, 49, 50, 52}) t.bases({kDword}, {static_cast<WORD>(a)}, kDecimalBase);
    t.bases({kWord, kDword}, {51}, kDecimalBase);
    t.bases({kWord}, {53}, kDecimalBase);
    t.bases({kBit, kWord}, {54}, kDecimalBase);
}

// The value of rdaArea is an index into kAreas, here the IntVar row, and has to follow if that row
// moves. The two blanks that end plcString are part of the text.
constexpr Member kMember{
    .protocol = 39,
    .familyText = "Indramat DKC",
    .plcString = "DKC 1.3  ",
    .minNode = 1,
    .maxNode = 32,
    .rdaArea = 11,
    .areas = kAreas,
    .formats = formats,
    .resolutions = true,
};

}  // namespace

const DriverDescription& driverDescription() {
    // The description is built on the first call and kept for the life of the module, so each call
    // returns a reference to the same object.
    static const DriverDescription description = indramat::IndramatDescription(kMember);
    return description;
}

}  // namespace plc
