// The framework description of P32MPLC051 "ABB T200 series": its models,
// memory areas, formats and prefixes, and the routines it adds.
#include <array>
#include <initializer_list>

#include "SerialFamily.h"
#include "T200.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::t200 {
namespace {

constexpr WORD kProtocol = 69;

// One memory area. Rows that stop after the bias are writable, available and without station
// parts. The bias is added to an offset to get the position within the memory the code names,
// which lets several areas share one code.
struct AreaRow {
    bool bits = false;  // offsets count bits; else 2-byte words
    DWORD min = 0;
    // The size follows kModelCount, so a new model also needs a value in all() and in the word
    // flags row.
    std::array<DWORD, kModelCount + 1> max{};  // by model, index 0 unused
    WORD code = 0;
    LONG bias = 0;
    bool writable = true;
    bool available = true;
    BYTE parts = 0;  // bit 0 line, bit 1 substation, bit 2 slot
};

constexpr std::array<DWORD, kModelCount + 1> all(DWORD max) { return {0, max, max, max}; }
// 0x06 stands for substation and slot; 0x07 adds the line, which just the remote areas have.
constexpr BYTE kLocalParts = 0x06, kRemoteParts = 0x07;

// Indexed by the area number stored in addresses, so rows must keep their places. Areas sharing a
// code must not overlap once the bias is added: M' fills bits 0 to 12287 and the steps, with bias
// 12288, follow at 12288 to 16383. Bit and word views must also meet at the same byte: E' coupler
// 2 starts at bit 65536 and EW' coupler 2 at word 4096, both byte 8192.
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {true, 0, all(31), 0, 0, false, true, kLocalParts},         // 1 Binary Input E0
    {false, 0, all(7), 8, 0, false, true, kLocalParts},         // 2 Word Input EW0
    {true, 0, all(31), 1, 0, true, true, kLocalParts},          // 3 Binary Output A0
    {false, 0, all(7), 9, 0, true, true, kLocalParts},          // 4 Word Output AW0
    {true, 0, all(31), 0, 0, false, true, kRemoteParts},        // 5 Binary Input Remote E
    {false, 0, all(7), 8, 0, false, true, kRemoteParts},        // 6 Word Input Remote EW
    {true, 0, all(31), 1, 0, true, true, kRemoteParts},         // 7 Binary Out. Remote A
    {false, 0, all(7), 9, 0, true, true, kRemoteParts},         // 8 Word Out. Remote AW
    {false, 0, all(1023), 11, 0},                               // 9 Word Out. coupler 1 EW'
    {false, 1024, all(2047), 11, 3072},                         // 10 Word Out. coupler 2 EW'
    {false, 0, all(767), 12, 0},                                // 11 Word Flags MW'
    {true, 0, all(1983), 2, 0},                                 // 12 Bit Flags M
    {true, 1984, all(2047), 2, 0},                              // 13 Special Bit Flags M
    {false, 0, {0, 1023, 17407, 50175}, 10, 0},                 // 14 Word Flags MW
    {false, 61440, all(61951), 10, 0},                          // 15 Special Word Flags MW
    {true, 0, all(255), 5, 0},                                  // 16 Timer T
    {false, 0, all(255), 13, 0},                                // 17 Timer Value TI
    {true, 0, all(511), 6, 0, true, false},                     // 18 Elapsed cnt clr CL
    {true, 0, all(511), 14, 0, true, false},                    // 19 Rise edge det DIF
    {true, 0, all(511), 15, 0, true, false},                    // 20 Fall edge det DFN
    {true, 0, all(12287), 4, 0},                                // 21 Bit Flags M'
    {true, 0, all(4095), 4, 12288},                             // 22 Steps S
    {true, 0, all(16383), 3, 0},                                // 23 Bin. Out. coupler 1 E'
    {true, 16384, all(32767), 3, 49152},                        // 24 Bin. Out. coupler 2 E'
    {true, 0, all(255), 5, 256},                                // 25 Counter Z
    {false, 0, all(255), 13, 256},                              // 26 Counter Value ZI
}};

