// P32MPLC120 "Interbus": the panel's variable area on an Interbus network
// through a fieldbus card, numbered in bytes (model 1) or in words (model
// 2). Built like the Profibus DP plug-in over one area: "V" and the decimal
// number, the bit after "." and, in a word, the byte after "." (V40.1).
#include <array>

#include "Profibus.h"
#include "plcframework/FormatAreaTable.h"

namespace plc {
namespace {

using namespace profibus;

enum Area : WORD { VARIABLE = 1 };
enum Model : WORD { BYTES = 1, WORDS = 2 };
constexpr WORD kModels = 2, kAreas = 1;

constexpr DesignSettings kSettings{.highestPanelNode = 0, .floatInvLikeFloat = true};

using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kAreas + 1)>;

FormatAreas makeFormatAreas() {
    FormatAreas t{{}, kAreas};
    t.types({BIT, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, FLOAT, WORD_INV, DWORD_INV, WORD_INV_BCD,
             DWORD_INV_BCD, FLOAT_INV},
            {VARIABLE}, kNumeric);
    t.types({BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV, FLOAT_INV}, {VARIABLE}, kMessage | kBars | kGraphics);
    t.types({ASCII}, {VARIABLE}, kAsciiField);
    t.types({BIT, BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV}, {VARIABLE}, kTags);
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {VARIABLE}, kDecimal);
    t.bases({BYTE_BIN, WORD_BIN, DWORD_BIN, WORD_INV, DWORD_INV}, {VARIABLE}, kHexadecimal);
    return t;
}

// The area's element is the model's unit; a byte position counts in it.
constexpr AreaEntry variables(BYTE element, DWORD last, WORD preferred) {
    AreaEntry a;
    a.available = a.availableSpecial = 1;
    a.defaultFormat = preferred;
    a.maxOffset = a.validMaxOffset = last;
    a.elementSize = a.wordSize = element;
    a.projectCode = 0;
    a.readSpan = a.maxReadSpan = 4;
    a.optimizableFormats = 0x7FFE;
    return a;
}

constexpr std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> kAreaTable = {{
    {}, {},
    {}, variables(1, 65535, BYTE_BIN),
    {}, variables(2, 32767, WORD_BIN),
}};

constexpr ModelEntry makeModel() {
    ModelEntry m;
    m.baudRate = 10;  // kept for the framework: the card has no serial line
    m.parity = 2;
    m.dataBits = 1;
    m.stopBits = 0;
    m.defaultArea = VARIABLE;
    m.rdaArea = VARIABLE;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, makeModel(), makeModel()}};

constexpr AreaPrefix kPrefixes[] = {{"V", VARIABLE, 0, 0}};

constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0, kNumeric | kMessage | kAsciiField};

}  // namespace

const DriverDescription& driverDescription() {
    static const auto formats = ProfibusFormats(kSettings);
    static const auto formatAreas = makeFormatAreas();
    static const DriverDescription description = [] {
        DriverDescription d;
        d.protocol = 138;
        d.modelCount = kModels;
        d.areaCount = kAreas;
        d.familyText = "Interbus  ";
        d.models = kModelTable;
        d.areas = kAreaTable;
        d.formats = formats;
        d.formatAreas = formatAreas.table;
        d.areaAccess = kAreaAccess;
        d.prefixes = kPrefixes;
        SetProfibusDesign(d, kSettings);
        // A byte of a word carries its position after the separator.
        d.variants.address.decimalByteSuffix = true;
        return d;
    }();
    return description;
}

}  // namespace plc
