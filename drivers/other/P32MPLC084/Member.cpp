// P32MPLC084 "SuperSEL": robot and axis controllers over a serial line.
// Variables, flags and ports; command areas a field triggers by writing a
// number; read-only texts of axis positions and error information. Prefixes
// are words, some with a blank in them ("RUN PROGRAM3").
#include "WordArea.h"

namespace plc {
namespace {

using namespace wordarea;

enum Area : WORD {
    kGlobalVariable = 1, kFlags, kInputPort, kOutputPort, kPointVariable, kRunProgram, kStopProgram, kHome,
    kServoOn, kServoOff, kJogForward, kJogReverse, kHalt, kPointMove, kAxisPosition, kReset, kErrorInfo,
    kJogVelocity, kJogAcceleration, kColumn
};
constexpr WORD kAreaCount = 20;
constexpr WORD kFloat = kFormat9, kWordInverted = kFormat10;

constexpr ModelRow kModels[] = {
    {},
    {"SuperSel", 0x17, 0, 255, 0, kGlobalVariable, {8, 8, 2, 10, 2, 4, 2, 6, 32}, {0, 0, 0, 50, 0, 100, 0, 0}},
};

constexpr BYTE kAllButText = kNumericType | kMessageType | kBargraphTypes | kGraphicsType | kTouchType;

constexpr AreaRow area(BYTE element, BYTE word, WORD format, WORD code, Range range, BYTE access) {
    AreaRow row;
    row.elementSize = element;
    row.wordSize = word;
    row.defaultFormat = format;
    row.projectCode = code;
    row.access = access;
    row.ranges[1] = range;
    return row;
}

constexpr auto kAreas = [] {
    std::array<AreaRow, kAreaCount + 1> a{};
    constexpr BYTE kNumericAscii = kNumericType | kAsciiType;
    a[kGlobalVariable] = area(4, 4, kDword, 1, R(200, 402), kAllButText | kAsciiType);
    a[kFlags] = area(0, 1, kBit, 2, R(600, 887), kAllButText | kAsciiType);
    a[kInputPort] = area(0, 1, kBit, 3, R(0, 287), 0);
    a[kOutputPort] = area(0, 1, kBit, 4, R(300, 587), kAllButText | kAsciiType);
    a[kOutputPort].bias = 4;
    a[kPointVariable] = area(1, 4, kDword, 5, R(1, 9999), kAllButText | kAsciiType);
    const struct {
        Area id;
        DWORD last;
    } commands[] = {{kRunProgram, 74}, {kStopProgram, 75}, {kHome, 11},       {kServoOn, 16}, {kServoOff, 16},
                    {kJogForward, 14}, {kJogReverse, 14},  {kHalt, 11},       {kPointMove, 9999}};
    for (const auto& c : commands) {
        a[c.id] = area(1, 1, kDword, c.id, R(1, c.last), kAllButText | kAsciiType);
        a[c.id].commandTable = 1;
    }
    a[kAxisPosition] = area(1, 1, kAscii, 15, R(1, 15, 1, 1), 0);
    a[kReset] = area(1, 1, kAscii, 16, R(1, 1), kAllButText | kAsciiType);
    a[kReset].commandTable = 1;
    a[kErrorInfo] = area(1, 1, kAscii, 17, R(1, 9, 1, 1), 0);
    a[kJogVelocity] = area(2, 2, kWord, 18, R(1, 8), kNumericType);
    a[kJogAcceleration] = area(2, 2, kWord, 19, R(1, 8), kNumericType);
    a[kColumn] = area(1, 0, kAscii, 20, R(300, 999), kNumericAscii);
    a[kGlobalVariable].special = true;
    return a;
}();

// Axis Position and Error Info share "STA": the field's current area decides.
constexpr AreaPrefix kPrefixes[] = {
    {"VAR", kGlobalVariable, 0, 0},  {"FLG", kFlags, 0, 0},          {"INP", kInputPort, 0, 0},
    {"OUT", kOutputPort, 0, 0},      {"POS", kPointVariable, 0, 0},  {"Run program", kRunProgram, 0, 0},
    {"Stop", kStopProgram, 0, 0},    {"Home", kHome, 0, 0},          {"Servo on", kServoOn, 0, 0},
    {"Servo off", kServoOff, 0, 0},  {"Jog forward", kJogForward, 0, 0}, {"Jog reverse", kJogReverse, 0, 0},
    {"Halt", kHalt, 0, 0},           {"Point Move", kPointMove, 0, 0}, {"STA", kAxisPosition, 0, 0},
    {"Reset", kReset, 0, 0},         {"STA", kErrorInfo, 0, 0},      {"JOGV", kJogVelocity, 0, 0},
    {"JOGA", kJogAcceleration, 0, 0}, {"STR", kColumn, 0, 0},
};

Formats formats() {
    constexpr BYTE kFixed = kDecimalBase, kScaled = 0x19, kBcdScaled = 0x18;
    Formats f = CommonFormats();
    f[kByte].fixedPointBases = f[kByteBcd].fixedPointBases = 0;
    f[kByte].scalingDisplayTypes = f[kByteBcd].scalingDisplayTypes = 0;
    f[kWordBcd].scalingDisplayTypes = f[kDwordBcd].scalingDisplayTypes = kBcdScaled;
    f[kFloat] = FormatRow(4, 3, false, kFixed, kScaled, 4);
    f[kFloat].isFloat = 1;
    f[kWordInverted] = FormatRow(2, 2, false, kFixed, kScaled);
    f[kWordInverted].swapped = 1;
    return f;
}

void formatAreas(FormatAreas& t) {
    const std::initializer_list<WORD> bits = {kFlags, kInputPort, kOutputPort};
    const std::initializer_list<WORD> doubles = {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    constexpr BYTE kOthers = kMessageType | kGraphicsType | kTouchType | kBargraphTypes;
    t.types({kBit}, bits, kNumericType | kOthers | kTagImport);
    t.types({kWord, kWordInverted}, {kGlobalVariable, kJogVelocity, kJogAcceleration, kColumn}, kNumericType);
    t.types({kWord, kWordInverted}, {kJogVelocity, kJogAcceleration}, kBargraphTypes);
    t.types({kDword}, doubles, kNumericType | kOthers);
    t.types({kDword}, {kGlobalVariable}, kTagImport);
    t.types({kFloat}, {kGlobalVariable}, kNumericType);
    t.types({kAscii}, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20}, kAsciiType);
    t.bases({kBit}, bits, kDecimalBase | kHexBase);
    t.bases({kWord, kWordInverted}, {kGlobalVariable, kJogVelocity, kJogAcceleration}, kDecimalBase);
    t.bases({kDword}, {kGlobalVariable, kPointVariable, kColumn}, kDecimalBase);
    t.bases({kFloat}, {kGlobalVariable}, kDecimalBase);
    t.bases({kAscii}, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20}, kDecimalBase);
    t.bases({kWord, kDword, kFloat, kWordInverted}, {kGlobalVariable}, kHexBase);
    t.bases({kDword}, {kPointVariable}, kHexBase);
    t.bases({kAscii}, {6, 7, 8, 9, 10, 11, 12, 13, 14, 16}, kHexBase);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 102;
        m.familyText = "SuperSEL";
        m.areaCount = kAreaCount;
        m.models = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.subAddress = SubAddress::WordsCounted;
        m.bitPartNeedsBit = false;
        m.capability = {1, 0, 0, 0, 0};
        return WordAreaDescription(m);
    }();
    return description;
}

}  // namespace plc
