// P32MPLC019 "IDEC FA Series": FA series and MICRO-1 controllers on a serial
// link, one controller or several on a 1:N line. Texts use the controller's
// own numbers (the offset minus the area's text base), bits as one hex digit
// and bytes of a word as their position ("D10.1"). The panel reaches each
// area by a character code; every word travels with its bytes swapped.
#include "FxTables.h"
#include "Idec.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/SetupDialog.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc {
namespace {

using namespace asia;

constexpr BYTE kReadWrite = 0x07;  // NUMERIC, MESSAGE and ASCII fields
constexpr WORD kAll = ModelSet({1, 2, 3, 4, 5});
constexpr WORD kFa2 = ModelSet({3, 4});

constexpr AreaRow area(BYTE element, char code, LONG bias, WORD models, bool writable) {
    return {.elementSize = element, .defaultFormat = element == 2 ? WORD{kWord} : WORD{kBit}, .models = models,
            .specialModels = models, .bias = bias, .projectCode = static_cast<WORD>(code), .byteSwapped = true, .readSpan = 2,
            .access = writable ? kReadWrite : BYTE{0}};
}

constexpr AreaRow kAreas[] = {
    {},
    area(1, '1', 0, kAll, true),                            // I
    area(1, '>', -200, ModelSet({3, 4, 5}), true),           // EI (MICRO-1: -1)
    area(1, '1', -4, kAll, true),                           // Q
    area(1, '>', -204, ModelSet({3, 4, 5}), true),           // EQ (MICRO-1: -5)
    area(1, '2', -40, kAll, true),                          // M
    area(1, '?', -240, kFa2, true),                         // M, expansion
    area(1, '?', 0, 0, true),                               // M, expansion 2
    area(1, '2', -40, kAll, true),                          // M, special
    area(1, '?', -240, kFa2, true),                         // M, expansion special
    area(2, '4', 0, kAll, false),                           // T
    area(2, 'P', 0, kAll, true),                            // TP
    area(2, '4', 0, ModelSet({1}), false),                  // T, external
    area(2, 'P', 0, ModelSet({1}), true),                   // TP, external
    area(2, '=', -1100, ModelSet({1, 3, 4}), false),        // H (FA-1: code "4", no bias)
    area(2, '=', 0, 0, true),                               // HP
    area(2, '5', 0, kAll, false),                           // C
    area(2, 'Q', 0, kAll, true),                            // CP
    area(2, '5', 0, ModelSet({4}), false),                  // C, high
    area(2, 'Q', 0, ModelSet({4}), true),                   // CP, high
    area(2, '5', 0, ModelSet({3, 4, 5}), false),            // C, reversible
    area(2, 'Q', 0, ModelSet({3, 4, 5}), true),             // CP, reversible
    area(0, '3', 0, kAll, true),                            // R
    area(2, '7', -800, ModelSet({2, 3, 4}), true),          // D
    area(2, '7', -1400, kFa2, true),                        // D, expansion
    area(2, '8', -1656, kFa2, true),                        // D, expansion 2
    area(2, 'D', -21600, ModelSet({4}), true),              // D, expansion 3 (FA-2: special fields only)
    area(1, 'M', -1036, ModelSet({4}), true),               // M, expansion 3
};

// Per area: the text number is the offset minus this.
constexpr LONG kTextBases[] = {0,   0, 184, 20, 204, 40, 208, 0, 40, 208, 0, 0, 0, 0,
                               0,   0, 0,   0,  0,   0,  0,   0, 0, 800, 1400, 1400, 21600, 1036};

constexpr AreaRange kNone = Range(0, 0);
constexpr ModelRanges each(AreaRange fa, AreaRange micro) { return {{{}, fa, fa, fa, fa, micro}}; }
constexpr ModelRanges fa2(AreaRange a, AreaRange micro = kNone) { return {{{}, kNone, kNone, a, a, micro}}; }
constexpr ModelRanges fa1(AreaRange a) { return {{{}, a, kNone, kNone, kNone, kNone}}; }
constexpr ModelRanges fa3(AreaRange a) { return {{{}, kNone, kNone, kNone, a, kNone}}; }
constexpr ModelRanges kTimers = {{{}, Range(0, 63), Range(0, 63), Range(0, 79), Range(0, 255), Range(0, 79)}};
constexpr ModelRanges kCounters = {{{}, Range(0, 47), Range(0, 47), Range(0, 44), Range(0, 44), Range(0, 44)}};
constexpr ModelRanges kReversible = {{{}, kNone, kNone, Range(45, 46), Range(45, 46), Range(45, 46)}};

constexpr ModelRanges kRanges[] = {
    {},
    each(Range(0, 15), Range(0, 0)),
    fa2(Range(200, 215), Range(1, 1)),
    each(Range(20, 35), Range(20, 20)),
    fa2(Range(220, 235), Range(21, 21)),
    each(Range(40, 69), Range(40, 59)),
    fa2(Range(240, 269)),
    each(kNone, kNone),
    each(Range(70, 71), Range(60, 71)),
    fa2(Range(270, 271)),
    kTimers,
    kTimers,
    fa1(Range(72, 79)),
    fa1(Range(72, 79)),
    {{{}, Range(64, 71), kNone, Range(1100, 1179), Range(1100, 1179), kNone}},
    each(kNone, kNone),
    kCounters,
    kCounters,
    fa3(Range(48, 102)),
    fa3(Range(48, 102)),
    kReversible,
    kReversible,
    {{{}, Range(0, 127), Range(0, 127), Range(0, 127), Range(0, 223), Range(0, 127)}},
    {{{}, kNone, Range(800, 899, 0, 0), Range(800, 899), Range(800, 899), kNone}},
    fa2(Range(1500, 1655)),
    fa2(Range(1656, 1799)),
    fa2(Range(22000, 22599)),
    fa3(Range(1100, 1167)),
};

constexpr AreaPrefix kPrefixes[] = {
    {"I", 1, 0, 0},   {"EI", 2, 0, 0},  {"Q", 3, 0, 0},   {"EQ", 4, 0, 0},  {"M", 5, 0, 0},   {"M", 6, 0, 0},
    {"M", 7, 0, 0},   {"M", 8, 0, 0},   {"M", 9, 0, 0},   {"T", 10, 0, 0},  {"TP", 11, 0, 0}, {"T", 12, 0, 0},
    {"TP", 13, 0, 0}, {"H", 14, 0, 0},  {"HP", 15, 0, 0}, {"C", 16, 0, 0},  {"CP", 17, 0, 0}, {"C", 18, 0, 0},
    {"CP", 19, 0, 0}, {"C", 20, 0, 0},  {"CP", 21, 0, 0}, {"R", 22, 0, 0},  {"D", 23, 0, 0},  {"D", 24, 0, 0},
    {"D", 25, 0, 0},  {"D", 26, 0, 0},  {"M", 27, 0, 0},
};

constexpr const char* kModels[] = {"", "FA-1", "FA1J", "FA-2/FA-2 J", "FA-3S CP12", "MICRO>1"};
constexpr WORD kMicro1 = 5;
constexpr WORD kTimerCounter = 9;

// The timer/counter values travel byte-swapped as the words do, and take fixed point.
Formats formats() {
    Formats f = IdecFormats();
    f[kTimerCounter].swapped = true;
    f[kTimerCounter].fixedPointBases = kBase2;
    return f;
}

FormatAreas formatAreas(WORD count) {
    TableBuilder t{{}, count};
    const BYTE fields = kNumeric | kMessage | kBars | kGraphics;
    const std::initializer_list<WORD> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 23, 24, 25, 26, 27};
    const std::initializer_list<WORD> data = {23, 24, 25, 26};
    const std::initializer_list<WORD> counts = {10, 12, 14, 16, 18, 20};
    t.types({kBit}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 22, 23, 24, 25, 26, 27}, fields | kTag);
    t.types({kByte, kByteBcd, kWordBcd}, bytes, fields);
    for (WORD a = 1; a <= count; ++a) t.types({kWord}, {a}, fields);
    t.types({kDword, kDwordBcd}, data, fields);
    t.types({kTimerCounter}, counts, kNumeric);
    t.types({kAscii}, data, kAsciiField);
    t.types({kByte, kDword}, data, kTag);
    t.types({kWord}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26}, kTag);
    for (WORD a = 1; a <= count; ++a) {
        for (WORD f = kBit; f <= kTimerCounter; ++f) t.bases({f}, {a}, kBase2);
        t.bases({kByte, kWord, kDword}, {a}, kBase3);
    }
    return t.table;
}

