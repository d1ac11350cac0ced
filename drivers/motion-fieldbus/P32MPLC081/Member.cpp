// P32MPLC081 "BCM Passive": BCM 1086 and 1088 controllers, one or several
// on a serial line. Four areas of bytes with hexadecimal addresses (VAR1A0,
// IO10.03, MEM7FFE, IREG20); the reserved data area and the only
// optimised reads lie in the Memory Block. The address text and the page
// are the Profibus DP design's; the setup is the framework's.
#include <array>

#include "Profibus.h"
#include "plcframework/FormatAreaTable.h"

namespace plc {
namespace {

using namespace profibus;

enum Area : WORD { VARIABLES = 1, IO, MEMORY, MEMORY_BLOCK };
constexpr WORD kModels = 1, kAreas = 4;

constexpr FormatEntry format(BYTE size, BYTE formClass, bool bcd = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd ? 1 : 0;
    f.projectCode = formClass;
    // Fixed point and scaling for the word and double-word formats.
    const bool wide = size >= 2;
    f.fixedPointBases = wide ? kDecimal : 0;
    f.scalingDisplayTypes = wide ? kNumeric | kBars : 0;
    f.displayForms = CommonDisplayForms();
    return f;
}

// Formats 9 to 14 are placeholders no field may use.
constexpr Formats kFormatTable = {{
    {},
    format(0, 0),        // BIT
    format(1, 1),        // BYTE(Bin)
    format(1, 1, true),  // BYTE(BCD)
    format(2, 2),        // WORD(Bin)
    format(2, 2, true),  // WORD(BCD)
    format(4, 3),        // DBLE WORD(Bin)
    format(4, 3, true),  // DBLE WORD(BCD)
    format(0, 4),        // ASCII
    [] { FormatEntry f = format(4, 3); f.fixedPointBases = 0; f.scalingDisplayTypes = 0; return f; }(),
    format(0, 0), format(0, 0), format(0, 0), format(0, 0), format(0, 0),
}};

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kAreas + 1)>;

FormatAreas makeFormatAreas() {
    FormatAreas t{{}, kAreas};
    constexpr BYTE kHorzGraphics = 0x08 | kGraphics, kVert = 0x10;
    t.types({WORD_BIN, WORD_BCD}, {VARIABLES}, kNumeric | kMessage | kHorzGraphics | kVert);
    t.types({BIT}, {IO}, kNumeric | kMessage | kHorzGraphics);
    t.types({BYTE_BIN, BYTE_BCD}, {IO}, kNumeric | kMessage | kHorzGraphics | kVert);
    t.types({BIT}, {MEMORY}, kNumeric | kMessage | kHorzGraphics);
    t.types({BYTE_BIN, BYTE_BCD, WORD_BIN}, {MEMORY}, kNumeric | kMessage | kHorzGraphics | kVert);
    t.types({WORD_BCD}, {MEMORY}, kNumeric | kMessage);
    t.types({BYTE_BIN, BYTE_BCD}, {MEMORY_BLOCK}, kNumeric | kMessage | kHorzGraphics | kVert);
    t.types({ASCII}, {VARIABLES, MEMORY_BLOCK}, kAsciiField);
    t.types({BIT}, {VARIABLES, IO, MEMORY}, kTags);
    t.types({WORD_BIN, WORD_BCD}, {MEMORY}, kTags);
    t.types({BYTE_BIN}, {MEMORY_BLOCK}, kTags);
    const std::initializer_list<WORD> all = {VARIABLES, IO, MEMORY, MEMORY_BLOCK};
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, all, kDecimal);
    t.bases({BYTE_BIN, BYTE_BCD, WORD_BIN}, all, kHexadecimal);
    t.bases({DWORD_BIN}, {MEMORY, MEMORY_BLOCK}, kHexadecimal);
    return t;
}

constexpr AreaEntry area(WORD id, WORD preferred) {
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = id == MEMORY_BLOCK ? 1 : 0;
    a.defaultFormat = preferred;
    a.maxOffset = a.validMaxOffset = 0xFFFF;
    a.elementSize = a.wordSize = 1;
    a.offsetRadix = 16;
    a.projectCode = id;
    if (id == MEMORY_BLOCK) {
        a.readSpan = a.maxReadSpan = 30;
        a.optimizableFormats = 0x1FC;  // BYTE(Bin) to ASCII
    }
    return a;
}

constexpr std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> kAreaTable = {{
    {}, {}, {}, {}, {},
    {},
    area(VARIABLES, WORD_BIN),
    area(IO, BIT),
    area(MEMORY, BYTE_BIN),
    area(MEMORY_BLOCK, BYTE_BIN),
}};

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 0;  // 7 data bits
    m.stopBits = 1;  // 2 stop bits
    m.minNode = m.defaultNode = 1;
    m.maxNode = 254;
    m.defaultArea = VARIABLES;
    m.rdaArea = MEMORY_BLOCK;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel()}};

// The texts differ from the short names for I/O and the Memory Block.
constexpr AreaPrefix kPrefixes[] = {
    {"VAR", VARIABLES, 0, 0}, {"IO", IO, 0, 0}, {"MEM", MEMORY, 0, 0}, {"IREG", MEMORY_BLOCK, 0, 0},
};

// NUMERIC and MESSAGE fields write every area, ASCII fields all but I/O.
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {
    0, kNumeric | kMessage | kAsciiField, kNumeric | kMessage, kNumeric | kMessage | kAsciiField,
    kNumeric | kMessage | kAsciiField};

}  // namespace

const DriverDescription& driverDescription() {
    static const auto formatAreas = makeFormatAreas();
    static const DriverDescription description = [] {
        DriverDescription d;
        d.protocol = 99;
        d.modelCount = kModels;
        d.areaCount = kAreas;
        d.familyText = "BCM ";
        d.models = kModelTable;
        d.areas = kAreaTable;
        d.formats = kFormatTable;
        d.formatAreas = formatAreas.table;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        SetProfibusPage(d);
        // The byte address travels as 32 bits.
        d.addressLayout.widePanelAddress = true;
        return d;
    }();
    return description;
}

}  // namespace plc
