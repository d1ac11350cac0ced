// P32MPLC219 "ProConOS ETH": one generic controller over Ethernet, project
// code 237; 31 areas (the IEC types, their arrays and the node overrides),
// fourteen named formats with unnamed companions, over the keyed member.
#include <array>
#include <initializer_list>

#include "ProconosFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using proconos::kAreaCount;
using proconos::kFormatCount;

constexpr DWORD kHighestOffset = 0xFFFFFFFE, kHighestNode = 31;
constexpr BYTE kOptimisationBlock = 60;
constexpr BYTE kDecimal = 0x04, kHex = 0x08, kAllTypes = 0x7F, kNoText = 0x79;  // kNoText: not MESSAGE or ASCII

using codesys3::MemberFormat;

constexpr std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    auto f = codesys3::MemberFormats<kFormatCount + 1>();
    f[10] = MemberFormat(8, 3, false, true);         // LREAL
    f[11] = MemberFormat(4, 3);                      // TIME
    f[12] = MemberFormat(2, 2, false, false, true);  // WORD (Inv)
    f[13] = MemberFormat(4, 3, false, false, true);  // DWORD (Inv)
    f[14] = MemberFormat(4, 3, false, true, true);   // REAL (Inv)
    // The unnamed companions: the same sizes, class 0, no flags.
    for (WORD id = 1; id <= proconos::kNamedFormats; ++id) {
        f[id + proconos::kNamedFormats] = MemberFormat(f[id].byteSize, 0);
    }
    for (WORD id : {2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14}) f[id].fixedPointBases = kDecimal;
    for (WORD id : {4, 5, 6, 7, 9, 12, 13, 14}) f[id].scalingDisplayTypes = 0x19;  // NUMERIC and the bar graphs
    return f;
}
constexpr auto kFormats = makeFormats();

struct AreaShape {
    const char* prefix;  // null: no text names the area
    BYTE elementSize;
    WORD preferred;
};
constexpr std::array<AreaShape, kAreaCount + 1> kShapes = {{
    {},
    {"BOOL ", 2, 1},    {"SINT ", 1, 2},    {"INT ", 1, 4},     {"DINT ", 1, 6},   {"USINT ", 1, 2},
    {"UINT ", 1, 4},    {"UDINT ", 1, 6},   {"REAL ", 1, 9},    {"LREAL ", 1, 10}, {"TIME ", 1, 6},
    {"STRING ", 1, 8},  {"BYTE ", 1, 2},    {"WORD ", 1, 4},    {"DWORD ", 1, 6},
    {"BOOL[", 1, 1},    {"SINT[", 1, 2},    {"INT[", 1, 4},     {"DINT[", 1, 6},   {"USINT[", 1, 2},
    {"UINT[", 1, 4},    {"UDINT[", 0, 6},   {"REAL[", 0, 9},    {"LREAL[", 1, 10}, {"TIME[", 1, 6},
    {nullptr, 1, 8},    {"BYTE[", 1, 2},    {"WORD[", 1, 4},    {"DWORD[", 1, 6},
    {"IP_NO[", 1, 2},   {"NO_EN", 1, 1},    {"NC", 1, 1},
}};

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)>;

