// P32MPLC042 "IDEC MICRO/ONC": MICRO-series, OPENNET and MicroSmart
// controllers on a serial link. Inputs, outputs and relays count bits in
// octal groups ("I17", then "I20"); timers and counters of the MICRO models
// hold 14-bit values in the timer/counter format. Timer and counter current
// values of the larger models have prefixes with a blank ("T 5").
#include "FxTables.h"
#include "Idec.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc {
namespace {

using namespace asia;

constexpr WORD kTimerCounter = 9;
constexpr WORD kMicro = ModelSet({1, 2, 3, 4});
constexpr WORD kLarge = ModelSet({5, 6});
constexpr WORD kAll = kMicro | kLarge;

constexpr BYTE access(WORD area) {
    const bool numeric = (area >= 2 && area <= 13) || area == 15;
    const bool message = area >= 2 && area <= 12;
    return static_cast<BYTE>((numeric ? 0x01 : 0) | (message ? 0x02 : 0) | (area == 11 ? 0x04 : 0));
}

constexpr AreaRow area(WORD id, BYTE element, WORD code, WORD models) {
    return {.elementSize = element, .defaultFormat = element == 0 ? WORD{kBit} : WORD{kWord}, .models = models,
            .projectCode = code, .byteSwapped = element != 0, .readSpan = 50, .access = access(id)};
}

constexpr AreaRow kAreas[] = {
    {},
    area(1, 0, 0, kAll),      // I
    area(2, 0, 1, kAll),      // Q
    area(3, 0, 2, kAll),      // M
    area(4, 0, 3, kMicro),    // M, catch inputs
    area(5, 0, 4, kAll),      // M, special
    area(6, 2, 6, kMicro),    // T, preset
    area(7, 2, 7, kMicro),    // TC
    area(8, 2, 8, kMicro),    // C, preset
    area(9, 2, 9, kMicro),    // CC
    area(10, 2, 0, kLarge),   // D, special
    area(11, 2, 5, kAll),     // D
    area(12, 0, 10, kAll),    // R
    area(13, 2, 6, kLarge),   // T, preset
    area(14, 2, 7, kLarge),   // t, current
    area(15, 2, 8, kLarge),   // C, preset
    area(16, 2, 9, kLarge),   // c, current
};

constexpr AreaRange kNone = Range(0, 0);
constexpr ModelRanges byModel(AreaRange m1, AreaRange m2, AreaRange m5, AreaRange m6) {
    return {{{}, m1, m2, m1, m2, m5, m6}};
}
constexpr ModelRanges micro(AreaRange m1, AreaRange m2, AreaRange m3) { return {{{}, m1, m2, m3, m2, kNone, kNone}}; }
constexpr ModelRanges large(AreaRange m5, AreaRange m6) { return {{{}, kNone, kNone, kNone, kNone, m5, m6}}; }
constexpr ModelRanges kIo = byModel(Range(0, 31), Range(0, 15), Range(0, 479), Range(0, 247));
constexpr ModelRanges kTimers = micro(Range(0, 31), Range(0, 15), Range(0, 31));
constexpr ModelRanges kLargeTimers = large(Range(0, 255), Range(0, 99));

constexpr ModelRanges kRanges[] = {
    {},
    kIo,
    kIo,
    byModel(Range(0, 231), Range(0, 39), Range(0, 2047), Range(0, 1023)),
    micro(Range(232, 239), Range(232, 239), Range(232, 239)),
    byModel(Range(240, 255), Range(240, 255), Range(6400, 6591, 6400, 6495), Range(6400, 6527)),
    kTimers, kTimers, kTimers, kTimers,
    // The MICRO models keep four special registers that no field reaches.
    {{{}, Range(0, 3), Range(0, 3), Range(0, 3), Range(0, 3), Range(8000, 8999), Range(8000, 8199)}},
    {{{}, Range(0, 99), Range(0, 31), Range(0, 499), Range(0, 31), Range(0, 7999), Range(0, 1299)}},
    byModel(Range(0, 63), Range(0, 31), Range(0, 255), Range(0, 127)),
    kLargeTimers, kLargeTimers, kLargeTimers, kLargeTimers,
};

constexpr AreaPrefix kPrefixes[] = {
    {"I", 1, 0, 0},   {"Q", 2, 0, 0},   {"M", 3, 0, 0},   {"M", 4, 0, 0},  {"M", 5, 0, 0},   {"T", 6, 0, 0},
    {"TC", 7, 0, 0},  {"C", 8, 0, 0},   {"CC", 9, 0, 0},  {"D", 10, 0, 0}, {"D", 11, 0, 0},  {"R", 12, 0, 0},
    {"T", 13, 0, 0},  {"t ", 14, 0, 0}, {"C", 15, 0, 0},  {"c ", 16, 0, 0},
};

constexpr const char* kModels[] = {"",          "10-16-24Std.", "10-16-24HSp.", "MICRO3CStd.",
                                   "MICRO3CHSp.", "OPENNET.",   "MicroSmart."};

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const std::initializer_list<WORD> relays = {1, 2, 3, 4, 5};
    const std::initializer_list<WORD> registers = {6, 7, 8, 9, 10, 11};
    constexpr BYTE kHorzBar = 0x08, kVertBar = 0x10;
    const BYTE others = kMessage | kVertBar | kGraphics;
    t.types({kBit}, relays, kNumeric | others | kHorzBar);
    t.types({kBit}, {10}, kNumeric);
    t.types({kBit}, {11, 12}, kNumeric | others);
    t.types({kBit}, {15, 16}, kHorzBar);
    t.types({kWord}, {6, 7, 8, 9, 10, 11, 13, 14, 15, 16}, kNumeric | others | kHorzBar);
    t.types({kWordBcd, kDword, kDwordBcd}, registers, kNumeric | others | kHorzBar);
    t.types({kTimerCounter}, {6, 7, 8, 9}, kNumeric);
    t.types({kAscii}, {10, 11}, kAsciiField);
    for (WORD a = 1; a <= count; ++a)
        for (WORD f = kBit; f <= kTimerCounter; ++f) t.bases({f}, {a}, kBase2);
    t.bases({kWord, kDword}, {6, 7, 8, 9, 10, 11, 13, 14, 15, 16}, kBase3);
    return t.table;
}