// Prefixes in the order the lookups scan them.
constexpr AreaPrefix kPrefixes[] = {
    {"E0", 1, 0, 0},    {"EW0", 2, 0, 0},   {"A0", 3, 0, 0},    {"AW0", 4, 0, 0},  {"E", 5, 0, 0},
    {"EW", 6, 0, 0},    {"A", 7, 0, 0},     {"AW", 8, 0, 0},    {"E'", 23, 0, 0},  {"E'", 24, 0, 0},
    {"EW'", 9, 1, kWord}, {"EW'", 10, 1, kWord}, {"ED'", 9, 1, kDword}, {"ED'", 10, 1, kDword},
    {"EW'", 9, 0, 0},   {"EW'", 10, 0, 0},  {"M'", 21, 0, 0},   {"S", 22, 0, 0},   {"MW'", 11, 1, kWord},
    {"MD'", 11, 1, kDword}, {"MW'", 11, 0, 0}, {"M", 12, 0, 0}, {"M", 13, 0, 0},  {"MW", 14, 1, kWord},
    {"MW", 15, 1, kWord}, {"MD", 14, 1, kDword}, {"MD", 15, 1, kDword}, {"MW", 14, 0, 0}, {"MW", 15, 0, 0},
    {"T", 16, 0, 0},    {"TI", 17, 0, 0},   {"CL", 18, 0, 0},   {"DIF", 19, 0, 0}, {"DFN", 20, 0, 0},
    {"Z", 25, 0, 0},    {"ZI", 26, 0, 0},
};
// Catches a prefix lost or added by accident, but not a changed order. One text may stand for two
// areas, told apart by their offset ranges: MW4096,00 lands in the special word flags, MW0064,00
// in the ordinary ones.
static_assert(std::size(kPrefixes) == 36);

// This list and the next split the 26 areas between them and must agree with the bits column of
// kAreas; an area that changes kind has to change in both places.
constexpr std::initializer_list<WORD> kBitAreas = {1, 3, 5, 7, 12, 13, 16, 18, 19, 20, 21, 22, 23, 24, 25};
constexpr std::initializer_list<WORD> kWordAreas = {2, 4, 6, 8, 9, 10, 11, 14, 15, 17, 26};
constexpr std::initializer_list<WORD> kNotOptimised = {16, 18, 19, 20, 25};

// Display types: 0 numeric, 1 message, 2 ASCII, 3 and 4 bargraphs, 5 graphics, 6 touch graphics.
constexpr BYTE kNumeric = 0x01, kMessageLike = 0x02 | 0x20 | 0x40, kAsciiField = 0x04, kBargraphs = 0x18;

// States which format a field of each display type may use in which area. Rights for one format
// are built from several calls, so BIT is given for the bit areas first and for two word areas
// further down.
void fillFormatAreas(serialfamily::FormatAreas& t) {
    t.types({kBit}, kBitAreas, kNumeric | kMessageLike | kAttributeFieldBit);
    t.types({kWord, kWordBcd, kDword, kDwordBcd}, kWordAreas, kNumeric);
    t.types({kWord, kDword}, kWordAreas, kMessageLike | kAttributeFieldBit);
    t.types({kByte}, kWordAreas, kAttributeFieldBit);
    t.types({kAscii}, kWordAreas, kAsciiField);
    // The same word areas without 15, so bargraphs are not offered the special word flags.
    t.types({kWord, kDword}, {2, 4, 6, 8, 9, 10, 11, 14, 17, 26}, kBargraphs);
    // A single bit can be picked out of a word in the MW areas. MW' is left out here, as its bits
    // have an area of their own, M'.
    t.types({kBit}, {kWordFlags, kSpecialWordFlags}, kNumeric | kMessageLike);
    for (WORD f = 1; f <= kFormatCount; ++f) {
        t.bases({f}, kBitAreas, 0x04);
        t.bases({f}, kWordAreas, 0x04);
    }
    t.bases({kWord, kDword}, kWordAreas, 0x08);
}

FormatEntry formatEntry(WORD id) {
    static constexpr BYTE kSizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 0, 0, 0, 0, 0, 0};
    static constexpr BYTE kClasses[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 0, 0, 0, 0, 0, 0};
    const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    // Relies on the format numbers running without a gap from kByte to kDwordBcd. Both tables
    // above are indexed by the same number and end at 14.
    const bool scaled = id >= kByte && id <= kDwordBcd;
    return FormatRow(kSizes[id], kClasses[id], bcd, scaled ? 0x04 : 0, scaled ? 0x19 : 0);
}

