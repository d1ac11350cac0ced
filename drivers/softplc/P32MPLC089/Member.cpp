// P32MPLC089 "dORO ISaGRAF": the ISaGRAF run-time on the panel's own
// processor, project type 107; one model, 17 areas, 14 formats.
#include <array>
#include <initializer_list>

#include "IsagrafFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using namespace isagraf;

// Describes one PLC model to the framework as constant tables and hands them out through a single
// description object. The row order of kShapes sets the area ids 1 to 17; the area table and the
// prefix list are derived from it, while the format-by-area and access tables name the same ids in
// literal lists, so moving a row means changing those lists too. Ids count from 1, hence the empty
// slot 0 in the tables indexed by id. driverDescription() joins the tables with the address, time
// limit and tag file hooks, then lets the page and setup functions add their part.
constexpr BYTE kDecimal = 0x04, kHex = 0x08;
// Bits 0, 1, 5 and 6: 0x01 + 0x02 + 0x20 + 0x40 = 0x63.
constexpr BYTE kFieldTypes0156 = 0x63;  // NUMERIC, MESSAGE, GRAPHICS, TOUCH GRAPHICS
// kTypeN is 1 shifted left by N, so these combine by OR in the display type, scaling and access
// masks.
constexpr BYTE kType0 = 0x01, kType1 = 0x02, kType2 = 0x04, kType3 = 0x08, kType4 = 0x10, kType6 = 0x40;
constexpr BYTE kOptimisationBlock = 60;

// The project code alone does not identify a format: ids 6, 7, 9, 10 and 12 all carry 3.
constexpr FormatEntry format(BYTE size, BYTE projectCode, bool bcd = false, bool isFloat = false,
                             WORD decimalForm = 0) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.projectCode = projectCode;
    f.displayForms = CommonDisplayForms(decimalForm);
    return f;
}

// The position in the list is the format id. A format inserted in the middle would shift the ids
// that the loops below and makeFormatAreas rely on.
constexpr std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    std::array<FormatEntry, kFormatCount + 1> f = {{
        {},
        format(0, 0),                       // 1 BIT
        format(1, 1),                       // 2 BYTE(Bin)
        format(1, 1, true),                 // 3 BYTE(BCD)
        format(2, 2),                       // 4 WORD(Bin)
        format(2, 2, true),                 // 5 WORD(BCD)
        format(4, 3),                       // 6 DBLE WORD(Bin)
        format(4, 3, true),                 // 7 DBLE WORD(BCD)
        format(0, 4),                       // 8 ASCII: the field gives the length
        format(4, 3, false, true, 4),       // 9 FLOAT
        format(4, 3, false, false, 129),    // 10 ISAGRAF TIME: milliseconds
        format(2, 2),                       // 11 INV WORD(Bin)
        format(4, 3),                       // 12 INV DBLE WORD(Bin)
        format(0, 0),                       // 13 SPC FORM 5
        format(0, 0),                       // 14 SPC FORM 6
    }};
    // The inverted formats 11 and 12 are absent here and in the next loop, although 4 and 6 have
    // the same sizes and codes, so they keep the default bases and scaling types.
    for (WORD id : {2, 3, 4, 5, 6, 7, 9, 10}) f[id].fixedPointBases = kDecimal;
    for (WORD id : {2, 3, 4, 5, 6, 7}) f[id].scalingDisplayTypes = kType0 | kType3 | kType4;
    // FLOAT is not in the loop above, so this is its whole mask: type 0 without types 3 and 4.
    f[kFloat].scalingDisplayTypes = kType0;
    return f;
}
constexpr auto kFormats = makeFormats();

