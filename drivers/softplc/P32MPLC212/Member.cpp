// The tables of P32MPLC212: three connection models, the family's fourteen
// areas (PLC Parameters numbered up to 2147483646) and the four node
// override areas, whose offset is a node id.
#include <array>
#include <initializer_list>

#include "CodesysV2Family.h"
#include "CodesysV2Formats.h"
#include "EthFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/RecordValues.h"
#include "tagFIELDREC.h"

namespace plc {
namespace codesys2eth {
namespace {

constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x20,
               kTouchGraphics = 0x40;
constexpr BYTE kOthers = kMessage | kBars | kGraphics | kTouchGraphics;
constexpr BYTE kDecimal = 0x04, kHex = 0x08;
constexpr BYTE kReadBlock = 60;

constexpr codesys2::V2Formats kFormats = codesys2::CodesysV2Formats();

struct AreaShape {
    const char* prefix;
    BYTE code;
    BYTE elementSize;
    BYTE wordSize;
    DWORD maxOffset;
    BYTE segmentMin, segmentMax;
    WORD defaultFormat;
};
constexpr std::array<AreaShape, kAreaCount + 1> kShapes = {{
    {},
    {"IB", 255, 1, 1, 511, 0, 0, kByte},            // 1 Internal Panel Memory
    {"M", 0, 1, 1, 65535, 0, 0, kByte},             // 2 PLC Memory
    {"I", 1, 1, 1, 65535, 1, 1, kByte},             // 3 PLC Input (Tag)
    {"O", 2, 1, 1, 65535, 2, 2, kByte},             // 4 PLC Output (Tag)
    {"R", 3, 1, 0, 65535, 3, 3, kByte},             // 5 PLC Retain: always segment 3
    {"PAR", 4, 1, 1, 2147483646u, 4, 10, kByte},    // 6 PLC Parameters
    {"IX", 5, 2, 2, 32767, 1, 1, kByte},            // 7 PLC Input (X)
    {"IB", 6, 1, 1, 65535, 1, 1, kByte},            // 8 PLC Input (B)
    {"IW", 7, 2, 2, 32767, 1, 1, kByte},            // 9 PLC Input (W)
    {"ID", 8, 4, 4, 16383, 1, 1, kByte},            // 10 PLC Input (D)
    {"QX", 9, 2, 2, 32767, 2, 2, kByte},            // 11 PLC Output (X)
    {"QB", 10, 1, 1, 65535, 2, 2, kByte},           // 12 PLC Output (B)
    {"QW", 11, 2, 2, 32767, 2, 2, kByte},           // 13 PLC Output (W)
    {"QD", 12, 4, 4, 16383, 2, 2, kByte},           // 14 PLC Output (D)
    {"NO_EN", 13, 0, 0, 255, 0, 0, kBit},           // 15 Node Override Enable
    {"NC", 14, 0, 0, 255, 0, 0, kBit},              // 16 Node Enabled
    {"IP_NO", 15, 4, 4, 255, 0, 0, kDword},         // 17 Node Override IP
    {"PORT_NO", 16, 2, 2, 255, 0, 0, kWord},        // 18 Node Override Port
}};

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)>;
constexpr FormatAreas makeFormatAreas() {
    FormatAreas table{};
    const auto add = [&](WORD f, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= bits;
    };
    constexpr BYTE kTag = kAttributeFieldBit;
    const std::initializer_list<WORD> segments = {1, 2, 3, 4, 5, 6};
    // Numeric and message fields, tags where they read as numbers.
    add(kBit, {1, 2, 3, 4, 5, 6, 7, 11, 15, 16}, kNumeric | kMessage);
    add(kByte, {1, 2, 3, 4, 5, 6, 8, 12, 17}, kNumeric | kMessage | kTag);
    add(kByteBcd, {17}, kNumeric | kMessage | kAsciiField | kTag);
    add(kWord, {1, 2, 3, 4, 5, 6, 9, 13, 18}, kNumeric | kMessage | kTag);
    add(kDword, {1, 2, 3, 4, 5, 6, 10, 14, 17}, kNumeric | kMessage | kTag);
    // Bar graphs and graphics as in the family's areas.
    add(kBit, {7, 11}, kBars | kGraphics | kTouchGraphics);
    add(kBit, segments, kGraphics);
    add(kByte, {1, 2, 3, 4, 5, 6, 8, 12}, kBars | kGraphics | kTouchGraphics);
    add(kWord, {1, 2, 3, 4, 5, 6, 9, 13}, kBars | kGraphics | kTouchGraphics);
    add(kDword, {1, 2, 3, 4, 5, 6, 10, 14}, kBars | kGraphics | kTouchGraphics);
    for (const WORD f : {kWordInv, kDwordInv, kFloat, kFloatInv}) add(f, segments, kNumeric | kOthers | kTag);
    add(kTime, {6}, kNumeric | kOthers);
    add(kTimeInv, {6}, kNumeric | kOthers);
    // Text fields: text in the segments, the override values as their numbers.
    add(kAscii, segments, kAsciiField);
    add(kBit, {15, 16}, kAsciiField);
    add(kByte, {17}, kAsciiField);
    add(kDword, {17}, kAsciiField);
    add(kWord, {18}, kAsciiField);
    for (WORD area = 1; area <= 16; ++area) add(kBit, {area}, kTag);
    // Bases: decimal for 1-10 everywhere; hexadecimal for the binary
    // integers everywhere, the swapped ones in the segments and override
    // areas, every format 1-10 in the override areas.
    for (WORD f = 1; f <= kDwordInv; ++f)
        for (WORD area = 1; area <= kAreaCount; ++area) {
            const bool override = area >= 15;
            const bool hex = f == kByte || f == kWord || f == kDword || override ||
                             ((f == kWordInv || f == kDwordInv) && area <= 6);
            table[f * (kAreaCount + 1) + area].numericBases = static_cast<BYTE>(kDecimal | (hex ? kHex : 0));
        }
    return table;
}
constexpr FormatAreas kFormatAreas = makeFormatAreas();

constexpr std::array<AreaEntry, 4 * (kAreaCount + 1)> kAreas = [] {
    std::array<AreaEntry, 4 * (kAreaCount + 1)> areas{};
    for (WORD model = 1; model <= 3; ++model)
        for (WORD id = 1; id <= kAreaCount; ++id) {
            const AreaShape& shape = kShapes[id];
            AreaEntry& a = areas[model * (kAreaCount + 1) + id];
            a.available = a.availableSpecial = 1;
            a.defaultFormat = shape.defaultFormat;
            a.maxOffset = a.validMaxOffset = shape.maxOffset;
            a.elementSize = shape.elementSize;
            a.wordSize = shape.wordSize;
            a.offsetRadix = 10;
            a.projectCode = shape.code;
            // 60 bytes until the host sets a message length; then at most 120
            // on Level 2 and for the override areas, 224 on the other models.
            a.readSpan = kReadBlock;
            a.maxReadSpan = model == 1 || id >= 15 ? 120 : 224;
            a.optimizableFormats = 0xFFFEu;
            // The override IP address and port are never signed.
            a.withoutSign = id == 17 || id == 18 ? 1 : 0;
            a.minSegment = shape.segmentMin;
            a.maxSegment = shape.segmentMax;
        }
    return areas;
}();

constexpr std::array<BYTE, kAreaCount + 1> kAccess = [] {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area = 1; area <= kAreaCount; ++area) access[area] = 0x07;
    return access;
}();

// The prefix list in the order the panel's editor keeps it.
constexpr std::array<AreaPrefix, kAreaCount> kPrefixes = [] {
    constexpr WORD order[kAreaCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 15, 16};
    std::array<AreaPrefix, kAreaCount> prefixes{};
    for (WORD i = 0; i < kAreaCount; ++i) prefixes[i] = {kShapes[order[i]].prefix, order[i], 0, 0};
    return prefixes;
}();

ModelEntry model(const char* plcString) {
    ModelEntry m;
    m.plcString = plcString;
    m.baudRate = 7;
    m.dataBits = 1;
    m.defaultArea = m.rdaArea = 1;
    m.rdaElements = {32, 8, 8, 2, 10, 2, 4, 2, 6};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = ' ';
    return m;
}

// The segmented member with the segment in byte 12's low nibble, beside the
// bit-addressed and BIT marks; the panel reads a 32-bit byte offset.
AddressLayout ethMember() {
    AddressLayout l = SegmentNibbleMember();
    l.widePanelAddress = true;
    return l;
}

}  // namespace

