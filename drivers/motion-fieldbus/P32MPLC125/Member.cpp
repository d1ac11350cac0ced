// P32MPLC125 "Danfoss FC": VLT 5000 and FC 300 drives, addressed by parameter
// number and index ("PAR102.0"), the drive's status and control words, its
// bus reference, a panel-side work buffer and a slave-id override.
#include "ParamDrive.h"

namespace plc {
namespace {

using namespace paramdrive;

// The index of the VLT 5000 in kModels. The FC 300 is index 2 and is added to a row through bit 2
// of the moreModels mask.
constexpr WORD kVlt5000 = 1;
constexpr BYTE kAlsoFc300 = 1u << 2;
constexpr WORD kReal = 9;

// The two models differ in their text alone. The area numbers are indexes into kAreas: 1 is PAR,
// the default, and 6 is INT.
constexpr ModelEntry model(const char* plcString) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = m.defaultNode = 1;
    m.maxNode = 126;
    m.defaultArea = 1;
    m.rdaArea = 6;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

// Entry 0 is empty so that model numbers can index the table directly from 1. kAreas and
// kParameters follow the same rule.
constexpr ModelEntry kModels[] = {{}, model("DANFOSS VLT 5000"), model("DANFOSS FC 300")};

// Numeric and message fields may read and write.
constexpr BYTE kWritable = 0x03;

// Fills one area row that holds for both models. A row starts from the VLT 5000, and moreModels
// adds the FC 300.
constexpr AreaRow area(const char* prefix, DWORD maxOffset, WORD maxIndex, BYTE element, WORD format, SHORT code,
                       BYTE readSpan, BYTE access, bool special = true) {
    AreaRow r{kVlt5000, maxOffset, prefix, AreaKind::Variables, 0, element, readSpan};
    r.moreModels = kAlsoFc300;
    r.maxIndex = maxIndex;
    r.defaultFormat = format;
    r.projectCode = code;
    r.access = access;
    r.special = special;
    // The word size does not follow the element: a 2-byte area such as STA still gets 4, and just
    // the 1-byte SID gets 1.
    r.wordSize = element == 1 ? 1 : 4;
    return r;
}

// A row's position is its area number, which defaultArea, rdaArea and the lists in formatAreas
// use, so rows cannot be reordered freely. The project code is separate: BUS is area 5 with code
// 5, but INT is area 6 with code 4.
constexpr AreaRow kAreas[] = {
    {},
    area("PAR", 2047, 255, 4, kWord, 0, 4, kWritable),
    area("ASC", 2047, 255, 4, kAscii, 1, 0, 0, false),
    area("STA", 0, 0, 2, kWord, 2, 2, 0),
    area("CNT", 0, 0, 2, kWord, 3, 2, kWritable),
    area("BUS", 0, 0, 2, kWord, 5, 2, kWritable),
    area("INT", 255, 0, 2, kWord, 4, 2, kWritable),
    area("SID", 0, 0, 1, kByte, 6, 1, kWritable),
};

constexpr ModelParameters kNoParameters{{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
const ModelParameters kParameters[] = {{}, kNoParameters, kNoParameters};

// Has one entry more than there are formats, so a format id is used as the index and entry 0 stays
// unused.
std::array<FormatEntry, kFormatCount + 1> formats() {
    constexpr BYTE kDecimal = 0x04, kScaled = 0x19;
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1, false, kDecimal, kScaled);
    f[kByteBcd] = FormatRow(1, 1);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3);
    f[kAscii] = FormatRow(0, 4);
    f[kReal] = FormatRow(4, 3);
    // The ids after kReal get an explicit empty row, up to and including kFormatCount.
    for (WORD id = kReal + 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

// Says which field types may use a format in which area, then which number bases they may show.
// The two tables are filled separately, so a new format or area needs an entry in both.
void formatAreas(FormatAreas& t, WORD) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiType = 0x04, kOthers = 0x78, kTags = 0x80;
    constexpr BYTE kBinary = 0x01, kDecimal = 0x04, kHex = 0x08;
    // Bits in a numeric field leave out area 5 (BUS), while the other field types in the next call
    // include it.
    t.types({kBit}, {1, 3, 4, 6}, kNumeric);
    t.types({kBit}, {1, 3, 4, 5, 6}, kMessage | kOthers | kTags);
    t.types({kByte}, {1, 6, 7}, kNumeric | kMessage | kTags);
    t.types({kByte}, {1, 6}, kOthers);
    t.types({kByteBcd}, {6}, kNumeric | kMessage | kOthers | kTags);
    t.types({kWord}, {1, 3, 4, 5, 6}, kNumeric | kMessage | kOthers | kTags);
    t.types({kWordBcd}, {6}, kNumeric);
    t.types({kDword}, {1}, kNumeric | kMessage | kOthers | kTags);
    t.types({kAscii}, {2}, kAsciiType | kTags);
    const std::initializer_list<WORD> wordAreas = {1, 3, 4, 5, 6};
    t.bases({kBit, kWord}, wordAreas, kBinary | kDecimal | kHex);
    t.bases({kByte, kDword}, {1}, kBinary | kDecimal | kHex);
    t.bases({kReal, 10, 11, 12, 13, 14}, wordAreas, kDecimal);
    t.bases({kByte}, {3, 4, 5, 6, 7}, kDecimal);
    t.bases({kByte}, {6}, kHex);
}

}  // namespace

// The description is assembled on the first call and the same object is returned from then on.
const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 143;
        // Both counts leave out the empty entry 0: two models in kModels and seven areas in
        // kAreas. They have to be kept in step with those tables by hand.
        m.modelCount = 2;
        m.areaCount = 7;
        m.familyText = "DANFOSS";
        m.models = kModels;
        m.areas = kAreas;
        m.parameters = kParameters;
        m.upperCaseText = true;
        m.namesParameters = false;
        m.colonLogicalTag = false;
        m.indexWord = true;
        m.formats = formats;
        m.formatAreas = formatAreas;
        return ParamDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
