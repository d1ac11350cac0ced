// P32MPLC082 "Galil/Yaskawa": SMC2000/3000 and DMC1500 motion controllers on
// a serial line, addressed through their command mnemonics: the variable
// array, the panel's data array and one area per command or report, by axis
// letter (model 1: ACX, TPY ...) or with an axis index (model 2: AC3, TI5).
#include <array>

#include "Galil.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PrefixTable.h"

namespace plc {
namespace galil {
namespace {

constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x20, kTouch = 0x40,
               kTags = kAttributeFieldBit;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.projectCode = formClass;
    const bool scaled = size >= 2;
    f.fixedPointBases = scaled ? kDecimal : 0;
    f.scalingDisplayTypes = scaled ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms();
    return f;
}

// Formats 9 to 14 are placeholders no field may use.
constexpr std::array<FormatEntry, kFormatCount + 1> kFormatTable = {{
    {},
    format(0, 0), format(1, 1), format(1, 1, true), format(2, 2), format(2, 2, true), format(4, 3), format(4, 3, true),
    format(0, 4),
    format(0, 0), format(0, 0), format(0, 0), format(0, 0), format(0, 0), format(0, 0),
}};

// One area's rows: which models have it, its offsets, its index bounds by
// model (model 1, model 2), its element and its default format by model.
struct Row {
    BYTE models;  // bit m: model m has the area
    DWORD lastOffset;
    std::array<std::array<BYTE, 2>, 2> index;
    BYTE element;
    std::array<WORD, 2> preferred;
};

constexpr BYTE kNone = 0, kModel1 = 0x02, kModel2 = 0x04, kBoth = 0x06;
constexpr std::array<std::array<BYTE, 2>, 2> kNoIndex{{{0, 0}, {0, 0}}}, kSingle{{{1, 1}, {1, 1}}},
    kUnbounded{{{1, 0}, {1, 0}}}, kAxes{{{1, 1}, {1, 8}}}, kInputSets{{{1, 1}, {0, 255}}};

constexpr Row row(BYTE models, std::array<std::array<BYTE, 2>, 2> index, BYTE element = 2, WORD preferred = DWORD_BIN,
                  WORD preferredTwo = 0) {
    return Row{models, 0, index, element, {preferred, preferredTwo ? preferredTwo : preferred}};
}

constexpr auto makeRows() {
    std::array<Row, kAreaCount + 1> rows{};
    rows[kVariables] = Row{kBoth, 999, kNoIndex, 4, {DWORD_BIN, DWORD_BIN}};
    rows[kPanelArray] = Row{kBoth, 5000, kNoIndex, 4, {WORD_BIN, WORD_BIN}};
    for (WORD a = 3; a <= 42; ++a) rows[a] = row(kModel1, kSingle);
    rows[11] = rows[38] = row(kNone, kUnbounded);
    rows[43] = rows[44] = row(kNone, kAxes);
    rows[kStatusByte] = row(kBoth, kUnbounded, 1, DWORD_BIN, BYTE_BIN);
    rows[37] = row(kBoth, kUnbounded);
    rows[kMacro] = row(kBoth, kUnbounded, 1, ASCII);
    for (WORD a = 46; a <= 62; ++a) rows[a] = row(kModel2, kAxes);
    rows[54] = row(kNone, kAxes);
    rows[kSpeed] = row(kModel2, kAxes, 2, ASCII);
    rows[kInputs] = row(kModel2, kInputSets, 1);
    rows[60] = row(kModel2, kAxes, 1);
    return rows;
}
constexpr auto kRows = makeRows();

constexpr bool isCommandArea(WORD model, WORD area) { return area == kMacro || (model == AXIS_INDEX && area == kSpeed); }

constexpr AreaEntry area(WORD model, WORD id) {
    const Row& r = kRows[id];
    AreaEntry a;
    a.available = (r.models >> model) & 1u;
    a.availableSpecial = a.available && (id == kVariables || id == kPanelArray) ? 1 : 0;
    a.defaultFormat = r.preferred[model - 1];
    a.maxOffset = a.validMaxOffset = r.lastOffset;
    a.minBlock = r.index[model - 1][0];
    a.maxBlock = r.index[model - 1][1];
    a.blockRadix = 10;
    a.elementSize = a.wordSize = r.element;
    a.projectCode = id;
    if (id == kPanelArray) {
        a.readSpan = a.maxReadSpan = 60;
        a.optimizableFormats = 1u << WORD_BIN | 1u << DWORD_BIN;
    }
    a.reportedOnLeave = isCommandArea(model, id) ? 1 : 0;
    return a;
}

constexpr auto makeAreas() {
    std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> table{};
    for (WORD model = 1; model <= kModelCount; ++model)
        for (WORD id = 1; id <= kAreaCount; ++id) table[model * (kAreaCount + 1) + id] = area(model, id);
    return table;
}
constexpr auto kAreaTable = makeAreas();

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)>;

// The formats of the field types, before model 2 narrows them.
FormatAreas makeFormatAreas(WORD model) {
    FormatAreas t{{}, kAreaCount};
    for (WORD a = 1; a <= kAreaCount; ++a) {
        if (a == kMacro) continue;
        t.types({DWORD_BIN, DWORD_BCD}, {a}, kNumeric | kMessage | kBars | kGraphics | kTouch);
    }
    t.types({BIT, WORD_BIN}, {kVariables, kPanelArray}, kNumeric);
    t.types({BIT, BYTE_BIN}, {kStatusByte}, kNumeric);
    t.types({BIT, BYTE_BIN, BYTE_BCD}, {kStatusByte}, kMessage);
    t.types({BIT}, {kVariables, kPanelArray, 4, 7}, kMessage);
    t.types({BIT}, {kVariables, kPanelArray}, kGraphics | kTouch);
    for (const WORD a : {kInputs, WORD{60}}) t.at(DWORD_BIN, a).displayTypes = t.at(DWORD_BCD, a).displayTypes = kBars | kGraphics | kTouch;
    t.types({BIT}, {kInputs, 60}, kNumeric | kMessage);
    t.types({BYTE_BIN}, {60}, kNumeric);
    t.types({ASCII}, {kMacro}, kNumeric | kAsciiField);
    t.types({ASCII}, {kPanelArray, kSpeed}, kAsciiField);
    t.types({DWORD_BCD, ASCII}, {kVariables}, kAsciiField);
    for (WORD a = 1; a <= kAreaCount; ++a)
        for (WORD f = BIT; f <= ASCII; ++f) t.at(f, a).displayTypes |= kTags;
    if (model == AXIS_INDEX) {
        for (WORD a = 1; a <= kAreaCount; ++a) t.at(DWORD_BCD, a).displayTypes &= kTags;
        for (WORD f = BYTE_BCD; f <= ASCII; ++f) t.at(f, kStatusByte).displayTypes &= kTags;
    }
    for (WORD a = 1; a <= kAreaCount; ++a)
        for (WORD f = 1; f <= kFormatCount; ++f) t.at(f, a).numericBases = kDecimal | kHexadecimal;
    return t;
}

const FormatAreas kFormatAreas[kModelCount + 1] = {makeFormatAreas(AXIS_LETTERS), makeFormatAreas(AXIS_LETTERS),
                                                    makeFormatAreas(AXIS_INDEX)};
// The table the exports read: the one of the setup they were handed.
FormatAreas g_formatAreas = kFormatAreas[AXIS_LETTERS];

void takeSetup(const uPLCSETUP& setup) {
    const WORD model = setup.common.model == AXIS_INDEX ? AXIS_INDEX : AXIS_LETTERS;
    g_formatAreas.table = kFormatAreas[model].table;
}

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.baudRate = 6;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.maxNode = 255;
    m.defaultArea = kPanelArray;
    m.rdaArea = kPanelArray;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModelCount + 1> kModelTable = {{{}, makeModel(), makeModel()}};

// The mnemonics, upper-cased as texts are compared.
constexpr const char* kMnemonics[kAreaCount + 1] = {
    "",      "V",     "MIRAK[I] I=", "ACX", "ACY", "ACZ", "ACW", "DCX", "DCY", "DCZ", "DCW", "CB_SB", "DEX",
    "DEY",   "DEZ",   "DEW",   "ERX",   "ERY", "ERZ", "ERW", "RPX", "RPY", "RPZ", "RPW", "TPX",   "TPY",
    "TPZ",   "TPW",   "TEX",   "TEY",   "TEZ", "TEW", "SCX", "SCY", "SCZ", "SCW", "TB",  "TC",    "NOT USED",
    "TSX",   "TSY",   "TSZ",   "TSW",   "TTX", "TTY", "MACRO", "AC", "DC", "DE",  "ER",  "RP",    "TP",
    "TE",    "SC",    "TS",    "TL",    "RL",  "SP",  "TD",  "TI",  "TS",  "TV",  "TT",
};

constexpr auto kPrefixes = GeneralPrefixes<kAreaCount>(kMnemonics);

constexpr auto makeAccess() {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD a = 1; a <= 10; ++a) access[a] = kNumeric | kMessage;
    for (WORD a = 16; a <= 19; ++a) access[a] = kNumeric | kMessage;
    for (const WORD a : {WORD{kMacro}, WORD{46}, WORD{47}, WORD{49}, WORD{55}, WORD{kSpeed}}) access[a] |= kNumeric;
    access[kMacro] |= kAsciiField;
    access[kSpeed] |= kAsciiField;
    access[kVariables] |= kGraphics | kTouch;
    access[kPanelArray] |= kGraphics | kTouch;
    return access;
}
constexpr auto kAreaAccess = makeAccess();