bool SegmentInText(WORD area) { return area == kRetainArea || area == 6; }

}  // namespace codesys2eth

const DriverDescription& driverDescription() {
    using namespace codesys2eth;
    static const DriverDescription description = [] {
        static const std::array<ModelEntry, 4> models = {ModelEntry{}, model("ICDS CoDeSys"), model("TCP/IP L4"),
                                                         model("TCP/IP L2R")};
        DriverDescription d;
        d.protocol = 230;
        d.modelCount = 3;
        d.areaCount = kAreaCount;
        d.formatCount = kFormatCount;
        d.defaultModel = 1;
        d.capability = {0x00000320, 0, 0, 0, 0};
        d.models = models;
        d.areas = kAreas;
        d.formats = kFormats;
        d.formatAreas = kFormatAreas;
        d.areaAccess = kAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = ethMember();
        d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
        d.hooks.parseAddress = ParseEthAddress;
        d.hooks.formatAddress = FormatEthAddress;
        d.hooks.packProtocolParams = PackEthProtocolParams;
        d.hooks.unpackProtocolParams = UnpackEthProtocolParams;
        d.hooks.modelDefaults = EthModelDefaults;
        d.hooks.parseSpecialLimit = [](const sDISPFORMAT&, WORD, const char* text, int action) {
            return codesys2::ParseTimeLimit(text, action);
        };
        d.hooks.formatSpecialLimit = [](const sDISPFORMAT&, WORD, DWORD value, char* text, std::size_t size) {
            codesys2::FormatTimeLimit(value, text, size);
        };
        d.pageHooks.refresh = RefreshEthPage;
        // A field bound to an imported variable follows the variable's native
        // format: its bits (also in PLC Parameters), byte and word selectors
        // and formats; segment and offset are the variable's.
        d.pageHooks.boundValue = BoundEthValue;
        d.pageHooks.started = MarkEthPage;
        d.variants.page.boundShowsBitList = true;
        // PLC Retain is offered only while the setup has the retain segment active.
        d.pageHooks.offersArea = [](const _tagDEFIELD& context, WORD area) {
            return area != kRetainArea || context.nodeSetup.bytes[kSetupRetainActive] != 0;
        };
        // A new field's address starts at the area's first segment, on the value's first byte.
        d.hooks.fieldAddressDefaults = [](tagFIELDREC& field, const uPLCSETUP* setup) {
            const WORD area = AddressArea(field.address);
            SetSegment(field.address, static_cast<BYTE>(GetAreaMinSegment(ModelOf(setup), area)));
            SetAddressByteIndex(field.address, 0);
            SetAddressFieldValue(field.address, AddressField::ElementIndex, 0);
        };
        // Limits out of order fall back to a minimum of 0.
        d.variants.conversions.limitOrder = LimitOrderRule::ZeroMinimum;
        SetEthSetup(d);
        SetEthDatagrams(d);
        d.variants.page.noBitListArea = 6;
        d.variants.page.maxBitItems = 32;
        return d;
    }();
    return description;
}

}  // namespace plc
