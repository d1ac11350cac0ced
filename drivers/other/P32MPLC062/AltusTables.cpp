// The framework description of P32MPLC062 "Altus": one model, seven areas,
// formats and prefixes, and the routines it adds.
#include <array>
#include <initializer_list>

#include "Altus.h"
#include "SerialFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::altus {
namespace {

// Describes the driver to the framework as tables and small functions that turn an area or format
// number into a filled entry. driverDescription hands them to serialfamily::Describe once and
// keeps the result. Area numbers are the shared key: they index kAreas, appear in kPrefixes and
// the format lists, and become projectCode, so a change of numbering has to reach all of these
// together. The hooks lambda adds the address text routines and those of the setup dialog.
constexpr WORD kProtocol = 80;
constexpr WORD kModelCount = 1;

struct AreaRow {
    BYTE elementSize;
    DWORD maxOffset;
    WORD defaultFormat;
    BYTE wordSize;
};
// Row 0 stays empty so that an area number indexes the table directly; areaEntry does not check
// it, so it must not exceed kAreaCount.
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {1, 254, kBit, 2},                   // 1 Entrada E
    {1, 254, kBit, 2},                   // 2 Saida S
    {1, 512, kByte, 2},                  // 3 Auxiliar A
    {2, 9998, kWord, 2},                 // 4 Memoria M
    {4, 9998, kDword, 4},                // 5 Decimal D
    {2, 254, kWord, 2},                  // 6 Tabela Memoria TM
    {4, 254, kDword, 4},                 // 7 Tabela Decimal TD
}};

// The last two zeros mean that a prefix fixes no format, so M serves for the word in M100 and for
// the bit in M100.15.
constexpr AreaPrefix kPrefixes[] = {
    {"E", 1, 0, 0}, {"S", 2, 0, 0}, {"A", 3, 0, 0}, {"M", 4, 0, 0}, {"D", 5, 0, 0}, {"TM", 6, 0, 0}, {"TD", 7, 0, 0},
};

// Display types: 0 numeric, 1 message, 2 ASCII, 3 and 4 bargraphs, 5 graphics, 6 touch graphics.
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBargraphs = 0x18, kPictures = 0x60;

void fillFormatAreas(serialfamily::FormatAreas& t) {
    t.types({kBit}, {1, 2, 3}, kNumeric | kMessage | kBargraphs | kPictures | kAttributeFieldBit);
    // Bits of word elements get no bargraph or picture types, unlike the bits of areas 1 to 3.
    t.types({kBit}, {4, 6}, kNumeric | kMessage | kAttributeFieldBit);
    t.types({kWord}, {4, 6}, kNumeric | kMessage | kBargraphs | kPictures | kAttributeFieldBit);
    t.types({kFloat}, {4, 6}, kNumeric | kBargraphs);
    t.types({kDword}, {5, 7}, kNumeric | kMessage | kBargraphs | kPictures | kAttributeFieldBit);
    t.types({kAscii}, {5, 7}, kAsciiField);
    const std::initializer_list<WORD> all = {1, 2, 3, 4, 5, 6, 7};
    t.bases({kBit, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii}, all, 0x04 | 0x08);
    t.bases({kFloat}, {4, 6}, 0x04);
}

FormatEntry formatEntry(WORD id) {
    // Both tables are indexed by format id without a check, so id must stay at 14 or below.
    static constexpr BYTE kSizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 4, 4, 0, 0, 0, 0};
    static constexpr BYTE kClasses[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 3, 3, 0, 0, 0, 0};
    const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd || id == kAltusBcd;
    FormatEntry f = FormatRow(kSizes[id], kClasses[id], bcd);
    // Set for ids 4 to 7, 9 and 10, the formats of two or four bytes; kAscii, which lies between
    // them, stays 0.
    f.swapped = id >= kWord && id <= kDwordBcd ? 1 : id == kAltusBcd || id == kFloat ? 1 : 0;
    f.isFloat = id == kFloat ? 1 : 0;
    return f;
}

ModelEntry modelEntry() {
    ModelEntry m;
    m.plcString = "Series 2000.";
    m.baudRate = 6;
    m.parity = 2;
    m.dataBits = 1;
    m.minNode = 0;
    m.maxNode = 255;
    m.defaultArea = m.rdaArea = kMemory;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = area == kMemory ? 1 : 0;
    a.defaultFormat = row.defaultFormat;
    a.maxOffset = a.validMaxOffset = row.maxOffset;
    // Just the two tables have positions, and 255 is the highest that fits the single byte the
    // panel has for it.
    if (IsTableArea(area)) a.maxBlock = 255;
    a.elementSize = row.elementSize;
    a.wordSize = row.wordSize;
    a.projectCode = area;
    a.readSpan = a.maxReadSpan = 60;
    // Bit n stands for format n, so 0x1F0 sets bits 4 to 8. The comparison relies on the word and
    // double word areas being numbered from kMemory up.
    a.optimizableFormats = area >= kMemory ? 0x1F0u : 0u;  // formats 4 to 8
    return a;
}

AddressLayout altusLayout() {
    AddressLayout l;
    // The words sit at odd offsets behind the one-byte node, so they cannot be reached through an
    // aligned WORD pointer.
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::Offset, 5, 2},
                              {AddressField::Bit, 7, 2},
                              {AddressField::ByteIndex, 9, 1},
                              {AddressField::Block, kTableIndexAt, 2}});
    l.size = kAddressSize;
    return l;
}

}  // namespace

bool IsTableArea(WORD area) { return area == kMemoryTable || area == kDecimalTable; }

}  // namespace plc::altus

namespace plc {

const DriverDescription& driverDescription() {
    using namespace altus;
    // Built on the first call; a function-local static is initialised once even when threads race
    // for it, and callers share the one object by reference.
    static const DriverDescription description = serialfamily::Describe({
        .protocol = kProtocol,
        .modelCount = kModelCount,
        .areaCount = kAreaCount,
        .defaultModel = 1,
        .familyText = "ALTUS",
        .defaultPlcString = "Series 2000.",
        .model = [](WORD) { return modelEntry(); },
        .area = [](WORD, WORD area) { return areaEntry(area); },
        .format = formatEntry,
        .formatAreas = fillFormatAreas,
        // Numeric, message, ASCII and bargraph fields may write every area.
        .access = [](WORD) { return BYTE{0x1F}; },
        .prefixes = kPrefixes,
        .layout = altusLayout(),
        .fallbackRdaArea = kMemory,
        .hooks =
            [](DriverDescription& d) {
                d.variants.setup.rdaParamMarker = true;
                d.variants.page.secondNumber = true;
                d.variants.page.secondNumberOnlyWithBlocks = true;
                d.hooks.parseAddress = ParseAltusAddress;
                d.hooks.formatAddress = FormatAltusAddress;
                SetAltusSetup(d);
            },
    });
    return description;
}

}  // namespace plc