// The command areas serve command fields (field-kind bit 29) and only them,
// unless the field-kind flags hold bit 2.
bool commandAreaTest(WORD model, WORD area, int mask) {
    return SpecialTagAreaAccepted(isCommandArea(model, area), mask, true);
}

}  // namespace

bool HasIndex(WORD model, WORD area) {
    if (model < 1 || model > kModelCount || area < 1 || area > kAreaCount) return false;
    const auto& bounds = kRows[area].index[model - 1];
    return bounds[0] != bounds[1];
}

}  // namespace galil

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        using namespace galil;
        DriverDescription d;
        d.protocol = 100;
        d.modelCount = kModelCount;
        d.areaCount = kAreaCount;
        d.formatCount = kFormatCount;
        d.familyText = "Galil/Yaskawa     ";
        d.models = kModelTable;
        d.areas = kAreaTable;
        d.formats = kFormatTable;
        d.formatAreas = g_formatAreas.table;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TenByteMember();
        d.addressLayout.set(AddressField::Block, kIndexByte, 1);
        d.addressLayout.size = 11;
        d.variants.address.maskBitZero = true;
        d.hooks.parseAddress = ParseGalilAddress;
        d.hooks.formatAddress = FormatGalilAddress;
        d.hooks.checkTagArea = commandAreaTest;
        d.hooks.checkFieldArea = commandAreaTest;
        d.hooks.takeSetup = takeSetup;
        SetGalilPage(d);
        SetGalilSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
