// P32MPLC121 "SuperSelNet": IAI robot controllers on their serial SEL
// network port. Areas are global variables, flags, ports, point data with an
// axis number, jog settings and the command and status areas; the panel
// carries a 16-bit element address.
#include <cstring>

#include "JetterFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace jetter;

constexpr WORD kAreaCount = 19;
enum Area : WORD {
    kGlobal = 1, kFlags, kInputs, kOutputs, kPoint, kJogVelocity, kJogAcceleration, kRunProgram, kStopProgram, kHome,
    kServoOn, kServoOff, kJogForward, kJogReverse, kHalt, kPointMove, kAxisPosition, kReset, kErrorInfo
};

constexpr ModelRow kModels[] = {{}, {"SuperSelNet", kGlobal, true}};

constexpr BYTE kEveryType = 0x7F;  // every display type reads and writes alike

struct Row {
    const char* prefix;
    WORD code;
    DWORD min, max;
    BYTE unit, width;  // 0 / 0: a bit area
    WORD format;
    bool offered, writable, command;
};
constexpr Row kRows[kAreaCount + 1] = {
    {},
    {"Global Variable", 1, 200, 402, 1, 4, kDword, true, true, false},
    {"Flag", 2, 600, 887, 0, 0, kBit, true, true, false},
    {"Input port", 3, 0, 287, 0, 0, kBit, true, false, false},
    {"Output port", 4, 300, 587, 0, 0, kBit, true, true, false},
    {"Point", 5, 1, 9999, 1, 4, kDword, true, true, false},
    {"Jog Velocity", 18, 1, 8, 2, 2, kWord, false, true, false},
    {"Jog Acceleration", 19, 1, 8, 2, 2, kWord, false, true, false},
    {"Run program", 6, 1, 67, 1, 1, kDword, true, true, true},
    {"Stop", 7, 1, 67, 1, 1, kDword, true, true, true},
    {"Home", 8, 1, 11, 1, 1, kDword, true, true, true},
    {"Servo on", 9, 1, 11, 1, 1, kDword, true, true, true},
    {"Servo off", 10, 1, 11, 1, 1, kDword, true, true, true},
    {"Jog forward", 11, 1, 11, 1, 1, kDword, false, true, true},
    {"Jog reverse", 12, 1, 11, 1, 1, kDword, false, true, true},
    {"Halt", 13, 1, 11, 1, 1, kDword, false, true, true},
    {"Point Move", 14, 1, 9999, 1, 1, kDword, true, true, true},
    {"Axis position", 15, 1, 11, 1, 1, kAscii, true, false, false},
    {"Reset", 16, 1, 1, 1, 1, kAscii, true, true, true},
    {"Error info", 17, 1, 11, 1, 1, kAscii, true, false, false},
};

AreaRow area(WORD, WORD id) {
    if (id < 1 || id > kAreaCount) return {};
    const Row& r = kRows[id];
    AreaRow a;
    a.prefix = r.prefix;
    a.code = r.code;
    a.elementSize = r.width;
    a.addressUnit = r.unit;
    a.defaultFormat = r.format;
    a.minOffset = r.min;
    a.maxOffset = r.max;
    if (id == kPoint) {
        a.minSlot = 1;
        a.maxSlot = 8;
    }
    a.available = r.offered;
    a.writeAccess = r.writable ? kEveryType : 0;
    // No optimised reads: every area answers one byte.
    a.readSpan = a.maxReadSpan = 1;
    a.mirrored = id == kJogVelocity || id == kJogAcceleration;
    a.command = r.command;
    return a;
}

constexpr BYTE kDecimal = 0x04;
constexpr BYTE kScaled = 0x19, kBarsScaled = 0x18;
constexpr WORD kFloatForm = 4;

