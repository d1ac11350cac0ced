// P32MPLC098 "DeviceNET": the panel as a DeviceNet slave with one I/O
// connection. The panel produces the scanner's inputs (IN) and consumes its
// outputs (OUT, one memory that fields use as area 3 and reserved-area blocks
// as area 2), and keeps an internal work buffer (WB). The IN and OUT areas
// are as large as the connection sizes of the setup each export is handed.
#include <algorithm>
#include <array>

#include "DeviceNet.h"
#include "plcframework/DriverDescription.h"

namespace plc {
namespace devicenet {
namespace {

constexpr WORD kModels = 1, kAreas = 4, kFormats = 14;
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x20,
               kTouch = 0x40;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;

// A size of 0 marks a format that is not a number (BIT, ASCII): it gets no fixed-point base and no
// scaling. The size also decides this for the special forms, so a new numeric format must pass its
// real byte count.
constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false, bool swapped = false, bool isFloat = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.swapped = swapped ? 1 : 0;
    f.isFloat = isFloat ? 1 : 0;
    f.projectCode = formClass;
    const bool numeric = size != 0;
    f.fixedPointBases = numeric ? kDecimal : 0;
    f.scalingDisplayTypes = numeric ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

// The position is the Format value, so the order must follow that enum; entry 0 only fills the
// place, as formats count from 1.
constexpr std::array<FormatEntry, kFormats + 1> kFormatTable = {{
    {},
    format(0, 0),                      // BIT
    format(1, 1),                      // BYTE(Bin)
    format(1, 1, true),                // BYTE(BCD)
    format(2, 2),                      // WORD(Bin)
    format(2, 2, true),                // WORD(BCD)
    format(4, 3),                      // DBLE WORD(Bin)
    format(4, 3, true),                // DBLE WORD(BCD)
    format(0, 4),                      // ASCII
    format(2, 2, false, true),         // WORD INV(Bin)
    format(4, 3, false, true),         // DBLE WORD INV(Bin)
    format(4, 3, false, true, true),   // FLOAT
    format(0, 4, false, true),         // ASCII INV
    format(0, 0), format(0, 0),        // SPC FORM 5 and 6
}};

// One row of five cells for each format, with column 0 unused: format 2 in area 3 is cell 2 * 5 +
// 3 = 13.
constexpr std::size_t cell(WORD f, WORD area) { return f * (kAreas + 1u) + area; }

// The same formats in every area.
constexpr auto makeFormatAreas() {
    // All cells start at zero and the loops only add to them. The BCD formats thus end with a
    // decimal base but no display type, and formats 13 and 14 with neither.
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> table{};
    for (WORD area = 1; area <= kAreas; ++area) {
        for (const WORD f : {BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV, FLOAT})
            table[cell(f, area)].displayTypes |= kNumeric | kBars;
        for (const WORD f : {BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV})
            table[cell(f, area)].displayTypes |= kMessage | kGraphics;
        for (const WORD f : {BIT, BYTE_BIN, WORD_BIN, WORD_INV, DWORD_INV}) table[cell(f, area)].displayTypes |= kTouch;
        for (const WORD f : {ASCII, ASCII_INV}) table[cell(f, area)].displayTypes = kAsciiField;
        // This assigns while the next loop adds with |=, so the order matters: swapped, the
        // hexadecimal bit would be lost.
        for (WORD f = BIT; f <= ASCII_INV; ++f) table[cell(f, area)].numericBases = kDecimal;
        for (const WORD f : {BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV})
            table[cell(f, area)].numericBases |= kHexadecimal;
    }
    return table;
}
constexpr auto kFormatAreas = makeFormatAreas();

// Everything about an area that does not depend on the connection. IN and both OUT areas leave
// here without a range or availability, which UseSizes supplies; WB is complete, at a fixed 512
// bytes.
constexpr AreaEntry byteArea(WORD area) {
    AreaEntry a;
    a.defaultFormat = BYTE_BIN;
    a.elementSize = a.wordSize = 1;
    // Areas 2 and 3 share code 1 because they are the same output memory.
    a.projectCode = area == IN ? 0 : area == WB ? 2 : 1;
    a.readSpan = a.maxReadSpan = 60;
    a.writeBlockSize = 60;
    // Bit n stands for format n: 0x7FFE covers formats 1 to 14, and taking out bit 11 (FLOAT)
    // leaves 0x77FE.
    a.optimizableFormats = 0x7FFEu & ~(1u << FLOAT);
    if (area == WB) {
        a.available = a.availableSpecial = 1;
        a.maxOffset = a.validMaxOffset = 511;
    }
    return a;
}

// Filled by the sizes in use (UseSizes).
std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> g_areas = [] {
    // Row 0 stays empty because models count from 1, so area a of the only model is at index 5 +
    // a.
    std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> table{};
    for (WORD area = 1; area <= kAreas; ++area) table[kAreas + 1 + area] = byteArea(area);
    return table;
}();

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.plcString = "Device Net.";
    m.baudRate = 7;  // the serial byte is kept: 19200 baud
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 0;
    m.maxNode = kHighestPanelNode;
    m.defaultNode = 0;
    // Both areas here are starting values that UseSizes replaces to suit the sizes.
    m.defaultArea = OUT;
    m.rdaArea = OUT_BLOCKS;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 8};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
std::array<ModelEntry, kModels + 1> g_models = {{{}, makeModel()}};

// Two entries share the text OUT, so the text alone does not tell area 2 from area 3.
constexpr std::array<AreaPrefix, kAreas> kPrefixes = {{
    {"IN", IN, 0, 0}, {"OUT", OUT_BLOCKS, 0, 0}, {"OUT", OUT, 0, 0}, {"WB", WB, 0, 0},
}};

// NUMERIC, MESSAGE and ASCII fields write every area they may use.
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0, 0x07, 0x00, 0x07, 0x07};

// The sizes in use belong to the whole module, not to one setup: the last call of UseSizes decides
// what the area table and the address check go by.
BYTE g_produced = kDefaultSize, g_consumed = kDefaultSize;

void defaults(uPLCSETUP& setup) {
    setup.bytes[kPanelNodeByte] = 0;
    setup.bytes[kBaudByte] = 0;
    setup.bytes[kProducedByte] = kDefaultSize;
    setup.bytes[kConsumedByte] = kDefaultSize;
    setup.common.nodeId = 0;
    setup.common.flags |= kPlcSetupNodeIdSet;
}

// The sizes are written as they stand; the limit of 254 is applied in unpack and in UseSizes.
void pack(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[kPanelNodeByte];
    record[1] = setup.bytes[kBaudByte];
    record[2] = setup.bytes[kProducedByte];
    record[3] = setup.bytes[kConsumedByte];
}

void unpack(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[kPanelNodeByte] = record[0];
    setup.bytes[kBaudByte] = record[1];
    setup.bytes[kProducedByte] = std::min(record[2], kLargestSize);
    setup.bytes[kConsumedByte] = std::min(record[3], kLargestSize);
    // The area table follows at once, so addresses looked up after unpacking meet the limits of
    // the setup just read.
    UseSizesOf(setup);
}

}  // namespace