void modelValues(WORD model, ModelEntry& m) {
    m.dataBits = 0;
    m.maxNode = model >= 5 ? 32 : 255;
    const bool standard = model == 1 || model == 3;
    m.rdaElements = standard ? std::array<BYTE, kRdaElementCount>{8, 8, 2, 2, 2, 4, 2, 0, 32}
                             : std::array<BYTE, kRdaElementCount>{2, 0, 2, 2, 2, 2, 2, 0, 16};
}

// The larger models keep words in the timers and counters and move the
// special registers to the data registers' code; the shift register joins
// no optimised read; only the data registers are offered to special fields.
void areaValues(WORD model, WORD id, AreaEntry& a) {
    const bool micro = InModelSet(kMicro, model);
    if (id >= 6 && id <= 9) a.defaultFormat = micro ? kTimerCounter : kWord;
    if (id == 10 && !micro) a.projectCode = 5;
    if (id == 12) a.optimizableFormats = 0;
    a.availableSpecial = id == 11;
}

// Setup byte 3: the terminator, 0 CR, 1 CR LF.
constexpr std::size_t kTerminator = 3;
constexpr int kCr = 523, kCrLf = 524;

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    CheckRadioButton(dialog, kCr, kCrLf, s.bytes[kTerminator] != 0 ? kCrLf : kCr);
    const BOOL single = (s.common.flags & kPlcSetupMultipleControllers) == 0 ? TRUE : FALSE;
    EnableWindow(GetDlgItem(dialog, kCr), single);
    EnableWindow(GetDlgItem(dialog, kCrLf), single);
}
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    RecordSetup(record).bytes[kTerminator] = IsDlgButtonChecked(dialog, kCrLf) ? 1 : 0;
}

void setup(DriverDescription& d) {
    IdecSetup(d);
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = FxSerialMember();
        m.protocol = 60;
        m.modelCount = 6;
        m.plcStrings = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = IdecFormats;
        m.formatAreas = formatAreas;
        m.ranges = kRanges;
        m.modelValues = modelValues;
        m.areaValues = areaValues;
        m.maxNode = 255;
        m.defaultArea = 11;
        m.bitSeparator = '.';
        m.familyText = "IDEC MICRO/ONC";
        m.panelCodeBytes = 1;
        m.groups = {.size = 8, .models = kAll, .areas = 0x3E};
        m.numberFollowsPrefix = true;
        m.setup = setup;
        return AsiaDescription(m);
    }();
    return description;
}

}  // namespace plc
