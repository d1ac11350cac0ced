// P32MPLC155 "ASIC/2": ASIC/2-7040/8040 building-automation controllers on
// a serial line. The areas are the controller's 42 object types; an address
// names an object type, an attribute number and an object index, and the
// panel carries a 16-bit controller id and a 16-bit element address.
#include "AsicSetup.h"
#include "JetterFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace jetter;

constexpr WORD kAreaCount = 42;
constexpr WORD kSystem = 2, kMonitor = 34, kSetClock = 38, kVariables = 39, kNotAssigned = 1;

constexpr ModelRow kModels[] = {{}, {"ASIC/2", kMonitor, true}};

struct Row {
    const char* prefix;
    WORD maxAttribute, maxIndex;
    BYTE elementSize;
    WORD format;
    bool offered;
};
// Object types 1 to 42; the object code is the id less one.
constexpr Row kRows[kAreaCount + 1] = {
    {},
    {"ALO-", 6, 40, 2, kWord, true},
    {"SYS-", 25, 0, 2, kWord, true},
    {"REM-", 11, 127, 2, kWord, true},
    {"OUT-", 26, 22, 2, kWord, true},
    {"SCH-", 26, 102, 2, kWord, true},
    {"INP-", 30, 22, 2, kWord, true},
    {"BLR-", 73, 3, 2, kWord, true},
    {"TWR-", 106, 3, 2, kWord, true},
    {"STA-", 18, 15, 2, kWord, true},
    {"AFT-", 21, 15, 2, kWord, true},
    {"OPT-", 32, 15, 2, kWord, true},
    {"DEM-", 83, 4, 2, kWord, true},
    {"CLK-", 18, 0, 2, kWord, true},
    {"POL-", 17, 127, 1, kByte, true},
    {"ALR-", 31, 268, 1, kByte, true},
    {"ANO-", 23, 15, 2, kWord, true},
    {"UTL-", 38, 30, 2, kWord, true},
    {"MGR-", 21, 63, 2, kWord, true},
    {"PID-", 79, 22, 2, kWord, true},
    {"BRD-", 28, 127, 1, kByte, true},
    {"LOG-", 17, 254, 1, kByte, true},
    {"TIM-", 8, 254, 1, kByte, true},
    {"CAL-", 25, 63, 2, kWord, true},
    {"TRD-", 143, 31, 2, kWord, true},
    {"DSM-", 20, 63, 2, kWord, true},
    {"DSL-", 27, 127, 2, kWord, true},
    {"CNT-", 20, 254, 2, kWord, true},
    {"STD-", 141, 31, 2, kWord, true},
    {"EVM-", 15, 127, 2, kWord, true},
    {"EVL-", 7, 254, 2, kWord, true},
    {"FUN-", 27, 127, 2, kWord, true},
    {"SEQ-", 47, 15, 2, kWord, true},
    {"LG2-", 17, 254, 1, kByte, true},
    {"MON-", 99, 31, 2, kWord, true},
    {"DIL-", 76, 31, 2, kWord, true},
    {"ENC-", 63, 32, 2, kWord, true},
    {"CDR-", 18, 39, 2, kWord, true},
    {"SET", 0, 0, 2, kAscii, true},
    {"VAR", 0, 24, 1, kByte, true},
    {"NOT-", 51, 39, 2, kWord, true},
    {"NLG-", 51, 39, 2, kWord, true},
    {"RES", 0, 0, 0, kWord, false},
};

// Numeric, message and ASCII fields read and write every object type but
// the unassigned one; touch graphics only the clock setting.
constexpr BYTE kReadWrite = 0x07, kTouch = 0x40;
// The formats the optimisation table marks (no field can use them).
constexpr DWORD kMarkedReads = 1u << 3 | 1u << 5 | 1u << 6 | 1u << 7 | 0x7E00;
constexpr BYTE kReadSpan = 60;

AreaRow area(WORD, WORD id) {
    if (id < 1 || id > kAreaCount) return {};
    const Row& r = kRows[id];
    AreaRow a;
    a.prefix = r.prefix;
    a.code = static_cast<WORD>(id - 1);
    a.elementSize = r.elementSize;
    a.defaultFormat = r.format;
    a.maxOffset = r.maxIndex;
    a.maxSlot = static_cast<BYTE>(r.maxAttribute);
    a.available = r.offered;
    a.writeAccess = id == kNotAssigned ? 0 : id == kSetClock ? kReadWrite | kTouch : kReadWrite;
    a.optimizableFormats = id == kSetClock ? 0 : kMarkedReads;
    a.readSpan = a.maxReadSpan = kReadSpan;
    a.command = id == kSetClock;  // the clock-setting object: format and text fixed, reported on leaving
    a.special = id == kVariables;
    return a;
}

