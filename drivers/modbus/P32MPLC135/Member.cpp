// P32MPLC135 "Yaskawa MP/CP": MP and CP series controllers on a serial link.
// M registers (five decimal digits) and I registers (four hexadecimal
// digits) named with a letter for the data width, a bit written as one
// hexadecimal digit straight after the register, and the controller's tag
// files read into the project's tag table (TagImport.cpp).
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "YaskawaDescription.h"
#include "YaskawaMp.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace yaskawa_mp;

constexpr WORD kModels = 1, kAreas = 6, kFormats = 14;
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08, kAllBases = 0x0F;
constexpr BYTE kScalingTypes = kNumeric | kBars;

constexpr FormatEntry format(BYTE size, BYTE bcd, BYTE formClass, BYTE fixedPoint, bool scaling, bool isFloat = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat ? 1 : 0;
    f.swapped = isFloat ? 1 : 0;  // the controller keeps a float's words the other way round
    f.projectCode = formClass;
    f.fixedPointBases = fixedPoint;
    f.scalingDisplayTypes = scaling ? kScalingTypes : 0;
    f.displayForms = CommonDisplayForms();
    return f;
}

constexpr std::array<FormatEntry, kFormats + 1> kFormatTable = {{
    {},
    format(0, 0, 0, 0, false),                // BIT
    format(1, 0, 1, 0, false),                // BYTE(Bin)
    format(1, 1, 1, 0, false),                // BYTE(BCD)
    format(2, 0, 2, kDecimal, true),          // WORD(Bin)
    format(2, 1, 2, kDecimal, true),          // WORD(BCD)
    format(4, 0, 3, kDecimal, true),          // DBLE WORD(Bin)
    format(4, 1, 3, kDecimal, true),          // DBLE WORD(BCD)
    format(0, 0, 4, 0, false),                // ASCII
    format(4, 0, 3, kAllBases, true, true),   // FLOAT
    format(0, 0, 0, 0, false), format(0, 0, 0, 0, false), format(0, 0, 0, 0, false),
    format(0, 0, 0, 0, false), format(0, 0, 0, 0, false),  // SPC FORM 2 to 6
}};

constexpr std::size_t cell(WORD f, WORD area) { return f * (kAreas + 1u) + area; }

constexpr auto makeFormatAreas() {
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> table{};
    constexpr BYTE kBitTypes = kNumeric | kMessage | kGraphics;
    for (const WORD area : {INP, OUTP}) table[cell(BIT, area)] = {kBitTypes, kDecimal};
    for (const WORD area : {M, I}) {
        table[cell(BIT, area)] = {kBitTypes, kDecimal};
        for (const WORD f : {WORD_BIN, DWORD_BIN}) table[cell(f, area)] = {kBitTypes | kBars, kDecimal | kHexadecimal};
        table[cell(FLOAT, area)] = {kNumeric, kDecimal};
        table[cell(ASCII, area)] = {kAsciiField, 0};
    }
    table[cell(WORD_BIN, INTV)] = {kNumeric | kMessage | kBars, kDecimal};
    table[cell(WORD_BIN, LLIM)] = {kNumeric, kDecimal};
    return table;
}
constexpr auto kFormatAreas = makeFormatAreas();

struct AreaRow {
    DWORD min, max, validMin, validMax;
    BYTE radix, elementSize;
    WORD defaultFormat;
    LONG bias;
    bool offered;
};
constexpr std::array<AreaRow, kAreas + 1> kAreaRows = {{
    {},
    {10001, 19999, 10001, 19999, 10, 0, BIT, -10001, false},  // INP
    {0, 9999, 1, 9999, 10, 0, BIT, -1, false},                // OUTP
    {0, 65534, 0, 65534, 10, 2, WORD_BIN, 0, true},           // M
    {0, 65535, 0, 65535, 16, 2, WORD_BIN, 0, true},           // I
    {1, 5, 1, 5, 10, 2, WORD_BIN, -1, false},                 // INTV
    {0, 59, 0, 59, 10, 2, WORD_BIN, 0, false},                // LLIM
}};

