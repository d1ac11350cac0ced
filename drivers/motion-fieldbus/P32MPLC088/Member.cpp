// P32MPLC088 "Indramat CLC": the CLC motion control card's registers,
// variables, drive and system status, feedback values and diagnostics.
#include "Indramat.h"

namespace plc {
namespace {

using namespace indramat;

constexpr BYTE kReadOnly = 0x00;

constexpr AreaRow kAreas[] = {
    {"", 0, 0, 0, 0, 0},
    {"R ", 1, 1, 512, 2, kWord, 0, true, true, kNumeric | kMessage | kAsciiField},
    {"I ", 2, 1, 4097, 4, kDword, 0, true, false, kNumeric | kMessage | kAsciiField},
    {"F ", 3, 1, 4097, 4, kFloat, 0, true, false, kNumeric},
    {"D ", 4, 1, 100, 2, kWord, 0, true, false, kReadOnly},
    {"C ", 5, 122, 122, 2, kWord, 0, true, false, kReadOnly},
    {"AP", 6, 1, 100, 4, kDword, 0, true, false, kReadOnly},
    {"AP", 7, 1, 100, 4, kDword, 0, true, false, kReadOnly},
    {"C ", 8, 124, 2178, 2, kWord, 0, true, false, kReadOnly, 124},
    {"Tmp6", 0, 0, 0, 2, kWord, 0, false},
    {"Tmp7", 0, 0, 0, 2, kWord, 0, false},
    {"Tmp8", 0, 0, 0, 2, kWord, 0, false},
    {"Tmp9", 0, 0, 0, 2, kWord, 0, false},
};

void formats(FormatLists& t) {
    constexpr BYTE kAllButAscii = kNumeric | kMessage | kHorizontal | kVertical | kGraphics | kTouch;
    t.types({kBit, kWord}, {1}, kAllButAscii);
    t.types({kDword}, {2}, kAllButAscii);
    t.types({kDword, kFloat}, {3}, kNumeric | kHorizontal | kVertical);
    t.types({kDword}, {3}, kMessage | kGraphics | kTouch);
    t.types({kAscii}, {1, 2, 3}, kAsciiField);
    t.types({kAscii}, {4, 5}, kNumeric | kAsciiField | kTouch);
    t.types({kDword}, {6, 7}, kNumeric | kHorizontal | kVertical);
    t.types({kAscii}, {8}, kNumeric | kAsciiField);
    t.types({kBit, kWord}, {1}, kTags);
    t.types({kDword}, {2}, kTags);
    t.types({kDword, kFloat}, {3}, kTags);
    t.bases({kBit, kWord}, {1}, kDecimalBase | kHexBase);
    t.bases({kDword}, {2, 6, 7}, kDecimalBase);
    t.bases({kDword, kFloat}, {3}, kDecimalBase);
    t.bases({kWord, kDword}, {4, 5, 8}, kDecimalBase);
    t.bases({kWord, kDword}, {2, 3, 4, 8}, kHexBase);
    t.bases({kWord}, {5}, kHexBase);
}

constexpr Member kMember{
    .protocol = 106,
    .familyText = "Indramat CLC",
    .plcString = "CLC Motion Control ",
    .minNode = 0,
    .maxNode = 16,
    .rdaArea = 1,
    .areas = kAreas,
    .formats = formats,
    .resolutions = false,
    .refusesUnknownArea = false,
    .outsideNodeIsLowest = true,
};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = indramat::IndramatDescription(kMember);
    return description;
}

}  // namespace plc
