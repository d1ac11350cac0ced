// P32MPLC174 "Datalogic": a barcode scanner on the panel's serial port, one
// model, six areas of single bytes (the barcode string, its length, the
// error code, the string identifier, a memory buffer and the command cell).
#include <array>

#include "Datalogic.h"
#include "TableEngine.h"

namespace plc {
namespace {

using namespace engine;

// Ids start at 1, so the tables below have one extra element and leave index 0 empty. Formats 10
// to 14 have no name in Format but still take up table rows.
constexpr WORD kModels = 1, kAreas = 6, kFormats = 14;
enum Area : WORD { STR = 1, LEN, ERR, ID, BUF, CMD };
enum Format : WORD { BIT = 1, BYTE_BIN, BYTE_BCD, WORD_BIN, WORD_BCD, DWORD_BIN, DWORD_BCD, ASCII, FLOAT };

// The scaling flag becomes the full set of scaling display types or none at all; isFloat may be
// left out because FLOAT alone sets it.
constexpr FormatEntry format(BYTE size, BYTE bcd, BYTE formClass, BYTE fixedPoint, bool scaling, bool isFloat = false) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.projectCode = formClass;
    f.fixedPointBases = fixedPoint;
    f.scalingDisplayTypes = scaling ? kScalingTypes : 0;
    return f;
}

// An entry's position is its format id, so the order must follow Format: FLOAT is 9 and stands
// tenth, after the blank entry. Inserting a line in the middle would shift every later format.
std::array<FormatEntry, kFormats + 1> makeFormats() {
    std::array<FormatEntry, kFormats + 1> formats = {{
        {},
        format(0, 0, 0, 0, false),              // BIT
        format(1, 0, 1, kDecimal, true),        // BYTE(Bin)
        format(1, 1, 1, kDecimal, true),        // BYTE(BCD)
        format(2, 0, 2, kDecimal, true),        // WORD(Bin)
        format(2, 1, 2, kDecimal, true),        // WORD(BCD)
        format(4, 0, 3, kDecimal, true),        // DBLE WORD(Bin)
        format(4, 1, 3, kDecimal, true),        // DBLE WORD(BCD)
        format(0, 0, 4, 0, false),              // ASCII
        format(4, 0, 3, kAllBases, true, true), // FLOAT
        format(0, 0, 0, 0, false), format(0, 0, 0, 0, false), format(0, 0, 0, 0, false),
        format(0, 0, 0, 0, false), format(0, 0, 0, 0, false),  // SPC FORM 2 to 6
    }};
    for (FormatEntry& f : formats) f.displayForms = StandardDisplayForms();
    return formats;
}

// Row-major index with seven columns to a format: BYTE_BIN in BUF is 2 * 7 + 5 = 19. The unused
// row 0 and column 0 are part of the count.
constexpr std::size_t cell(WORD f, WORD area) { return f * (kAreas + 1u) + area; }

// A cell that no step below touches keeps displayTypes 0, so CMD ends up with the ASCII field as
// its one display type, while double words and FLOAT get none in any area.
constexpr auto makeFormatAreas() {
    std::array<FormatAreaEntry, (kFormats + 1) * (kAreas + 1)> table{};
    constexpr BYTE kBitTypes = kNumeric | kMessage | kGraphics;
    constexpr BYTE kValueTypes = kBitTypes | kBars;
    // BIT is handled apart from the loop because it gets no bar graphs; the loop starts at
    // BYTE_BIN and includes the last format.
    const auto allow = [&](std::initializer_list<WORD> areas, WORD first, WORD last, BYTE types) {
        for (const WORD area : areas) {
            table[cell(BIT, area)].displayTypes |= first == BIT ? kBitTypes : 0;
            for (WORD f = BYTE_BIN; f <= last; ++f) table[cell(f, area)].displayTypes |= types;
        }
    };
    allow({STR, BUF}, BIT, WORD_BCD, kValueTypes);
    allow({LEN, ERR, ID}, BIT, BYTE_BCD, kValueTypes);
    for (const WORD area : {STR, BUF, CMD}) table[cell(ASCII, area)].displayTypes = kAsciiField;
    for (WORD f = 1; f <= kFormats; ++f)
        for (WORD area = 1; area <= kAreas; ++area) {
            // Hexadecimal is for the plain binary formats outside CMD; BCD, ASCII, FLOAT and the
            // rest stay decimal.
            const bool hex = area != CMD && (f == BYTE_BIN || f == WORD_BIN || f == DWORD_BIN);
            table[cell(f, area)].numericBases = hex ? kDecimal | kHexadecimal : kDecimal;
        }
    return table;
}

struct AreaRow { WORD minOffset, maxOffset; BYTE code; bool blocks; };
// Rows are looked up by area id, so their order must follow Area. The code column is the id less
// one: BUF is 5 and has code 4.
constexpr std::array<AreaRow, kAreas + 1> kAreaRows = {{
    {},
    {1, 38, 0, false},   // STR
    {0, 60, 1, false},   // LEN
    {0, 60, 2, false},   // ERR
    {0, 60, 3, false},   // ID
    {0, 550, 4, true},   // BUF
    {0, 0, 5, false},    // CMD
}};

// One bit for each format id: bits 2 to 5, which is 0x3C.
constexpr DWORD kReadFormats = 1u << BYTE_BIN | 1u << BYTE_BCD | 1u << WORD_BIN | 1u << WORD_BCD;

// Builds one row of seven areas for each model number. Row 0 stays empty, so the single model
// fills elements 8 to 13.
constexpr auto makeAreas() {
    std::array<AreaEntry, (kModels + 1) * (kAreas + 1)> table{};
    for (WORD area = 1; area <= kAreas; ++area) {
        const AreaRow& row = kAreaRows[area];
        AreaEntry& a = table[1 * (kAreas + 1) + area];
        a.available = 1;
        a.availableSpecial = row.blocks;
        a.defaultFormat = BYTE_BIN;
        // The valid limits equal the plain limits here; change both together through kAreaRows.
        a.minOffset = a.validMinOffset = row.minOffset;
        a.maxOffset = a.validMaxOffset = row.maxOffset;
        a.elementSize = a.wordSize = 1;
        a.projectCode = row.code;
        a.readSpan = a.maxReadSpan = 60;
        a.writeBlockSize = 60;
        // CMD has no optimizable formats. STR and BUF add bit 8 for ASCII, giving 0x3C + 0x100 =
        // 0x13C; LEN, ERR and ID keep 0x3C.
        a.optimizableFormats = area == CMD ? 0 : area == STR || area == BUF ? kReadFormats | 1u << ASCII : kReadFormats;
    }
    return table;
}

constexpr ModelEntry scanner() {
    ModelEntry m;
    m.plcString = "Datalogic";
    m.baudRate = 6;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 0;
    m.maxNode = 127;
    m.defaultNode = 1;
    m.defaultArea = STR;
    m.rdaArea = BUF;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

// The blank first element lets model number 1 index the table directly.
constexpr std::array<ModelEntry, kModels + 1> kModelTable = {{{}, scanner()}};
// Unlike the other tables this one has no blank first element, since each prefix carries its own
// area id.
constexpr std::array<AreaPrefix, kAreas> kPrefixes = {{
    {"STR", STR, 0, 0}, {"LEN", LEN, 0, 0}, {"ERR", ERR, 0, 0}, {"ID", ID, 0, 0}, {"BUF", BUF, 0, 0}, {"CMD", CMD, 0, 0},
}};
constexpr std::array<BYTE, kAreas + 1> kAreaAccess = {0, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F};

// A new scanner transfers one byte.
void scannerDefaults(uPLCSETUP& setup) { setup.bytes[datalogic::kByteCountByte] = 1; }

// Writes exactly two bytes of the record. The order must mirror unpackProtocolParams: if just one
// of them changes, the transfer switch and the byte count trade places when a setup is read back.
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = setup.bytes[datalogic::kFastTransferByte];
    record[1] = setup.bytes[datalogic::kByteCountByte];
}
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    setup.bytes[datalogic::kFastTransferByte] = record[0];
    setup.bytes[datalogic::kByteCountByte] = record[1];
}

