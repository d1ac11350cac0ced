// P32MPLC069 "ABB CS31": the 07KR31 and 07KT92 bus controllers.
#include <array>

#include "Cs31.h"
#include "plcframework/FormatAreaTable.h"

namespace plc {
namespace {

using namespace cs31;

constexpr BYTE kFixedPointDecimal = 1u << 2;
constexpr BYTE kScaledTypes = 0x19;   // NUMERIC and the bar graphs
constexpr BYTE kFieldTypes = 0x7B;    // every display type but ASCII
constexpr BYTE kDecimal = 1u << 2, kHex = 1u << 3;
constexpr BYTE kWritable = 0x47;      // NUMERIC, MESSAGE, ASCII and TOUCH GRAPHICS fields

struct AreaRow {
    BYTE element;
    WORD format;
    WORD groups[kModelCount + 1];   // highest group number by model (0: none)
    WORD offsets[kModelCount + 1];  // highest offset by model
};

constexpr AreaRow kRows[kAreaCount + 1] = {
    {},
    {2, kBit, {0, 0, 0}, {0, 63, 63}},        // E
    {2, kBit, {0, 0, 0}, {0, 63, 63}},        // A
    {2, kBit, {0, 0, 0}, {0, 255, 255}},      // M
    {2, kBit, {0, 0, 0}, {0, 0, 0}},          // K
    {2, kBit, {0, 0, 0}, {0, 15, 127}},       // S
    {2, kWord, {0, 7, 7}, {0, 15, 15}},       // EW
    {2, kWord, {0, 6, 6}, {0, 15, 15}},       // AW
    {2, kWord, {0, 255, 255}, {0, 15, 15}},   // MW
    {2, kWord, {0, 7, 39}, {0, 15, 15}},      // KW
    {4, kDword, {0, 1, 31}, {0, 15, 15}},     // MD
    {4, kDword, {0, 1, 7}, {0, 15, 15}},      // KD
};

constexpr std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> areas() {
    std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> all{};
    for (WORD model = 1; model <= kModelCount; ++model)
        for (WORD area = 1; area <= kAreaCount; ++area) {
            const AreaRow& row = kRows[area];
            AreaEntry& a = all[model * (kAreaCount + 1) + area];
            a.available = a.availableSpecial = 1;
            a.defaultFormat = row.format;
            a.maxOffset = a.validMaxOffset = row.offsets[model];
            a.maxBlock = row.groups[model];
            a.elementSize = a.wordSize = row.element;
            a.projectCode = static_cast<WORD>(area - 1);
            a.readSpan = a.maxReadSpan = 58;
            a.optimizableFormats = 0xFFFEu;
        }
    return all;
}

constexpr auto kAreas = areas();

ModelEntry model(const char* plcString) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 6;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.defaultArea = kWordFlags;
    m.rdaArea = kWordFlags;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = ',';
    return m;
}

std::array<FormatEntry, kFormatCount + 1> formats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    const BYTE sizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0};
    const BYTE classes[] = {0, 0, 1, 1, 2, 2, 3, 3, 4};
    for (WORD id = 1; id <= kFormatCount; ++id) {
        const bool listed = id <= kAscii, numbers = id >= kByte && id <= kDwordBcd;
        const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
        f[id] = FormatRow(listed ? sizes[id] : 0, listed ? classes[id] : 0, bcd, numbers ? kFixedPointDecimal : 0,
                          numbers ? kScaledTypes : 0);
    }
    return f;
}

FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> formatAreas() {
    FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> t{};
    t.areaCount = kAreaCount;
    constexpr BYTE kEvery = kFieldTypes | kAttributeFieldBit;
    for (WORD area = 1; area <= kAreaCount; ++area) {
        t.types({kBit}, {area}, kEvery);
        if (area >= 6 && area <= 9) t.types({kWord, kWordBcd}, {area}, kEvery);
        if (area >= 10) t.types({kDword, kDwordBcd}, {area}, kEvery);
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, kDecimal);
        t.bases({kByte, kWord, kDword}, {area}, kHex);
    }
    return t;
}

constexpr AreaPrefix kPrefixes[] = {
    {"E", 1, 0, 0},  {"A", 2, 0, 0},  {"M", 3, 0, 0},  {"K", 4, 0, 0},  {"S", 5, 0, 0},  {"EW", 6, 0, 0},
    {"AW", 7, 0, 0}, {"MW", 8, 0, 0}, {"KW", 9, 0, 0}, {"MD", 10, 0, 0}, {"KD", 11, 0, 0},
};

constexpr std::array<BYTE, kAreaCount + 1> access() {
    std::array<BYTE, kAreaCount + 1> a{};
    for (WORD area = 1; area <= kAreaCount; ++area) a[area] = kWritable;
    return a;
}
constexpr auto kAccess = access();

DriverDescription describe() {
    static const std::array<ModelEntry, kModelCount + 1> models = {ModelEntry{}, model("07KR31."), model("07KT92.")};
    static const auto formatTable = formats();
    static const auto formatAreaTable = formatAreas();
    DriverDescription d;
    d.protocol = 87;
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.familyText = "ABB-CS31";
    d.defaultPlcString = "07KR31.";
    d.models = models;
    d.areas = kAreas;
    d.formats = formatTable;
    d.formatAreas = formatAreaTable.table;
    d.areaAccess = kAccess;
    d.prefixes = kPrefixes;
    d.addressLayout = TenByteMember();
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = kWordFlags;
    d.hooks.formatAddress = FormatCs31Address;
    d.hooks.parseAddress = ParseCs31Address;
    PageVariants& page = d.variants.page;
    page.form = PageForm::AddressOnly;
    page.secondNumber = true;
    page.secondNumberOnlyWithBlocks = true;
    page.maxBitItems = 32;
    page.refreshesAtStart = true;
    return d;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = describe();
    return description;
}

}  // namespace plc