// Call this before relying on the area table or the two size getters whenever another setup comes
// into play. It rewrites shared tables, so two setups cannot be in effect side by side.
void UseSizes(BYTE produced, BYTE consumed) {
    g_produced = std::min(produced, kLargestSize);
    g_consumed = std::min(consumed, kLargestSize);
    const auto size = [](AreaEntry& a, BYTE bytes, bool fields, bool blocks) {
        // The last offset is one less than the size: 8 bytes give 0 to 7. A size of 0 also gives 0
        // instead of wrapping round, so only the availability flags tell an empty area from one of
        // a single byte.
        a.maxOffset = a.validMaxOffset = bytes > 0 ? bytes - 1u : 0u;
        a.available = fields && bytes > 0 ? 1 : 0;
        a.availableSpecial = blocks && bytes > 0 ? 1 : 0;
    };
    size(g_areas[kAreas + 1 + IN], g_produced, true, true);
    // The consumed bytes appear twice: area 2 is open to reserved-area blocks only, area 3 to
    // fields only.
    size(g_areas[kAreas + 1 + OUT_BLOCKS], g_consumed, false, true);
    size(g_areas[kAreas + 1 + OUT], g_consumed, true, false);
    ModelEntry& model = g_models[1];
    // A new address must start in an area that exists: with 8 produced and 0 consumed bytes it
    // starts in IN, and with both at 0 in WB, which does not depend on the connection.
    model.defaultArea = g_consumed ? OUT : g_produced ? IN : WB;
    model.rdaArea = g_consumed ? OUT_BLOCKS : g_produced ? IN : OUT_BLOCKS;
}

void UseSizesOf(const uPLCSETUP& setup) { UseSizes(setup.bytes[kProducedByte], setup.bytes[kConsumedByte]); }
BYTE ProducedSize() { return g_produced; }
BYTE ConsumedSize() { return g_consumed; }

// The setup dialog's parts (SetupDialog.cpp).
void SetDeviceNetSetup(DriverDescription& description);

}  // namespace devicenet

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        using namespace devicenet;
        // The first call of driverDescription puts the sizes back to 8 and 8, even if others were
        // set before it; later calls leave them alone. It comes before the tables are handed over,
        // so that IN and OUT already have their ranges.
        UseSizes(kDefaultSize, kDefaultSize);
        DriverDescription d;
        d.protocol = 116;
        d.modelCount = kModels;
        d.areaCount = kAreas;
        d.formatCount = kFormats;
        d.familyText = "DeviceNET";
        d.models = g_models;
        d.areas = g_areas;
        d.formats = kFormatTable;
        d.formatAreas = kFormatAreas;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TenByteMember();
        d.variants.page.form = PageForm::AddressOnly;
        // Through this hook the tables can follow each setup the framework takes up.
        d.hooks.takeSetup = UseSizesOf;
        d.hooks.modelDefaults = defaults;
        d.hooks.packProtocolParams = pack;
        d.hooks.unpackProtocolParams = unpack;
        SetDeviceNetSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
