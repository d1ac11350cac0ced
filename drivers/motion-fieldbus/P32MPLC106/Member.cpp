// P32MPLC106 "Delta Tau PMAC": PMAC and Turbo PMAC motion controllers on a
// serial line. Areas are the controller's data kinds, every element a 4-byte
// word; coordinate-system areas carry an axis number and motor areas a
// motor number before the offset.
#include "JetterFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace jetter;

constexpr WORD kModelCount = 2, kAreaCount = 23;
constexpr WORD kPmac = 1, kTurbo = 2;
constexpr WORD kRaw = 10;  // a value the controller answers as text
constexpr WORD kIntegerArea = 11, kLMemory = 21;

constexpr ModelRow kModels[kModelCount + 1] = {
    {},
    {"PMAC.", kLMemory, true},
    {"TURBO.", kLMemory, true},
};

// Numeric, message and ASCII fields may write the areas marked so.
constexpr BYTE kWritable = 0x07;
constexpr DWORD kEveryFormat = 0x7FFE;

struct Row {
    const char* prefix;
    WORD format;
    // Highest offset on the PMAC and on the Turbo PMAC.
    DWORD pmacMax, turboMax;
    bool axis, motor, writable;
    BYTE radix, readSpan;
};
// Ids 1 to 23; the area code is the id less one.
constexpr Row kRows[kAreaCount + 1] = {
    {},
    {"MSta", kDword, 1, 1, false, true, false, 10, 8},
    {"MPos", kFloat, 0, 0, false, true, false, 10, 0},
    {"MVel", kFloat, 0, 0, false, true, false, 10, 0},
    {"MFer", kFloat, 0, 0, false, true, false, 10, 0},
    {"ADef", kRaw, 0, 0, true, true, true, 10, 0},
    {"StaW", kDword, 1, 1, true, false, false, 10, 8},
    {"CFOv", kFloat, 0, 0, true, false, true, 10, 0},
    {"Q", kFloat, 1023, 8191, true, false, true, 10, 0},
    {"QR", kRaw, 1023, 8191, true, false, true, 10, 0},
    {"GSta", kDword, 1, 1, false, false, false, 10, 8},
    {"I", kDword, 1023, 8191, false, false, true, 10, 0},
    {"IF", kFloat, 1023, 8191, false, false, true, 10, 0},
    {"IR", kRaw, 1023, 8191, false, false, true, 10, 0},
    {"P", kFloat, 1023, 8191, false, false, true, 10, 0},
    {"PR", kRaw, 1023, 8191, false, false, true, 10, 0},
    {"M", kDword, 1023, 8191, false, false, true, 10, 0},
    {"MF", kFloat, 1023, 8191, false, false, true, 10, 0},
    {"MR", kRaw, 1023, 8191, false, false, true, 10, 0},
    {"X", kDword, 65535, 65535, false, false, true, 16, 32},
    {"Y", kDword, 65535, 65535, false, false, true, 16, 32},
    {"L", kDword, 65535, 65535, false, false, true, 16, 32},
    {"Cmnd", kRaw, 0, 0, false, false, true, 10, 0},
    {"Resp", kRaw, 0, 0, false, false, false, 10, 0},
};

AreaRow area(WORD model, WORD id) {
    if (id < 1 || id > kAreaCount) return {};
    const Row& r = kRows[id];
    const bool turbo = model == kTurbo;
    AreaRow a;
    a.prefix = r.prefix;
    a.code = static_cast<WORD>(id - 1);
    a.elementSize = 4;
    a.defaultFormat = r.format;
    a.maxOffset = turbo ? r.turboMax : r.pmacMax;
    if (r.axis) {
        a.minSlot = 1;
        a.maxSlot = turbo ? 16 : 8;
    }
    if (r.motor) {
        a.minMotor = 1;
        a.maxMotor = turbo ? 32 : 8;
    }
    a.available = true;
    a.writeAccess = r.writable ? kWritable : 0;
    a.optimizableFormats = r.readSpan != 0 ? kEveryFormat : 0;
    a.readSpan = a.maxReadSpan = r.readSpan;
    a.offsetRadix = r.radix;
    return a;
}

constexpr BYTE kDecimal = 0x04, kEveryBase = 0x0F;
constexpr BYTE kScaled = 0x19;  // numeric and the two bargraphs
constexpr WORD kFloatForm = 4;

constexpr FormatEntry kFormats[kFormatCount + 1] = {
    {},
    FormatRow(0, 0),
    FormatRow(1, 1, false, kDecimal, kScaled),
    FormatRow(1, 1, false, kDecimal, kScaled),
    FormatRow(2, 2, false, kDecimal, kScaled),
    FormatRow(2, 2, false, kDecimal, kScaled),
    FormatRow(4, 3, false, kDecimal, kScaled),
    FormatRow(4, 3, false, kDecimal, kScaled),
    FormatRow(0, 4),
    // FLOAT comes in the other byte order.
    [] {
        FormatEntry e = FormatRow(4, 3, false, kEveryBase, kScaled, kFloatForm);
        e.isFloat = 1;
        e.swapped = 1;
        return e;
    }(),
    FormatRow(4, 4),
    FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0),
};

void formatAreas(FormatAreas& t) {
    constexpr BYTE kIntegerFields = 0x7B;  // every display type but ASCII
    constexpr BYTE kNumeric = 0x01, kText = 0x04, kHex = 0x08;
    const auto integerAreas = {WORD{1}, WORD{6}, WORD{10}, WORD{11}, WORD{16}, WORD{19}, WORD{20}, WORD{21}};
    const auto floatAreas = {WORD{2}, WORD{3}, WORD{4}, WORD{7}, WORD{8}, WORD{12}, WORD{14}, WORD{17}};
    const auto rawAreas = {WORD{5}, WORD{9}, WORD{13}, WORD{15}, WORD{18}, WORD{22}, WORD{23}};
    t.types({kBit, kByte, kWord, kDword}, integerAreas, kIntegerFields | kAttributeFieldBit);
    t.types({kFloat}, floatAreas, kNumeric);
    t.types({kRaw}, rawAreas, kText);
    std::array<WORD, kAreaCount> every{};
    for (WORD a = 1; a <= kAreaCount; ++a) every[a - 1] = a;
    for (const WORD a : every) {
        for (WORD f = 1; f <= kFormatCount; ++f) t.at(f, a).numericBases |= kDecimal;
        for (const WORD f : {kByte, kWord, kDword}) t.at(f, a).numericBases |= kHex;
    }
}

// Behind the byte address: the axis and the motor.
constexpr ControllerByte kControllerBytes[] = {{6, kAxisAt, kAxisAt, true}, {7, kMotorAt, kMotorAt, true}};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 124;
        m.areaCount = kAreaCount;
        m.defaultModel = kPmac;
        m.defaultArea = kIntegerArea;
        m.maxNode = 15;
        m.familyText = "Delta Tau PMAC";
        m.capability = {1, 0, 0, 0, 0};
        m.models = kModels;
        m.area = area;
        m.formats = kFormats;
        m.formatAreas = formatAreas;
        m.textFormats = 1u << kAscii | 1u << kRaw;
        m.layout = AxisMotorMember();
        m.controllerSize = 8;
        m.controllerBytes = kControllerBytes;
        return JetterDescription(m);
    }();
    return description;
}

}  // namespace plc
