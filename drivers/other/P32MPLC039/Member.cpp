// P32MPLC039 "Selectron PMC": PMC 10, 20 and 30 controllers on a serial
// link; an address names a base area and an offset inside it.
#include "Selectron.h"

namespace plc {
namespace {

using namespace saia;

constexpr WORD kAll = Models({1, 2, 3});
constexpr BYTE kAllText = 0x07;  // numeric, message and ASCII fields write

// Builds one row of the area table. An area that does not exist gets kNoModels but keeps its row,
// so the numbers of the areas after it do not shift.
constexpr AreaRow Area(const char* prefix, WORD code, bool exists, DWORD highest, BYTE size, BYTE unit, WORD format,
                       bool writes) {
    AreaRow r;
    r.prefix = prefix;
    r.elementSize = size;
    r.defaultFormat = format;
    r.projectCode = code;
    r.models = exists ? kAll : kNoModels;
    r.offsets = Offsets(0, highest);
    r.mirrored = false;
    r.readSpan = 58;
    r.access = writes ? kAllText : 0;
    (void)unit;
    return r;
}
// Copies the model set, so the area is special on exactly the models that have it.
constexpr AreaRow Special(AreaRow r) {
    r.specialModels = r.models;
    return r;
}

// The index is the area number, with an empty row at 0. formatAreas and defaultArea use the same
// numbers, so Data Register has to stay at 6.
constexpr AreaRow kAreas[] = {
    {},
    Area("I", 0, true, 15, 0, 2, kBit, true),           // Digital Input
    Area("O", 1, true, 15, 0, 2, kBit, true),           // Digital Output
    Area("M", 2, true, 15, 0, 2, kBit, true),           // Marker
    Area("M", 2, false, 15, 0, 2, kBit, false),         // Special Marker
    Area("S", 3, false, 99, 1, 1, kByteBcd, true),      // Step Counter
    Special(Area("D", 4, true, 63, 1, 1, kWordBcd, true)),  // Data Register
    Area("R", 5, false, 6, 2, 2, kWordBcd, false),      // Real Register
};

// Indexed by model number, which starts at 1; the empty first entry fills place 0.
constexpr const char* kPlcStrings[] = {"", "PMC-10.", "PMC-20.", "PMC-30."};

Formats formats() { return PlainFormats(); }

// Bits belong to areas 1 to 4 and BCD values to 5 to 7, while the binary formats are offered in
// Data Register alone, for numeric fields.
FormatAreas formatAreas() {
    TableBuilder t{{}, 7};
    const BYTE others = kMessage | kHorzBar | kVertBar | kGraphics | kTouch;
    t.types({kBit}, {1, 2, 3, 4}, kNumeric | others | kSecond);
    t.types({kByte, kWord, kDword}, {6}, kNumeric);
    t.types({kByteBcd, kWordBcd, kDwordBcd}, {5, 6, 7}, kNumeric | others | kSecond);
    t.types({kAscii}, {5, 6}, kAsciiField);
    // In each area all eight formats are listed for kBase2, but only the three binary ones for
    // kBase3.
    for (WORD area = 1; area <= 7; ++area) {
        t.bases({1, 2, 3, 4, 5, 6, 7, 8}, {area}, kBase2);
        t.bases({kByte, kWord, kDword}, {area}, kBase3);
    }
    return t.table;
}

}  // namespace

const DriverDescription& driverDescription() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const DriverDescription description = SaiaDescription({
        .protocol = 57,
        .modelCount = 3,
        .plcStrings = kPlcStrings,
        .areas = kAreas,
        .formats = formats,
        .formatAreas = formatAreas,
        .baudRate = 6,
        .parity = 2,
        .dataBits = 0,
        .defaultArea = 6,
        .bitSeparator = ' ',
        .rdaParams = {0, 0, 0, 100, 0, 131, 0, 0},
        .familyText = "Selectron PMC",
        .controllerStringLength = true,
        .neutral = NeutralForm::BaseArea,
        .setup = SelectronSetup,
    });
    return description;
}

}  // namespace plc