void modelValues(WORD model, ModelEntry& m) {
    m.minNode = 1;
    m.maxNode = 254;
    m.defaultNode = 1;
    m.defaultArea = model == 1 ? 1 : model == kMicro1 ? 5 : 23;
    m.rdaArea = model == 1 || model == kMicro1 ? 5 : 23;
    if (model != 3 && model != 4) m.rdaElements = {};
}

// The MICRO-1 places its expansion bytes just after its own; the FA-1
// counts its 10 ms timers among the timers. Areas 8, 9 and 27 are not
// offered to fields that ask for special areas; area 26 of the FA-2 is
// offered to them alone.
void areaValues(WORD model, WORD id, AreaEntry& a) {
    if (model == kMicro1 && id == 2) a.offsetBias = -1;
    if (model == kMicro1 && id == 4) a.offsetBias = -5;
    if (model == 1 && id == 14) {
        a.projectCode = '4';
        a.offsetBias = 0;
    }
    if (id == 8 || id == 9 || id == 27) a.availableSpecial = 0;
    if (model == 3 && id == 26) a.availableSpecial = 1;
}

// Setup byte 4: the 1:N line; the panel learns it in protocol byte 0.
constexpr std::size_t kLineByte = 4;
void pack(const uPLCSETUP& s, BYTE* record) { record[0] = s.bytes[kLineByte] != 0 ? 1 : 0; }
void unpack(const BYTE* record, uPLCSETUP& s) { s.bytes[kLineByte] = record[0] != 0 ? 1 : 0; }
void modelDefaults(uPLCSETUP& s) { s.bytes[kLineByte] = 0; }

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& s = RecordSetup(record);
    const bool line = s.bytes[kLineByte] != 0;
    const bool multiple = (s.common.flags & kPlcSetupMultipleControllers) != 0;
    CheckDlgButton(dialog, kSetupOption, line ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kSetupOption), multiple ? FALSE : TRUE);
    EnableWindow(GetDlgItem(dialog, kSetupMultiple), line ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialog, kSetupNode), line && !multiple ? TRUE : FALSE);
}
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    RecordSetup(record).bytes[kLineByte] = IsDlgButtonChecked(dialog, kSetupOption) ? 1 : 0;
}

