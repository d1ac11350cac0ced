// The tables of P32MPLC204: one model, the one memory area of 16-bit words
// and fourteen data formats, of which only the binary, swapped and float
// formats address the memory.
#include <algorithm>
#include <array>

#include "CodesysV2Formats.h"
#include "InternalMemory.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "tagFIELDREC.h"

namespace plc {
namespace internalmemory {
namespace {

constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x20,
               kTouchGraphics = 0x40;
constexpr BYTE kDecimal = 0x04, kHex = 0x08;

// The family's formats, but the panel's memory keeps a swapped text where the
// family keeps the swapped time, and a swapped word takes the decimal fixed
// point alone.
constexpr codesys2::V2Formats kFormats = [] {
    codesys2::V2Formats f = codesys2::CodesysV2Formats();
    f[kAsciiInv] = codesys2::V2Format(0, 4, false, 130);  // 12 ASCII INV
    f[kWordInv].fixedPointBases = kDecimal;
    return f;
}();

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * 2>;
constexpr FormatAreas makeFormatAreas() {
    FormatAreas table{};
    const auto add = [&](WORD f, BYTE bits) { table[f * 2 + kMemoryArea].displayTypes |= bits; };
    constexpr WORD values[] = {kByte, kWord, kDword, kWordInv, kDwordInv, kFloat, kFloatInv};
    add(kBit, kNumeric | kMessage | kGraphics | kAttributeFieldBit);
    for (const WORD f : values) add(f, kNumeric | kMessage | kBars | kGraphics | kTouchGraphics | kAttributeFieldBit);
    add(kAscii, kAsciiField | kAttributeFieldBit);
    for (WORD f = 1; f <= kDwordInv; ++f) table[f * 2 + kMemoryArea].numericBases = kDecimal;
    for (const WORD f : {kByte, kWord, kDword, kWordInv, kDwordInv}) table[f * 2 + kMemoryArea].numericBases |= kHex;
    return table;
}
constexpr FormatAreas kFormatAreas = makeFormatAreas();

// The area's highest offset changes with the reported memory size.
std::array<AreaEntry, 4> g_areas = [] {
    std::array<AreaEntry, 4> areas{};
    AreaEntry& a = areas[2 + kMemoryArea];
    a.available = a.availableSpecial = 1;
    a.defaultFormat = kWord;
    a.maxOffset = a.validMaxOffset = kUnsizedMaxOffset;
    a.elementSize = a.wordSize = 2;
    a.offsetRadix = 10;
    a.readSpan = a.maxReadSpan = 60;
    return areas;
}();

// NUMERIC, MESSAGE and ASCII fields read and write; the others only read.
constexpr std::array<BYTE, 2> kAccess = {0, 0x07};
constexpr std::array<AreaPrefix, 1> kPrefixes = {{{"IM", kMemoryArea, 0, 0}}};

ModelEntry model() {
    ModelEntry m;
    m.plcString = "Internal Memory";
    m.baudRate = 7;
    m.dataBits = 1;
    m.defaultArea = m.rdaArea = kMemoryArea;
    m.rdaElements = {32, 8, 8, 2, 10, 2, 4, 2, 6};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

}  // namespace

DWORD MaxOffsetForSize(DWORD size) {
    if (size == 0) return kUnsizedMaxOffset;
    // A memory smaller than one word still holds the word at offset 0.
    return (std::max<DWORD>(size, 2) - 2) / 2;
}

void SetMaxOffset(DWORD maxOffset) {
    AreaEntry& a = g_areas[2 + kMemoryArea];
    a.maxOffset = a.validMaxOffset = maxOffset;
}

}  // namespace internalmemory

const DriverDescription& driverDescription() {
    using namespace internalmemory;
    static const DriverDescription description = [] {
        static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
        DriverDescription d;
        d.protocol = 222;
        d.modelCount = 1;
        d.areaCount = 1;
        d.formatCount = kFormatCount;
        d.models = models;
        d.areas = g_areas;
        d.formats = kFormats;
        d.formatAreas = kFormatAreas;
        d.areaAccess = kAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TwelveByteMember();
        d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
        // A new field's address names the whole word.
        d.hooks.fieldAddressDefaults = [](tagFIELDREC& field, const uPLCSETUP*) { SetAddressByteIndex(field.address, 0); };
        d.hooks.parseAddress = ParseInternalAddress;
        d.hooks.formatAddress = FormatInternalAddress;
        return d;
    }();
    return description;
}

}  // namespace plc
