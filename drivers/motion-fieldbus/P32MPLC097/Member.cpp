// P32MPLC097 "Profibus DP": the panel as a node of a Profibus DP network
// through a fieldbus card. It exchanges an input and an output buffer and
// keeps a work buffer; size letters after the buffer's letter give the
// value's width (IB12, QW3, WD200, IX5.03). Fields that the panel itself
// fills (restricted fields) see the output buffer as area 5.
#include <array>

#include "Profibus.h"
#include "plcframework/FormatAreaTable.h"

namespace plc {
namespace {

using namespace profibus;

enum Area : WORD { INPUT = 1, OUTPUT, IO_LENGTH, WORK, RESTRICTED_OUTPUT, NODE_OVERRIDE };
constexpr WORD kModels = 1, kAreas = 6;

constexpr DesignSettings kSettings{.highestPanelNode = 125};

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kAreas + 1)>;

FormatAreas makeFormatAreas() {
    FormatAreas t{{}, kAreas};
    const std::initializer_list<WORD> buffers = {INPUT, OUTPUT, WORK, RESTRICTED_OUTPUT};
    t.types({BIT, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, FLOAT, WORD_INV, DWORD_INV, WORD_INV_BCD,
             DWORD_INV_BCD, FLOAT_INV},
            buffers, kNumeric);
    t.types({BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV, FLOAT_INV}, buffers, kMessage | kBars | kGraphics);
    t.types({ASCII}, buffers, kAsciiField);
    t.types({BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV}, buffers, kTags);
    t.types({BYTE_BIN}, {IO_LENGTH}, kNumeric | kMessage | kBars | kGraphics | kTags);
    t.types({BYTE_BIN}, {NODE_OVERRIDE}, kNumeric | kMessage);
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6};
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, all, kDecimal);
    t.bases({BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV}, all, kHexadecimal);
    return t;
}

constexpr AreaEntry buffer(DWORD last, bool ordinary, bool restricted, WORD projectCode, bool optimised = true) {
    AreaEntry a;
    a.available = ordinary ? 1 : 0;
    a.availableSpecial = restricted ? 1 : 0;
    a.defaultFormat = BYTE_BIN;
    a.maxOffset = a.validMaxOffset = last;
    a.elementSize = a.wordSize = 1;
    a.projectCode = projectCode;
    a.readSpan = a.maxReadSpan = optimised ? 58 : 0;
    a.optimizableFormats = optimised ? 0x7FFE : 0;
    return a;
}

// The output buffer is one memory: area 2 for ordinary fields, area 5 for
// restricted ones, both with the output buffer's code.
constexpr std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> kAreaTable = {{
    {}, {}, {}, {}, {}, {}, {},
    {},
    buffer(31, true, true, 1),
    buffer(31, true, false, 2),
    buffer(0, true, false, 3),
    buffer(255, true, true, 4),
    buffer(31, false, true, 2),
    buffer(0, true, false, 5, false),
}};

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.baudRate = 10;  // kept for the framework: the card has no serial line
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.defaultArea = INPUT;
    m.rdaArea = RESTRICTED_OUTPUT;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 8};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel()}};

// Size letters first, the buffer's bare letter last; "NNO " ends in a blank.
constexpr AreaPrefix kPrefixes[] = {
    {"IX", INPUT, 1, BIT},   {"QX", OUTPUT, 1, BIT},   {"IB", INPUT, 1, BYTE_BIN},  {"QB", OUTPUT, 1, BYTE_BIN},
    {"IW", INPUT, 1, WORD_BIN}, {"QW", OUTPUT, 1, WORD_BIN}, {"ID", INPUT, 1, DWORD_BIN}, {"QD", OUTPUT, 1, DWORD_BIN},
    {"I", INPUT, 0, 0},      {"Q", OUTPUT, 0, 0},      {"IOLN", IO_LENGTH, 0, 0},   {"WX", WORK, 1, BIT},
    {"WB", WORK, 1, BYTE_BIN}, {"WW", WORK, 1, WORD_BIN}, {"WD", WORK, 1, DWORD_BIN}, {"W", WORK, 0, 0},
    {"QX", RESTRICTED_OUTPUT, 1, BIT}, {"QB", RESTRICTED_OUTPUT, 1, BYTE_BIN}, {"QW", RESTRICTED_OUTPUT, 1, WORD_BIN},
    {"QD", RESTRICTED_OUTPUT, 1, DWORD_BIN}, {"Q", RESTRICTED_OUTPUT, 0, 0}, {"NNO ", NODE_OVERRIDE, 0, 0},
};
static_assert(std::size(kPrefixes) == 22);

// The input and work buffers and the panel's view of the outputs take
// every writing field; the node override NUMERIC and MESSAGE fields only.
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {
    0, kNumeric | kMessage | kAsciiField, 0, 0, kNumeric | kMessage | kAsciiField, kNumeric | kMessage | kAsciiField,
    kNumeric | kMessage};

}  // namespace

const DriverDescription& driverDescription() {
    static const auto formats = ProfibusFormats(kSettings);
    static const auto formatAreas = makeFormatAreas();
    static const DriverDescription description = [] {
        DriverDescription d;
        d.protocol = 115;
        d.modelCount = kModels;
        d.areaCount = kAreas;
        d.familyText = "Profibus DP";
        d.models = kModelTable;
        d.areas = kAreaTable;
        d.formats = formats;
        d.formatAreas = formatAreas.table;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        SetProfibusDesign(d, kSettings);
        return d;
    }();
    return description;
}

}  // namespace plc