// The page steps offsets as the parser reads them: bytes of the shift register.
constexpr int kOffsetFlags = kMaskFitValue | kMaskReadWrite | kMaskBlock | kMaskNumericForms;
std::int64_t pageOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    return SpinMemberOffset(ModelOf(&context.nodeSetup), static_cast<LONG>(offset), AddressFormat(field.address),
                            AddressArea(field.address), field.width, FieldUsageMask(context) & kOffsetFlags, step);
}

void setup(DriverDescription& d) {
    IdecSetup(d);
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.hooks.modelDefaults = modelDefaults;
    d.setupDialog.show = show;
    d.setupDialog.apply = apply;
    d.pageHooks.offset = pageOffset;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m = FxSerialMember();
        m.protocol = 37;
        m.modelCount = 5;
        m.plcStrings = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.formats = formats;
        m.formatAreas = formatAreas;
        m.ranges = kRanges;
        m.modelValues = modelValues;
        m.areaValues = areaValues;
        m.minNode = 1;
        m.maxNode = 254;
        m.defaultNode = 1;
        m.defaultArea = 1;
        m.bitSeparator = '.';
        m.familyText = "IDEC FA Series";
        m.panelCodeBytes = 1;
        m.textBases = kTextBases;
        m.bitPart = BitPartRule::NumberIsPosition;
        m.bytePositionText = true;
        m.byteAlignedBitAreas = true;
        m.timerCounterMax = 16383;
        m.setup = setup;
        return AsiaDescription(m);
    }();
    return description;
}

}  // namespace plc