constexpr FormatAreas makeFormatAreas() {
    FormatAreas table{};
    const auto add = [&](WORD f, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= bits;
    };
    // Fields.
    add(1, {1, 15, 30, 31}, kAllTypes);
    add(2, {2, 5, 12, 16, 19, 26, 29}, kAllTypes);
    add(3, {12, 26}, kAllTypes);
    add(4, {3, 6, 13, 17, 20, 27}, kAllTypes);
    add(5, {13, 27}, kAllTypes);
    add(6, {4, 7, 8, 10, 14, 18, 21, 22, 24, 28}, kAllTypes);
    add(7, {8, 14, 22, 28}, kAllTypes);
    add(8, {11, 25}, kAllTypes);
    add(9, {4, 7, 8, 14, 18, 21, 22, 28}, kAllTypes);
    add(10, {9, 23}, kAllTypes);
    add(12, {3, 6, 17, 20}, kNoText);
    add(12, {13, 27}, kAllTypes);
    add(13, {4, 7, 18, 21}, kNoText);
    add(13, {8, 14, 22, 28}, kAllTypes);
    add(14, {8, 22}, kNoText);
    // Tags.
    add(1, {1, 15, 30, 31}, kAttributeFieldBit);
    add(2, {2, 5, 12, 16, 19, 26, 29}, kAttributeFieldBit);
    add(3, {5, 12, 19, 26}, kAttributeFieldBit);
    add(4, {3, 6, 13, 17, 20, 27}, kAttributeFieldBit);
    add(12, {3, 6, 13, 17, 20, 27}, kAttributeFieldBit);
    add(5, {6, 13, 20, 27}, kAttributeFieldBit);
    add(6, {4, 7, 8, 10, 14, 18, 21, 22, 24, 28}, kAttributeFieldBit);
    add(7, {7, 8, 14, 21, 22, 28}, kAttributeFieldBit);
    add(8, {11, 25}, kAttributeFieldBit);
    add(9, {4, 7, 8, 14, 18, 21, 22, 28}, kAttributeFieldBit);
    add(10, {9}, kAttributeFieldBit);
    add(13, {4, 7, 8, 14, 18, 21, 28}, kAttributeFieldBit);
    add(14, {8, 22}, kAttributeFieldBit);
    // Numeric bases of a NUMERIC field: decimal and hexadecimal.
    const auto bases = [&](WORD f, std::initializer_list<WORD> areas) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].numericBases |= kDecimal | kHex;
    };
    bases(1, {1, 15, 30, 31});
    bases(2, {2, 5, 12, 16, 19, 29});
    bases(3, {12});
    bases(4, {3, 6, 13, 17, 20, 27});
    bases(12, {3, 6, 13, 17, 20, 27});
    bases(5, {13, 27});
    bases(6, {4, 7, 8, 9, 10, 14, 18, 21, 22, 24, 28});
    bases(7, {7, 14, 21, 22, 28});
    bases(9, {4, 7, 8, 14, 18, 21, 22, 28});
    bases(10, {9, 23});
    bases(13, {4, 7, 10, 14, 18, 21, 24, 28});
    bases(14, {8, 22});
    return table;
}
constexpr FormatAreas kFormatAreas = makeFormatAreas();

constexpr std::array<AreaEntry, 2 * (kAreaCount + 1)> makeAreas() {
    std::array<AreaEntry, 2 * (kAreaCount + 1)> areas{};
    for (WORD id = 1; id <= kAreaCount; ++id) {
        AreaEntry& a = areas[kAreaCount + 1 + id];
        a.available = 1;
        a.availableSpecial = id == 9 || id == 23 ? 0 : 1;
        a.defaultFormat = kShapes[id].preferred;
        a.maxOffset = a.validMaxOffset = proconos::IsNodeArea(id) ? kHighestNode : kHighestOffset;
        a.elementSize = a.wordSize = kShapes[id].elementSize;
        a.offsetRadix = proconos::IsNodeArea(id) ? 10 : 16;
        a.projectCode = id;
        a.readSpan = a.maxReadSpan = kOptimisationBlock;
        a.writeBlockSize = kOptimisationBlock;
        a.optimizableFormats = 0xFFFEu;
    }
    return areas;
}
constexpr auto kAreas = makeAreas();

constexpr std::array<BYTE, kAreaCount + 1> kAccess = [] {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area = 1; area <= kAreaCount; ++area) access[area] = 0x7F;
    return access;
}();

constexpr std::array<AreaPrefix, kAreaCount - 1> kPrefixes = [] {
    std::array<AreaPrefix, kAreaCount - 1> prefixes{};
    std::size_t at = 0;
    for (WORD id = 1; id <= kAreaCount; ++id)
        if (kShapes[id].prefix) prefixes[at++] = {kShapes[id].prefix, id, 0, 0};
    return prefixes;
}();

ModelEntry model() { return codesys3::OwnMemberModel("PCO", proconos::kWordArea); }

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
        DriverDescription d = codesys3::OwnMemberDescription(237, models, kAreaCount, kFormatCount);
        d.areas = kAreas;
        d.formats = kFormats;
        d.formatAreas = kFormatAreas;
        d.areaAccess = kAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = KeyedArrayMember();
        d.variants.address.fallbackRdaArea = proconos::kWordArea;
        d.hooks.parseAddress = proconos::ParseProconosAddress;
        d.hooks.formatAddress = proconos::FormatProconosAddress;
        d.hooks.parseTagFile = proconos::ParseVariableList;
        proconos::SetProconosPage(d);
        proconos::SetProconosSetup(d);
        proconos::SetProconosDatagrams(d);
        return d;
    }();
    return description;
}

}  // namespace plc