// The tables have static storage, so they outlive this call. The formats are built at run time on
// the first call, the other two at compile time.
DriverDescription makeDescription() {
    static const auto formats = makeFormats();
    static constexpr auto formatAreas = makeFormatAreas();
    static constexpr auto areas = makeAreas();
    Member m;
    m.protocol = 192;
    m.familyText = "Datalogic Barcode";
    m.modelCount = kModels;
    m.areaCount = kAreas;
    m.formatCount = kFormats;
    m.models = kModelTable;
    m.areas = areas;
    m.formats = formats;
    m.formatAreas = formatAreas;
    m.areaAccess = kAreaAccess;
    m.prefixes = kPrefixes;
    m.layout = SixteenByteMember();
    m.fallbackRdaArea = BUF;
    m.stringArea = STR;
    m.commandArea = CMD;
    // One bit for each area id: bits 2, 3 and 4, which is 0x1C.
    m.singleCellAreas = 1u << LEN | 1u << ERR | 1u << ID;
    m.hooks.modelDefaults = scannerDefaults;
    m.hooks.packProtocolParams = packProtocolParams;
    m.hooks.unpackProtocolParams = unpackProtocolParams;
    m.setupDialog = datalogic::SetupDialog();
    return EngineDescription(m);
}

}  // namespace

// The description is built on the first call; later calls return a reference to the same object.
const DriverDescription& driverDescription() {
    static const DriverDescription description = makeDescription();
    return description;
}

}  // namespace plc