constexpr BYTE kDecimal = 0x04;
constexpr BYTE kScaledAll = 0x1B, kScaled = 0x19;
constexpr WORD kFloatForm = 129;

constexpr FormatEntry kFormats[kFormatCount + 1] = {
    {},
    FormatRow(0, 0),
    FormatRow(1, 1, false, 0, kScaledAll),
    FormatRow(1, 1, true),
    FormatRow(2, 2, false, kDecimal, kScaledAll),
    FormatRow(2, 2, true, kDecimal, kScaled),
    FormatRow(4, 3, false, kDecimal, kScaled),
    FormatRow(4, 3, true, kDecimal, kScaled),
    FormatRow(0, 4),
    FormatRow(4, 3, false, 0, 0, kFloatForm),
    FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0),
};

void allow(FormatAreas& t, WORD format, WORD first, WORD last, BYTE types) {
    for (WORD a = first; a <= last; ++a) t.at(format, a).displayTypes |= types;
}

void formatAreas(FormatAreas& t) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kText = 0x04, kBars = 0x18, kGraphics = 0x60;
    constexpr BYTE kHex = 0x08;
    allow(t, kBit, 2, 37, kNumeric | kMessage | kGraphics);
    allow(t, kBit, 40, 42, kNumeric | kMessage | kGraphics);
    allow(t, kBit, 39, 39, kGraphics);
    allow(t, kByte, 2, 35, kNumeric);
    allow(t, kByte, 2, 37, kMessage | kBars | kGraphics);
    allow(t, kByte, 39, 42, kNumeric | kMessage | kBars | kGraphics);
    allow(t, kWord, 2, 37, kNumeric | kMessage | kBars | kGraphics);
    allow(t, kWord, 39, 42, kNumeric | kMessage | kBars | kGraphics);
    allow(t, kAscii, kSetClock, kSetClock, kNumeric);
    for (const WORD a : {4, 5, 6, 15, 16, 17, 19, 37, 38, 40, 41}) allow(t, kAscii, a, a, kText);
    // Tags.
    allow(t, kBit, 2, 37, kAttributeFieldBit);
    allow(t, kBit, 40, 42, kAttributeFieldBit);
    allow(t, kByte, 36, 37, kAttributeFieldBit);
    allow(t, kWord, 2, 37, kAttributeFieldBit);
    allow(t, kWord, 39, 42, kAttributeFieldBit);
    for (WORD a = 1; a <= kAreaCount; ++a) {
        if (a != kSetClock && a != kVariables) t.at(kBit, a).numericBases |= kDecimal;
        if (a != kSetClock) {
            t.at(kByte, a).numericBases |= kDecimal | kHex;
            for (WORD f = 9; f <= kFormatCount; ++f) t.at(f, a).numericBases |= kDecimal;
        }
        t.at(kWord, a).numericBases |= kDecimal | kHex;
    }
    t.at(kAscii, kSetClock).numericBases |= kDecimal;
}

// Behind the element address: the attribute, which returns as a word.
constexpr ControllerByte kControllerBytes[] = {{5, 11, 11, true, 2}};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 173;
        m.areaCount = kAreaCount;
        m.defaultArea = kSystem;
        m.minNode = 1;
        m.maxNode = 255;  // the setup's own step keeps controller ids up to 32255
        m.stopBits = 1;
        m.familyText = "ASIC/2";
        m.capability = {1, 0, 0, 0, 0};
        m.models = kModels;
        m.area = area;
        m.formats = kFormats;
        m.formatAreas = formatAreas;
        AddressLayout l;
        l.fields = AddressPlaces({{AddressField::Node, 0, 2},
                                  {AddressField::Format, 2, 2},
                                  {AddressField::Area, 4, 2},
                                  {AddressField::Offset, 6, 2},
                                  {AddressField::Bit, 8, 2},
                                  {AddressField::ByteIndex, 10, 1},
                                  // The attribute is the page's second number.
                                  {AddressField::Block, 11, 2}});
        l.size = 13;
        m.layout = l;
        m.nodeWord = true;
        m.nodeWithFormat = 0;
        m.controllerSize = 6;
        m.controllerAddressBytes = 2;
        m.controllerBytes = kControllerBytes;
        m.leadingSeparator = ' ';
        m.baseSign = BaseSignRule::Untouched;
        m.maxBitItems = 16;
        m.checksControllerKey = false;
        m.modelDefaults = asic::SetupDefaults;
        DriverDescription d = JetterDescription(m);
        d.variants.address.fallbackRdaArea = 6;
        asic::SerialSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
