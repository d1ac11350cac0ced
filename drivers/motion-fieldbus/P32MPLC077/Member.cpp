// P32MPLC077 "API": the P261X motion controller, which exchanges ASCII
// messages with the panel. Its areas are kinds of ASCII conversion (to
// binary, an ASCII field, a terminal line) and its numbered variables.
#include "ParamDrive.h"

namespace plc {
namespace {

using namespace paramdrive;

constexpr WORD kController = 1;
// These ids are positions in kAreas, so they must move along if its rows are reordered.
constexpr WORD kAsciiField = 2, kTerminalLine = 3;

// Row 0 is empty because model numbers start at 1; kController selects the one filled row.
constexpr ModelEntry kModels[] = {{}, [] {
    ModelEntry m;
    m.plcString = "API      ";
    m.baudRate = 6;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 99;
    m.defaultArea = kAsciiField;
    m.rdaArea = kTerminalLine;
    m.rdaElements = {0, 0, 0, 2, 2, 0, 0, 0, 0};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}()};

// Field types 0 to 5 may read and write every area.
constexpr AreaRow conversion(const char* prefix, SHORT code, bool special = false) {
    // The last two values, 0 and 2, are given for the conversion areas alone. The VARIABLE row
    // leaves them at the defaults of AreaRow.
    AreaRow r{kController, 1, prefix, AreaKind::Variables, 0, 2};
    r.defaultFormat = kAscii;
    r.projectCode = code;
    r.access = 0x3F;
    r.special = special;
    return r;
}

// Each row's project code equals its position, 1 to 4. The bare area numbers in formatAreas rely
// on the same order.
constexpr AreaRow kAreas[] = {
    {},
    conversion("CONVERT TO BIN", 1, true),
    conversion("ASCII ", 2),
    conversion("TERMINAL", 3),
    [] {
        // This row is written out because it differs from conversion(): it passes 99 where the
        // others pass 1 and does not set ASCII as its default format.
        AreaRow r{kController, 99, "VARIABLE", AreaKind::Variables};
        r.projectCode = 4;
        r.access = 0x3F;
        r.special = false;
        return r;
    }(),
};

const ModelParameters kParameters[] = {
    {}, {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}}};

std::array<FormatEntry, kFormatCount + 1> formats() {
    // 0x19 has bits 0, 3 and 4. The binary word takes this scaling mask but no decimal places,
    // unlike the BCD word and both double words.
    constexpr BYTE kDecimal = 0x04, kScaled = 0x19;
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, 0, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaled);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kScaled);
    f[kAscii] = FormatRow(0, 4);
    // ASCII is the last format with a row of its own; the ids behind it are filled with size zero.
    for (WORD id = kAscii + 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

// The masks have one bit per field type: kBargraphs covers types 3 and 4, kGraphics types 5 and 6.
// The areas are written as plain numbers, so a fifth area would get only the tag types and bases
// of the loop at the end until it is added to the lists.
void formatAreas(FormatAreas& t, WORD areaCount) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiType = 0x04, kBargraphs = 0x18, kGraphics = 0x60,
                   kTags = 0x80;
    t.types({kByte, kWord}, {1, 2}, kNumeric | kMessage | kBargraphs | kGraphics);
    t.types({kDword}, {1, 2}, kNumeric | kMessage | kBargraphs | kGraphics);
    // Variables (area 4) take the double word in numeric and message fields, but not in bar graphs
    // or graphics as areas 1 and 2 do.
    t.types({kDword}, {4}, kNumeric | kMessage);
    // Numeric fields take ASCII in the three conversion areas, ASCII fields in the variables too,
    // and bar graphs in area 2 alone.
    t.types({kAscii}, {1, 2, 3}, kNumeric);
    t.types({kAscii}, {1, 2, 3, 4}, kAsciiType);
    t.types({kAscii}, {2}, kBargraphs);
    for (WORD area = 1; area <= areaCount; ++area)
        for (WORD f = 1; f <= kFormatCount; ++f) {
            t.types({f}, {area}, kTags);
            t.bases({f}, {area}, 0x0F);
        }
}

}  // namespace

// Built once, on the first call; later calls return the same object.
const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 95;
        m.modelCount = 1;
        // The count is the number of kAreas rows without the empty row 0, and it is also the upper
        // bound of the area loop in formatAreas.
        m.areaCount = 4;
        m.familyText = "API";
        m.models = kModels;
        m.areas = kAreas;
        m.parameters = kParameters;
        m.upperCaseText = true;
        m.namesParameters = false;
        m.colonLogicalTag = false;
        m.positionSuffix = true;
        m.asciiKeepsFormat = true;
        m.addressingFlag = true;
        m.pageWithoutAddress = true;
        m.formats = formats;
        m.formatAreas = formatAreas;
        return ParamDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
