// P32MPLC107 "CANopen": the panel as a node of a CANopen network through a
// fieldbus card. The network reads and writes two blocks of 32-bit entries,
// INT32_DB and FLOAT_DB, each numbered 1 to 254 in hexadecimal texts.
#include <array>

#include "Canopen.h"
#include "plcframework/FormatAreaTable.h"

namespace plc {
namespace canopen {
namespace {

constexpr WORD kModels = 1, kAreas = 2, kFormats = 14;
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false, bool swapped = false, bool isFloat = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.swapped = swapped ? 1 : 0;
    f.isFloat = isFloat ? 1 : 0;
    f.projectCode = formClass;
    const bool value = size != 0;
    f.fixedPointBases = value ? kDecimal : 0;
    f.scalingDisplayTypes = !value ? 0 : isFloat ? kNumeric : kNumeric | kBars;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

// BCD is marked for the byte and word BCD formats only; the BCD double word
// is offered to no field.
constexpr std::array<FormatEntry, kFormats + 1> kFormatTable = {{
    {},
    format(0, 0),                     // BIT
    format(1, 1),                     // BYTE(Bin)
    format(1, 1, true),               // BYTE(BCD)
    format(2, 2),                     // WORD(Bin)
    format(2, 2, true),               // WORD(BCD)
    format(4, 3),                     // DBLE WORD(Bin)
    format(4, 3),                     // DBLE WORD(BCD)
    format(0, 4),                     // ASCII
    format(2, 2, false, true),        // WORD INV(Bin)
    format(4, 3, false, false, true), // FLOAT
    format(4, 3, false, true, true),  // FLOAT INV
    format(0, 0), format(0, 0), format(0, 0),  // SPC FORM 4 to 6
}};

using FormatAreas = FormatAreaTable<(kFormats + 1) * (kAreas + 1)>;

FormatAreas makeFormatAreas() {
    FormatAreas t{{}, kAreas};
    const std::initializer_list<WORD> both = {INT32_DB, FLOAT_DB};
    t.types({BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, FLOAT, FLOAT_INV}, both, kNumeric);
    t.types({BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV}, both, kMessage | kBars | kGraphics);
    t.types({ASCII}, {INT32_DB}, kAsciiField);
    t.types({BIT, BYTE_BIN, WORD_BIN, WORD_INV}, both, kAttributeFieldBit);
    for (WORD f = 1; f <= kFormats; ++f) t.bases({f}, both, kDecimal);
    t.bases({BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV}, both, kHexadecimal);
    return t;
}

constexpr AreaEntry dataBlock(WORD projectCode) {
    AreaEntry a;
    a.available = a.availableSpecial = 1;
    a.defaultFormat = DWORD_BIN;
    a.minOffset = a.validMinOffset = 1;
    a.maxOffset = a.validMaxOffset = 254;
    a.elementSize = a.wordSize = kEntrySize;
    a.offsetRadix = 16;
    a.projectCode = projectCode;
    // The neutral form counts entries from 0.
    a.offsetBias = -1;
    a.readSpan = a.maxReadSpan = 60;
    a.optimizableFormats = 0x7FFE;
    return a;
}

constexpr std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> kAreaTable = {{
    {}, {}, {}, {}, dataBlock(0), dataBlock(1),
}};

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.plcString = "CANopen.";
    m.baudRate = 7;  // kept for the framework: the card has no serial line
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.defaultArea = INT32_DB;
    m.rdaArea = INT32_DB;
    m.rdaElements = {8, 8, 2, 2, 2, 4, 2, 0, 8};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel()}};

constexpr std::array<AreaPrefix, kAreas> kPrefixes = {{
    {"INT32-", INT32_DB, 0, 0}, {"FLOAT-", FLOAT_DB, 0, 0},
}};

// NUMERIC and MESSAGE fields write both blocks, ASCII fields INT32_DB only.
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0, kNumeric | kMessage | kAsciiField, kNumeric | kMessage};

BOOL isIeeeFloat(WORD f) { return f == FLOAT || f == FLOAT_INV ? TRUE : FALSE; }

}  // namespace
}  // namespace canopen

const DriverDescription& driverDescription() {
    static const auto formatAreas = canopen::makeFormatAreas();
    static const DriverDescription description = [] {
        using namespace canopen;
        DriverDescription d;
        d.protocol = 125;
        d.modelCount = kModels;
        d.areaCount = kAreas;
        d.formatCount = kFormats;
        d.familyText = "CANopen";
        d.defaultPlcString = "CANopen.";
        d.models = kModelTable;
        d.areas = kAreaTable;
        d.formats = kFormatTable;
        d.formatAreas = formatAreas.table;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TenByteMember();
        d.addressLayout.set(AddressField::Block, 0, 0);
        d.hooks.parseAddress = ParseCanopenAddress;
        d.hooks.formatAddress = FormatCanopenAddress;
        d.hooks.isIeeeFloat = isIeeeFloat;
        d.variants.page.form = PageForm::Short;
        d.variants.page.maxBitItems = 32;
        SetCanopenSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
