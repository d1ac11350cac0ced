// P32MPLC167 "Beckhoff ADS ETH": two controller lines over ADS on Ethernet,
// project code 185; 28 areas (the IEC types, their arrays and the node
// overrides), fourteen formats, over the 12-byte member with an array element.
#include <array>
#include <initializer_list>

#include "AdsFamily.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

using codesys3::kAscii;
using codesys3::kBit;
using codesys3::kByte;
using codesys3::kDword;
using codesys3::kReal;
using codesys3::kWord;
using ads::kAreaCount;
using ads::kFormatCount;

constexpr WORD kDate = 13, kLreal = 10;
constexpr DWORD kHighestOffset = 0xFFFFFFFE, kHighestNode = 31;
constexpr BYTE kOptimisationBlock = 60;
constexpr BYTE kDecimal = 0x04, kHex = 0x08, kAllTypes = 0x7F;

using codesys3::MemberFormat;

constexpr std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    auto f = codesys3::MemberFormats<kFormatCount + 1>();
    f[10] = MemberFormat(4, 0);                      // LREAL
    f[11] = MemberFormat(2, 2, false, false, true);  // WORD INV
    f[12] = MemberFormat(4, 3, false, false, true);  // DWORD INV
    f[13] = MemberFormat(4, 3);                      // DATE/DATETIME
    f[14] = MemberFormat(0, 0);
    for (WORD id : {2, 3, 4, 5, 6, 7, 9, 10, 11, 12}) f[id].fixedPointBases = kDecimal;
    for (WORD id : {4, 5, 6, 7, 9}) f[id].scalingDisplayTypes = 0x19;  // NUMERIC and the bar graphs
    return f;
}
constexpr auto kFormats = makeFormats();

struct AreaShape {
    const char* prefix;
    WORD preferred;
};
constexpr std::array<AreaShape, kAreaCount + 1> kShapes = {{
    {},
    {"BOOL ", kBit},          {"BYTE ", kByte},        {"WORD ", kWord},          {"DWORD ", kDword},
    {"SINT ", kByte},         {"INT ", kWord},         {"DINT ", kDword},         {"REAL ", kReal},
    {"LREAL ", kLreal},       {"TIME ", 0},            {"TOD ", 0},               {"DATE ", kDate},
    {"DT ", kDate},           {"STRING ", kAscii},     {"BOOL[", kBit},           {"BYTE[", kByte},
    {"WORD[", kWord},         {"DWORD[", kDword},      {"SINT[", kByte},          {"INT[", kWord},
    {"DINT[", kDword},        {"REAL[", kReal},        {"IP_NO[", kByte},         {"PORT_NO", kWord},
    {"AMSNETID_NO[", kByte},  {"AMSPORT_NO", kWord},   {"NO_EN", kBit},           {"NC", kBit},
}};

constexpr bool unavailable(WORD area) { return area >= 9 && area <= 13; }

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)>;

constexpr FormatAreas makeFormatAreas() {
    FormatAreas table{};
    const auto add = [&](std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD f : formats)
            for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= bits;
    };
    // Fields, every display type alike.
    add({1}, {1, 15, 27, 28}, kAllTypes);
    add({2}, {2, 5, 16, 19, 23, 25}, kAllTypes);
    add({3}, {2, 16, 23, 25}, kAllTypes);
    add({4, 5, 11}, {3, 6, 17, 20, 24, 26}, kAllTypes);
    add({6, 7, 9, 12}, {4, 7, 8, 18, 21, 22}, kAllTypes);
    add({8}, {14}, kAllTypes);
    // Tags: the same, the double words also in the time and date types, the
    // swapped formats only in the scalar areas.
    add({1}, {1, 15, 27, 28}, kAttributeFieldBit);
    add({2}, {2, 5, 16, 19, 23, 25}, kAttributeFieldBit);
    add({3}, {2, 16, 23, 25}, kAttributeFieldBit);
    add({4, 5}, {3, 6, 17, 20, 24, 26}, kAttributeFieldBit);
    add({11}, {3, 6}, kAttributeFieldBit);
    add({6, 7, 9}, {4, 7, 8, 10, 11, 12, 13, 18, 21, 22}, kAttributeFieldBit);
    add({12}, {4, 7, 8}, kAttributeFieldBit);
    add({8}, {14}, kAttributeFieldBit);
    const auto bases = [&](std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE b) {
        for (const WORD f : formats)
            for (const WORD area : areas) table[f * (kAreaCount + 1) + area].numericBases |= b;
    };
    bases({1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
          kDecimal | kHex);
    bases({1}, {27, 28}, kDecimal | kHex);
    bases({8}, {1, 2, 3, 14, 15, 16, 17}, kDecimal);
    bases({9, 10, 11, 12, 13, 14}, {1, 2, 3, 15, 16, 17}, kDecimal | kHex);
    return table;
}
constexpr FormatAreas kFormatAreas = makeFormatAreas();

constexpr std::array<AreaEntry, 3 * (kAreaCount + 1)> makeAreas() {
    std::array<AreaEntry, 3 * (kAreaCount + 1)> areas{};
    for (WORD model = 1; model <= 2; ++model) {
        for (WORD id = 1; id <= kAreaCount; ++id) {
            AreaEntry& a = areas[model * (kAreaCount + 1) + id];
            a.available = a.availableSpecial = unavailable(id) ? 0 : 1;
            a.defaultFormat = kShapes[id].preferred;
            a.maxOffset = a.validMaxOffset = ads::IsNodeArea(id) ? kHighestNode : kHighestOffset;
            a.elementSize = a.wordSize = id == ads::kNodeEnabled || id == ads::kNodeControl ? 0 : 1;
            a.offsetRadix = ads::IsNodeArea(id) ? 10 : 16;
            a.projectCode = id;
            a.readSpan = a.maxReadSpan = kOptimisationBlock;
            a.writeBlockSize = kOptimisationBlock;
            a.optimizableFormats = 0xFFFEu;
        }
    }
    return areas;
}
constexpr auto kAreas = makeAreas();

constexpr std::array<BYTE, kAreaCount + 1> kAccess = [] {
    std::array<BYTE, kAreaCount + 1> access{};
    for (WORD area = 1; area <= kAreaCount; ++area) access[area] = unavailable(area) ? 0 : 0x7F;
    return access;
}();

constexpr std::array<AreaPrefix, kAreaCount> kPrefixes = [] {
    std::array<AreaPrefix, kAreaCount> prefixes{};
    for (WORD id = 1; id <= kAreaCount; ++id) prefixes[id - 1] = {kShapes[id].prefix, id, 0, 0};
    return prefixes;
}();

ModelEntry model(const char* plcString) { return codesys3::OwnMemberModel(plcString, 3); }

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        static const std::array<ModelEntry, 3> models = {ModelEntry{}, model("BC/BX."), model("PC/CX.")};
        DriverDescription d = codesys3::OwnMemberDescription(185, models, kAreaCount, kFormatCount);
        d.areas = kAreas;
        d.formats = kFormats;
        d.formatAreas = kFormatAreas;
        d.areaAccess = kAccess;
        d.prefixes = kPrefixes;
        d.addressLayout = TwelveByteMemberWithArrayElement();
        d.variants.address.fallbackRdaArea = 3;
        d.hooks.parseAddress = ads::ParseAdsAddress;
        d.hooks.formatAddress = ads::FormatAdsAddress;
        d.hooks.parseTagFile = ads::ParseProjectFile;
        ads::SetAdsPage(d);
        ads::SetAdsSetup(d);
        ads::SetAdsDatagrams(d);
        return d;
    }();
    return description;
}

}  // namespace plc
