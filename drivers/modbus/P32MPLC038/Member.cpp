// P32MPLC038 "Yaskawa": Memocon-SC controllers on a Memobus serial link.
// Four models over the same five areas: output and internal coils (one coil
// space in the panel), input relays, input and data registers.
#include <array>

#include "Memobus.h"
#include "YaskawaDescription.h"
#include "plcframework/DriverDescription.h"

namespace plc {
namespace {

using namespace memobus;

constexpr WORD kModels = 4, kAreas = 5, kFormats = 8;
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;

constexpr FormatEntry format(BYTE size, BYTE bcd, BYTE formClass, bool swapped, bool numeric) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.swapped = swapped ? 1 : 0;
    f.projectCode = formClass;
    f.fixedPointBases = numeric ? kDecimal : 0;
    f.scalingDisplayTypes = numeric ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms();
    return f;
}

// The controller keeps words, double words and texts in the other byte order.
constexpr std::array<FormatEntry, kFormats + 1> kFormatTable = {{
    {},
    format(0, 0, 0, false, false),  // BIT
    format(1, 0, 1, false, false),  // BYTE(Bin)
    format(1, 1, 1, false, false),  // BYTE(BCD)
    format(2, 0, 2, true, true),    // WORD(Bin)
    format(2, 1, 2, true, true),    // WORD(BCD)
    format(4, 0, 3, true, true),    // DBLE WORD(Bin)
    format(4, 1, 3, true, true),    // DBLE WORD(BCD)
    format(0, 0, 4, true, false),   // ASCII
}};

constexpr std::size_t cell(WORD f, WORD area) { return f * (kAreas + 1u) + area; }

constexpr auto makeFormatAreas() {
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> table{};
    constexpr BYTE kBitTypes = kNumeric | kMessage | kGraphics;
    for (const WORD area : {O, N, I, Z, W}) table[cell(BIT, area)] = {kBitTypes, kDecimal};
    for (const WORD area : {Z, W}) {
        for (const WORD f : {WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD}) table[cell(f, area)] = {kBitTypes | kBars, kDecimal};
        for (const WORD f : {WORD_BIN, DWORD_BIN}) table[cell(f, area)].numericBases |= kHexadecimal;
    }
    table[cell(ASCII, W)] = {kAsciiField, 0};
    return table;
}
constexpr auto kFormatAreas = makeFormatAreas();

struct AreaRow {
    WORD max;
    BYTE elementSize;
    BYTE code;
    LONG bias;
};
constexpr std::array<AreaRow, kAreas + 1> kAreaRows = {{
    {},
    {512, 0, kCoilCode, -1},    // O: coils 0 to 511
    {1536, 0, kCoilCode, 511},  // N: coils 512 to 2047
    {512, 0, kInputCode, -1},   // I
    {128, 2, 4, -1},            // Z
    {2048, 2, 3, -1},           // W
}};

constexpr AreaEntry areaEntry(WORD area) {
    const AreaRow& row = kAreaRows[area];
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = area == W ? 1 : 0;
    a.defaultFormat = row.elementSize ? WORD_BIN : BIT;
    a.minOffset = a.validMinOffset = 1;
    a.maxOffset = a.validMaxOffset = row.max;
    a.elementSize = row.elementSize;
    a.wordSize = 2;
    a.projectCode = row.code;
    a.offsetBias = row.bias;
    a.byteSwapped = row.elementSize ? 1 : 0;  // registers: offsets swapped in byte pairs
    a.readSpan = a.maxReadSpan = 60;
    a.writeBlockSize = 60;
    a.optimizableFormats = 0x1FE;
    return a;
}

constexpr auto kAreaTable = [] {
    std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> table{};
    for (WORD model = 1; model <= kModels; ++model)
        for (WORD area = 1; area <= kAreas; ++area) table[model * (kAreas + 1) + area] = areaEntry(area);
    return table;
}();

constexpr ModelEntry model(const char* plcString, BYTE maxNode) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;  // 9600 baud
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 1;
    m.maxNode = maxNode;
    m.defaultNode = 1;
    m.defaultArea = W;
    m.rdaArea = W;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 8};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{
    {},
    model("Memocon-SC GL60S", 247),
    model("Memocon-SC U84", 247),
    model("Memocon-SC R84H-M", 63),
    model("Memocon-SC GL20", 63),
}};

constexpr std::array<AreaPrefix, kAreas> kPrefixes = {{
    {"O", O, 0, 0}, {"N", N, 0, 0}, {"I", I, 0, 0}, {"Z", Z, 0, 0}, {"W", W, 0, 0},
}};

// Bit t: display type t may write: NUMERIC and MESSAGE fields the coils and
// data registers, ASCII fields the data registers.
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0, 0x03, 0x03, 0x00, 0x00, 0x07};

DriverDescription makeDescription() {
    return yaskawa::YaskawaDescription(56, {kModelTable, kAreaTable, kFormatTable, kFormatAreas, kAreaAccess, kPrefixes});
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = makeDescription();
    return description;
}

}  // namespace plc