constexpr AreaEntry areaEntry(WORD area) {
    const AreaRow& row = kAreaRows[area];
    AreaEntry a;
    a.available = row.offered ? 1 : 0;
    a.availableSpecial = area == M ? 1 : 0;  // only the M registers hold reserved-area blocks
    a.defaultFormat = row.defaultFormat;
    a.minOffset = row.min;
    a.maxOffset = row.max;
    a.validMinOffset = row.validMin;
    a.validMaxOffset = row.validMax;
    a.elementSize = row.elementSize;
    a.wordSize = 2;
    a.offsetRadix = row.radix;
    a.projectCode = area;
    a.offsetBias = row.bias;
    a.readSpan = a.maxReadSpan = area == LLIM ? 0 : 60;
    a.writeBlockSize = a.readSpan;
    a.optimizableFormats = area == LLIM ? 0 : 0x7FFE;
    return a;
}

constexpr auto kAreaTable = [] {
    std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> table{};
    for (WORD area = 1; area <= kAreas; ++area) table[kAreas + 1 + area] = areaEntry(area);
    return table;
}();

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.plcString = "Yaskawa MP/CP";
    m.baudRate = 7;  // 19200 baud
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 1;
    m.maxNode = 63;
    m.defaultNode = 1;
    m.defaultArea = M;
    m.rdaArea = M;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 8};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '\0';  // the bit digit follows the register directly
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel()}};

// Prefixes bound to a format come before the area's own; an ASCII address
// is written as a word register.
constexpr std::array<AreaPrefix, 13> kPrefixes = {{
    {"INP", INP, 0, 0},      {"OUTP", OUTP, 0, 0},     {"MB", M, 2, BIT},       {"MW", M, 2, WORD_BIN},
    {"ML", M, 2, DWORD_BIN}, {"MF", M, 2, FLOAT},      {"IB", I, 2, BIT},       {"IW", I, 2, WORD_BIN},
    {"IL", I, 2, DWORD_BIN}, {"IF", I, 2, FLOAT},      {"INTV", INTV, 0, 0},    {"LLIM", LLIM, 0, 0},
    {"MW", M, 2, ASCII},
}};

// Bit t: display type t may write: NUMERIC, MESSAGE and ASCII fields.
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0, 0x00, 0x03, 0x07, 0x00, 0x01, 0x01};

// M registers in five decimal digits, I registers in four hexadecimal ones,
// and a BIT address's bit as one hexadecimal digit right behind them. An
// ASCII address carries no byte text, so the text reads back to its register.
BOOL formatAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int blockForm) {
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(*address);
    const WORD f = blockForm ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, f, true);
    if (out.empty()) out = GetAreaPrefixText(model, area, f, false);
    if (out.empty() || size == 0) return FALSE;
    char number[16] = {};
    const DWORD offset = AddressOffset(*address);
    if (GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area)) {
        if (area == M) std::snprintf(number, sizeof number, "%05u", static_cast<unsigned>(offset));
        else if (area == I) std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(offset));
        else std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(offset));
    }
    out += number;
    const WORD bit = AddressBitField(*address);
    const int elementBits = 8 * GetAreaElementSize(model, area);
    if (f == FormatBit() && bit >= 1 && bit <= elementBits) out += "0123456789ABCDEF"[bit - 1];
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
    return TRUE;
}

DriverDescription makeDescription() {
    DriverDescription d =
        yaskawa::YaskawaDescription(153, {kModelTable, kAreaTable, kFormatTable, kFormatAreas, kAreaAccess, kPrefixes});
    // The panel address record carries a 32-bit position; bit areas count bits.
    d.addressLayout.widePanelAddress = true;
    d.variants.address.bitDigitAfterOffset = true;
    d.hooks.formatAddress = formatAddress;
    return d;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = makeDescription();
    return description;
}

}  // namespace plc