// Holds what differs between areas; makeAreas works out the rest. An elementSize of 0 goes with
// the bit areas DI_, DO_ and B_.
struct AreaShape {
    const char* prefix;
    BYTE code;          // ISaGRAF area code of the neutral address
    BYTE elementSize;
    BYTE subElement;
    WORD preferred;
    WORD maxNetwork;    // 0: the area has no network address
    bool variable;      // an internal variable: network address from 1, offsets to 65535, hexadecimal
    bool available;
    bool inverted;
    bool optimised;
};
// An output code is the matching input code plus 16, as with AIW_ 3 and AOW_ 19. The 16 and 32 bit
// views share a code (2 or 18), so a code can stand for two areas. Each prefix ends in its only
// underscore, so none is the start of another.
constexpr std::array<AreaShape, kAreaCount + 1> kShapes = {{
    {},
    {"DI_", 1, 0, 1, kBit, 127, false, true, false, true},
    {"DI16_", 2, 1, 1, kWord, 0, false, false, false, false},
    {"DI32_", 2, 1, 1, kDword, 0, false, false, false, false},
    {"DO_", 17, 0, 1, kBit, 127, false, false, false, false},
    {"DO16_", 18, 1, 1, kWord, 0, false, false, false, false},
    {"DO32_", 18, 1, 1, kDword, 0, false, false, false, false},
    {"AIB_", 4, 1, 1, kByte, 0, false, false, false, true},
    {"AIW_", 3, 2, 2, kWord, 127, false, true, false, true},
    {"AIWI_", 6, 1, 1, kWord, 0, false, false, true, true},
    {"AOB_", 20, 1, 1, kByte, 0, false, false, false, true},
    {"AOW_", 19, 1, 1, kWord, 0, false, false, false, true},
    {"AOWI_", 22, 1, 1, kWord, 0, false, false, true, true},
    {"MSG_", 52, 1, 1, kAscii, 0, true, true, false, true},
    {"B_", 48, 0, 1, kBit, 0, true, true, false, true},
    {"I_", 49, 4, 4, kDword, 0, true, true, false, true},
    {"R_", 50, 4, 4, kFloat, 0, true, true, false, true},
    {"T_", 51, 4, 4, kDword, 0, true, true, false, true},
}};

// There is one block of kAreaCount + 1 entries per model, counting the empty model 0, so just the
// second block is filled: I_, area 15, lands at 18 + 15 = 33.
constexpr std::array<AreaEntry, 2 * (kAreaCount + 1)> makeAreas() {
    std::array<AreaEntry, 2 * (kAreaCount + 1)> areas{};
    for (WORD id = 1; id <= kAreaCount; ++id) {
        const AreaShape& s = kShapes[id];
        AreaEntry& a = areas[kAreaCount + 1 + id];
        a.available = s.available;
        a.availableSpecial = id == kInteger;
        a.defaultFormat = s.preferred;
        a.maxOffset = a.validMaxOffset = s.variable ? 65535 : 255;
        a.minBlock = s.variable ? 1 : 0;
        // A maxNetwork of 0 on an area that is no variable closes the range to 0..0, while
        // variables run from 1 to 65535.
        a.maxBlock = s.variable ? 65535 : s.maxNetwork;
        // Decimal remains for DI_, DO_ and AIW_, the areas with a limit of 127.
        a.blockRadix = s.variable || s.maxNetwork == 0 ? 16 : 10;
        a.elementSize = s.elementSize;
        a.wordSize = s.subElement;
        a.offsetRadix = 10;
        a.projectCode = s.code;
        a.byteSwapped = s.inverted;
        a.readSpan = a.maxReadSpan = kOptimisationBlock;
        // One bit per format id: 0x7FFE sets bits 1 to 14 and leaves bit 0, the empty slot, clear.
        a.optimizableFormats = s.optimised ? 0x7FFEu : 0;
    }
    return areas;
}
constexpr auto kAreas = makeAreas();

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)>;