constexpr FormatEntry kFormats[kFormatCount + 1] = {
    {},
    FormatRow(0, 0),
    FormatRow(1, 1),
    FormatRow(1, 1, true),
    // WORD(Bin) comes in the other byte order.
    [] {
        FormatEntry e = FormatRow(2, 2, false, kDecimal, kScaled);
        e.swapped = 1;
        return e;
    }(),
    FormatRow(2, 2, true, kDecimal, kBarsScaled),
    FormatRow(4, 3, false, kDecimal, kScaled),
    FormatRow(4, 3, true, kDecimal, kBarsScaled),
    FormatRow(0, 4),
    [] {
        FormatEntry e = FormatRow(4, 3, false, kDecimal, kScaled, kFloatForm);
        e.isFloat = 1;
        return e;
    }(),
    FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0),
};

void formatAreas(FormatAreas& t) {
    constexpr BYTE kHex = 0x08;
    // Display type by display type: BIT, WORD(Bin), DBLE WORD(Bin), FLOAT and ASCII.
    const auto allow = [&t](WORD format, std::initializer_list<WORD> areas, int type) {
        t.types({format}, areas, static_cast<BYTE>(1u << type));
    };
    allow(kBit, {2, 3, 4}, 0);
    allow(kWord, {6, 7}, 0);
    for (const WORD a : {WORD{1}, WORD{5}}) allow(kDword, {a}, 0);
    for (WORD a = 8; a <= 15; ++a) allow(kDword, {a}, 0);
    allow(kFloat, {1}, 0);
    allow(kBit, {2, 3, 4}, 1);
    allow(kDword, {1}, 1);
    for (WORD a = 5; a <= 15; ++a) allow(kDword, {a}, 1);
    for (WORD a = 8; a <= 19; ++a) allow(kAscii, {a}, 2);
    for (WORD a = 1; a <= 5; ++a) allow(kBit, {a}, 3);
    allow(kDword, {1}, 3);
    for (WORD a = 4; a <= 15; ++a) allow(kDword, {a}, 3);
    allow(kFloat, {1}, 3);
    allow(kBit, {1, 2}, 4);
    for (const WORD a : {WORD{1}, WORD{5}}) allow(kDword, {a}, 4);
    for (WORD a = 8; a <= 14; ++a) allow(kDword, {a}, 4);
    allow(kFloat, {1}, 4);
    allow(kBit, {2, 3}, 5);
    allow(kBit, {2, 3, 4}, 6);
    for (const int type : {5, 6}) {
        allow(kDword, {1}, type);
        for (WORD a = 5; a <= 16; ++a) allow(kDword, {a}, type);
    }
    // Tags take every format in every area; bases: decimal for every format
    // (FLOAT only in Global Variable), hexadecimal for every format but FLOAT.
    for (WORD a = 1; a <= kAreaCount; ++a)
        for (WORD f = 1; f <= kFormatCount; ++f) {
            t.at(f, a).displayTypes |= kAttributeFieldBit;
            if (f != kFloat) t.at(f, a).numericBases |= kDecimal | kHex;
        }
    t.at(kFloat, kGlobal).numericBases |= kDecimal;
}

// Behind the element address: the axis.
constexpr ControllerByte kControllerBytes[] = {{4, 10, 10, true}};

// A word the setup carries at 3; no control edits it.
void setupDefaults(uPLCSETUP& s) {
    const WORD one = 1;
    std::memcpy(s.bytes + 3, &one, 2);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 139;
        m.areaCount = kAreaCount;
        m.defaultArea = kGlobal;
        m.maxNode = 255;
        m.baudRate = 7;
        m.familyText = "SuperSelNet";
        m.capability = {1, 0, 0, 0, 0};
        m.models = kModels;
        m.area = area;
        m.formats = kFormats;
        m.formatAreas = formatAreas;
        AddressLayout layout = SlotMember();
        layout.set(AddressField::Block, 10, 2);  // the axis of point data
        layout.size = 12;
        m.layout = layout;
        m.controllerSize = 5;
        m.controllerAddressBytes = 2;
        m.controllerBytes = kControllerBytes;
        m.modelDefaults = setupDefaults;
        m.baseSign = BaseSignRule::Always;
        m.maxBitItems = 16;
        m.pageForm = PageForm::AddressOnly;
        return JetterDescription(m);
    }();
    return description;
}

}  // namespace plc