ModelEntry modelEntry(WORD model) {
    static constexpr const char* kPlcStrings[] = {"", "PS 60/61.", "PS/PR62.", "PS/PR63."};
    ModelEntry m;
    // Models count from 1, so the first string is a filler; the last must stay equal to the
    // default string given in driverDescription().
    m.plcString = kPlcStrings[model];
    m.baudRate = 6;
    m.parity = 2;
    m.defaultArea = m.rdaArea = kWordFlagsPrime;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    a.available = row.available ? 1 : 0;
    a.availableSpecial = area == kWordFlagsPrime ? 1 : 0;
    a.defaultFormat = row.bits ? kBit : kWord;
    a.minOffset = a.validMinOffset = row.min;
    // The limit differs by model just for the word flags MW: 1023, 17407 or 50175.
    a.maxOffset = a.validMaxOffset = row.max[model];
    // Size 0 marks an area whose offsets count bits; the address conversions and the page's bit
    // number both decide by it.
    a.elementSize = row.bits ? 0 : 2;
    a.wordSize = 2;
    a.projectCode = row.code;
    a.offsetBias = row.bias;
    // Areas 12 and 13 hold code 2, for which the datagram items also stop at 30 bytes. The two
    // limits belong together.
    a.readSpan = a.maxReadSpan = area == 12 || area == 13 ? 30 : 60;
    bool optimised = true;
    for (const WORD other : kNotOptimised) optimised = optimised && other != area;
    // Bits 1 to 14 are set, one for each format number; timers, counters and the edge areas get
    // none.
    a.optimizableFormats = optimised ? 0x7FFEu : 0u;
    return a;
}

// The first six bytes are constant and do not depend on the setup.
void packProtocolParams(const uPLCSETUP&, BYTE* record) {
    static constexpr BYTE kHead[] = {0, 0, 255, 255, 0, 0};
    for (std::size_t i = 0; i < sizeof kHead; ++i) record[i] = kHead[i];
}

// Puts the same six bytes back at setup bytes 3 to 8. The count must match the length of kHead.
void unpackProtocolParams(const BYTE* record, uPLCSETUP& setup) {
    for (std::size_t i = 0; i < 6; ++i) setup.bytes[3 + i] = record[i];
}

// Sets the flag without touching the others, so a new setup has a node and the conversions use its
// number instead of the default one.
void modelDefaults(uPLCSETUP& setup) { setup.common.flags |= kPlcSetupNodeIdSet; }

AddressLayout t200Layout() {
    AddressLayout l;
    // Field, first byte and width. The offset has two bytes, enough for the highest area offset,
    // 61951; positions with the bias added do not fit and are kept in wider types.
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::Offset, 5, 2},
                              {AddressField::Bit, 7, 2},
                              {AddressField::ByteIndex, 9, 1}});
    l.bitStorage = BitStorage::NumberOfBitFormat;
    l.size = kAddressSize;
    // The neutral address keeps line, substation and slot at 2 and 3, the
    // byte offset behind them.
    l.neutralPosition = {4, 4};
    return l;
}

}  // namespace

bool AreaHasPart(WORD area, Part part) {
    // An area number outside the table has no parts. The enum value of the part is the bit number
    // in the row, so its order must match the bits in kLocalParts and kRemoteParts.
    return area >= 1 && area <= kAreaCount && (kAreas[area].parts >> static_cast<int>(part) & 1) != 0;
}

PartRange PartRangeOf(WORD area, Part part) {
    if (!AreaHasPart(area, part)) return {};
    return part == Part::Line ? PartRange{1, 4} : PartRange{0, 9};
}

// The three parts lie in consecutive bytes in the order of the enum. The area is not checked here.
BYTE AddressPart(const uPLCADR& address, Part part) { return address.bytes[kLineAt + static_cast<std::size_t>(part)]; }
void SetAddressPart(uPLCADR& address, Part part, BYTE value) {
    address.bytes[kLineAt + static_cast<std::size_t>(part)] = value;
}

}  // namespace plc::t200

namespace plc {

const DriverDescription& driverDescription() {
    using namespace t200;
    // Built once, on the first call, and kept for the life of the driver, so the returned
    // reference stays valid.
    static const DriverDescription description = serialfamily::Describe({
        .protocol = kProtocol,
        .modelCount = kModelCount,
        .areaCount = kAreaCount,
        .defaultModel = 3,
        .familyText = "ABB T200 Series",
        .defaultPlcString = "PS/PR63.",
        .model = modelEntry,
        .area = areaEntry,
        .format = formatEntry,
        .formatAreas = fillFormatAreas,
        // Numeric, message and ASCII fields may write the writable areas.
        .access = [](WORD area) { return kAreas[area].writable ? serialfamily::kValueFieldsWrite : BYTE{0}; },
        .prefixes = kPrefixes,
        .layout = t200Layout(),
        .fallbackRdaArea = kWordFlagsPrime,
        .addressOnlyPage = false,
        .hooks =
            [](DriverDescription& d) {
                d.hooks.parseAddress = ParseT200Address;
                d.hooks.formatAddress = FormatT200Address;
                d.hooks.packProtocolParams = packProtocolParams;
                d.hooks.unpackProtocolParams = unpackProtocolParams;
                d.hooks.modelDefaults = modelDefaults;
                SetT200Page(d);
                SetT200Datagrams(d);
            },
    });
    return description;
}

}  // namespace plc