// Rows are formats and columns are areas, both with a slot 0: format 9 in area 16 is entry 9 * 18
// + 16 = 178. A pair that no add call names keeps displayTypes 0.
constexpr FormatAreas makeFormatAreas() {
    FormatAreas table{};
    // ORs the bits in, so several calls can build up the mask of one pair.
    const auto add = [&](WORD f, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= bits;
    };
    add(kBit, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}, kFieldTypes0156 | kAttributeFieldBit);
    add(kBit, {1, 4, 8, 14, 15}, kType3 | kType4);
    add(kByte, {7, 8, 10, 15}, kFieldTypes0156 | kType3 | kType4 | kAttributeFieldBit);
    add(kWord, {2, 5, 8, 9, 11, 12, 15}, kFieldTypes0156 | kType4 | kAttributeFieldBit);
    add(kWord, {5, 8, 9, 11, 12, 15}, kType3);
    add(kDword, {3, 6, 15}, kFieldTypes0156 | kAttributeFieldBit);
    // T_ starts with type 0 alone; the next two calls bring its mask to 0x01 + 0x08 + 0x10 = 0x19.
    add(kDword, {17}, kType0);
    add(kDword, {3, 6, 15, 17}, kType3);
    add(kDword, {6, 15, 17}, kType4);
    add(kAscii, {13}, kType2);
    add(kFloat, {16}, kType0 | kType3 | kType4);
    // A NUMERIC field reads every format in decimal; hexadecimal only for
    // the whole binary values.
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD area = 1; area <= kAreaCount; ++area) table[f * (kAreaCount + 1) + area].numericBases = kDecimal;
    // Has to run after the loop above, which assigns numericBases and would wipe a hexadecimal bit
    // set earlier.
    const auto hex = [&](WORD f, std::initializer_list<WORD> areas) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].numericBases |= kHex;
    };
    hex(kByte, {4, 7, 8, 10, 15});
    hex(kWord, {2, 5, 8, 9, 11, 12, 15});
    hex(kDword, {3, 6, 15, 17});
    return table;
}
constexpr FormatAreas kFormatAreas = makeFormatAreas();

// The input areas 1 to 3 and 7 to 9 are read-only for every field.
constexpr std::array<BYTE, kAreaCount + 1> kAccess = [] {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area : {4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17}) access[area] |= kType0 | kType1;
    // R_ and T_ are left out and end with 0x03, MSG_ ends with 0x07, and B_ and I_ reach 0x47 with
    // the next loop.
    for (WORD area : {4, 5, 6, 10, 11, 12, 13, 14, 15}) access[area] |= kType2;
    for (WORD area : {14, 15}) access[area] |= kType6;
    return access;
}();

// There is no empty slot here: area id sits at index id - 1, and the entry carries the id itself.
constexpr std::array<AreaPrefix, kAreaCount> kPrefixes = [] {
    std::array<AreaPrefix, kAreaCount> prefixes{};
    for (WORD id = 1; id <= kAreaCount; ++id) prefixes[id - 1] = {kShapes[id].prefix, id, 0, 0};
    return prefixes;
}();

ModelEntry model() {
    ModelEntry m;
    m.plcString = "ISaGRAF.";
    m.baudRate = 6;
    m.dataBits = 1;
    m.defaultArea = m.rdaArea = kInteger;
    m.defaultBlock = 1;  // the lowest network address of I_
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 8, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

}  // namespace

// The description is built on the first call; later calls return the same object.
const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        // Static, so the array outlives the lambda whether the description copies it or refers to
        // it. Slot 0 is the empty model, which modelCount does not count.
        static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
        DriverDescription d;
        d.protocol = kProjectType;
        d.modelCount = 1;
        d.areaCount = kAreaCount;
        d.formatCount = kFormatCount;
        d.defaultModel = kModel;
        // Old-style tags, the driver's own tag import, no generic import.
        d.capability = {0x320, 0, 0, 0, 0};
        d.familyText = "ISaGRAF MIPS";
        d.defaultPlcString = "ISaGRAF.";
        d.models = models;
        d.areas = kAreas;
        d.formats = kFormats;
        d.formatAreas = kFormatAreas;
        d.areaAccess = kAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TenByteMember();
        d.variants.address.fallbackRdaArea = kInteger;
        d.hooks.parseAddress = ParseIsagrafAddress;
        d.hooks.formatAddress = FormatIsagrafAddress;
        // Format and model are ignored: whatever is passed, the text is read as a time limit.
        d.hooks.parseSpecialLimit = [](const sDISPFORMAT&, WORD, const char* text, int action) {
            return ParseTimeLimit(text, action);
        };
        d.hooks.formatSpecialLimit = [](const sDISPFORMAT&, WORD, DWORD value, char* text, std::size_t size) {
            FormatTimeLimit(value, text, size);
        };
        d.hooks.modelDefaults = [](uPLCSETUP& setup) {
            setup.bytes[kSetupChoiceOne] = 2;  // "PLC"
            setup.bytes[kSetupChoiceTwo] = 0;  // "1/2"
        };
        d.variants.address.tagCopyLength = 12;
        d.hooks.parseTagFile = ParseTagFile;
        // These two run last, so a value they write replaces one set above.
        SetIsagrafPage(d);
        SetIsagrafSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
