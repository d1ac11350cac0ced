// The GE Fanuc CCM plug-in's tables: six models (Series 90-30, 90-70, Five
// and Six), twelve areas whose neutral codes are the CCM memory types as
// characters ('1' registers, '2' inputs, '3' outputs) and fourteen formats,
// on the framework's prefix syntax ("I17", "O1-200", "R100 16"). The three
// register areas share "R" and are told apart by their ranges.
#include <array>

#include "AddressNumbers.h"
#include "Ccm.h"
#include "plcframework/AddressText.h"
#include "plcframework/FixedTables.h"
#include "WordFormats.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/PrefixTable.h"

namespace plc::ccm {
namespace {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii };
constexpr WORD kModelCount = 6, kAreaCount = 12, kFormatCount = 14;
constexpr WORD kRegisters = 10, kSeriesFive = 5;
constexpr BYTE kNumeric = 0x01, kAllTypes = 0x7B, kAsciiField = 0x04;  // every field kind but ASCII
constexpr BYTE kDecimal = 0x04, kHexadecimal = 0x08;
constexpr BYTE kBlockLimit = 58;
constexpr WORD kRegisterCode = '1', kInputCode = '2', kOutputCode = '3';

struct AreaRow {
    const char* prefix;
    WORD code;
    BYTE size;
    WORD preferred;
    bool readWrite;
};
constexpr std::array<AreaRow, kAreaCount + 1> kAreas = {{
    {},
    {"I", kInputCode, 0, kBit, false},      // I   Local Input
    {"O", kOutputCode, 0, kBit, true},      // O   Local Output
    {"I1+", kInputCode, 0, kBit, false},    // I1+ Remote Input
    {"O1+", kOutputCode, 0, kBit, true},    // O1+ Remote Output
    {"I2+", kInputCode, 0, kBit, false},    // I2+ Remote Input
    {"O2+", kOutputCode, 0, kBit, true},    // O2+ Remote Output
    {"O1-", kOutputCode, 0, kBit, true},    // O1- Internal Coil
    {"O2-", kOutputCode, 0, kBit, true},    // O2- Internal Coil
    {"I1-", kInputCode, 0, kBit, false},    // I1- Special Input
    {"R", kRegisterCode, 2, kWord, true},   // R   Register
    {"R", kRegisterCode, 2, kWord, true},   // R   Register Exp.
    {"R", kRegisterCode, 2, kWord, false},  // R   Special Register
}};

struct Range {
    DWORD lowest, highest;
    LONG bias;
};
// The ranges and biases of the Series Five, which has every area.
constexpr std::array<Range, kAreaCount + 1> kSeriesFiveAreas = {{
    {},
    {1, 1024, 2055}, {1, 1024, 2055}, {1, 1024, 7}, {1, 1024, 7}, {1, 1024, 1031}, {1, 1024, 1031},
    {1, 1024, 3079}, {1, 1024, 4103}, {1, 512, 3079}, {1, 3849, -1}, {4097, 16384, -1}, {3850, 4096, -1},
}};
// The other models: highest bit and register of their areas 1, 2 and 10.
struct ModelRow {
    const char* plcString;
    DWORD bits, registers;
};
constexpr std::array<ModelRow, kModelCount + 1> kModels = {{
    {}, {"90-30 331.", 512, 2048}, {"90-70 731/732.", 512, 8192}, {"90-70 771/772.", 2048, 16384},
    {"90-70 781/782.", 8192, 16384}, {"Series 5.", 1024, 3849}, {"Series 6.", 1024, 16384},
}};

auto makeFormatAreas() {
    FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> t{{}, kAreaCount};
    for (WORD area = 1; area <= kAreaCount; ++area) {
        t.types({kBit}, {area}, kAllTypes | kAttributeFieldBit);
        if (area >= kRegisters) {
            t.types({kWord, kWordBcd, kDword, kDwordBcd}, {area}, kAllTypes | kAttributeFieldBit);
            t.types({kAscii}, {area}, kAsciiField);
        }
        for (WORD f = 1; f <= kAscii; ++f) t.bases({f}, {area}, kDecimal);
        t.bases({kWord, kDword}, {area}, kHexadecimal);
    }
    return t.table;
}

static_assert(kFormatCount == other::kWordFormatCount);
std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    return other::WordFormats({kWord, kWordBcd, kDword, kDwordBcd});
}

AreaEntry areaEntry(WORD model, WORD area) {
    const AreaRow& row = kAreas[area];
    AreaEntry a;
    Range range{};
    if (model == kSeriesFive) {
        range = kSeriesFiveAreas[area];
    } else if (area == 1 || area == 2) {
        range = {1, kModels[model].bits, 7};
    } else if (area == kRegisters) {
        range = {1, kModels[model].registers, -1};
    }
    a.available = range.highest != 0;
    a.availableSpecial = area == kRegisters && a.available;
    a.defaultFormat = row.preferred;
    a.minOffset = a.validMinOffset = range.lowest;
    a.maxOffset = a.validMaxOffset = range.highest;
    // The Series Five's second internal coils may be written up to 999.
    if (model == kSeriesFive && area == 8) a.validMaxOffset = 999;
    a.offsetBias = range.bias;
    a.elementSize = row.size;
    a.wordSize = row.size ? 2 : 1;
    a.projectCode = row.code;
    a.readSpan = a.maxReadSpan = kBlockLimit;
    a.optimizableFormats = 0x1FE;
    return a;
}

ModelEntry modelEntry(WORD model) {
    ModelEntry m;
    m.plcString = kModels[model].plcString;
    m.baudRate = 7;
    m.parity = 1;
    m.dataBits = 1;
    m.minNode = 1;
    m.maxNode = 90;
    m.defaultNode = 1;
    m.defaultArea = m.rdaArea = kRegisters;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

constexpr auto kPrefixes = GeneralPrefixes<kAreaCount>(kAreas);

// Station record bytes 0-3: a fixed 1, two zero bytes, and whether the model
// is other than the Series Five.
void packProtocolParams(const uPLCSETUP& setup, BYTE* record) {
    record[0] = 1;
    record[3] = setup.common.model == kSeriesFive ? 0 : 1;
}

// The framework's syntax; a bit suffix that names no bit of the register is
// no address.
BOOL parseAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (address == nullptr || text == nullptr) return FALSE;
    uPLCADR parsed = *address;
    if (!ParsePlcAddress(text, setup, parsed, width, blockForm)) return FALSE;
    if (!other::BitSuffixKept(text, ' ', kBit, parsed)) return FALSE;
    *address = parsed;
    return TRUE;
}

}  // namespace

DriverDescription CcmDescription(WORD protocol) {
    static const auto formats = makeFormats();
    static const auto formatAreas = makeFormatAreas();
    static FixedTables<kModelCount, kAreaCount> tables;
    tables.fill(modelEntry, areaEntry, [](WORD area) { return kAreas[area].readWrite ? BYTE{0x07} : BYTE{0x00}; });

    DriverDescription d;
    d.protocol = protocol;
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = kSeriesFive;
    d.familyText = "GE-Fanuc CCM";
    d.defaultPlcString = kModels[kSeriesFive].plcString;
    d.models = tables.models;
    d.areas = tables.areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = tables.access;
    d.prefixes = kPrefixes;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.hooks.packProtocolParams = packProtocolParams;
    d.hooks.parseAddress = parseAddress;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    return d;
}

}  // namespace plc::ccm
