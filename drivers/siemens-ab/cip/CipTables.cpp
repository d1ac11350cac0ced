// The tables of the EtherNet/IP CIP plug-in: one model, 34 data types (the
// framework's areas; the array types index 0 to 10000) and 14 formats over
// the 10-byte address member without a block.
#include <array>
#include <initializer_list>
#include <vector>

#include "CipFamily.h"

namespace plc::cip {
namespace {

constexpr BYTE kNumericType = 0x01, kMessage = 0x02, kAsciiType = 0x04, kHorzBar = 0x08, kVertBar = 0x10,
               kGraphics = 0x20, kTouchGraphics = 0x40, kAttribute = 0x80;
constexpr BYTE kAllButAscii = kNumericType | kMessage | kHorzBar | kVertBar | kGraphics | kTouchGraphics | kAttribute;
constexpr BYTE kDecimalBase = 0x04, kHexBase = 0x08;
constexpr BYTE kScalingTypes = kNumericType | kHorzBar | kVertBar;
// Field types 0, 1, 2 and 6 read and write every data type.
constexpr BYTE kReadWriteTypes = kNumericType | kMessage | kAsciiType | kTouchGraphics;

constexpr TypeRow kTypes[kTypeCount + 1] = {
    {},
    {"BO", 0, 0, 0, kBit, false},
    {"BA", 1, 4, 4, kBit, false},
    {"SI", 2, 1, 1, kByteBin, false},
    {"IN", 3, 2, 2, kWordBin, false},
    {"LI", 4, 4, 4, kDwordBin, false},
    {"FL", 5, 4, 4, kFloat, false},
    {"TC", 6, 4, 4, kDwordBin, false},
    {"TP", 7, 4, 4, kDwordBin, false},
    {"TA", 8, 4, 4, kDwordBin, false},
    {"CC", 9, 4, 4, kDwordBin, false},
    {"CP", 10, 4, 4, kDwordBin, false},
    {"CA", 11, 4, 4, kDwordBin, false},
    {"KC", 12, 4, 4, kDwordBin, false},
    {"KL", 13, 4, 4, kDwordBin, false},
    {"KP", 14, 4, 4, kDwordBin, false},
    {"BOA", 32, 0, 0, kBit, true},
    {"BAA", 33, 4, 4, kBit, true},
    {"SIA", 34, 1, 1, kByteBin, true},
    {"INA", 35, 2, 2, kWordBin, true},
    {"LIA", 36, 4, 4, kDwordBin, true},
    {"FLA", 37, 4, 4, kFloat, true},
    {"TCA", 38, 4, 4, kDwordBin, true},
    {"TPA", 39, 4, 4, kDwordBin, true},
    {"TAA", 40, 4, 4, kDwordBin, true},
    {"CCA", 41, 4, 4, kDwordBin, true},
    {"CPA", 42, 4, 4, kDwordBin, true},
    {"CAA", 43, 4, 4, kDwordBin, true},
    {"KCA", 44, 4, 4, kDwordBin, true},
    {"KLA", 45, 4, 4, kDwordBin, true},
    {"KPA", 46, 4, 4, kDwordBin, true},
    {"SLA", 47, 2, 4, kDwordBin, true},
    {"SDA", 48, 1, 1, kAscii, true},
    {"SL", 15, 2, 4, kDwordBin, false},
    {"SD", 16, 1, 1, kAscii, false},
};

// Scalar types with their array forms, and further types.
std::vector<WORD> both(std::initializer_list<WORD> scalars, std::initializer_list<WORD> more = {}) {
    std::vector<WORD> types;
    for (const WORD t : scalars) {
        types.push_back(t);
        types.push_back(static_cast<WORD>(t + kArrayStep));
    }
    types.insert(types.end(), more.begin(), more.end());
    return types;
}

FormatEntry format(BYTE size, BYTE bcd, BYTE projectCode, bool fixedPoint, bool scaled, BYTE isFloat = 0) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.projectCode = projectCode;
    f.fixedPointBases = fixedPoint ? kDecimalBase : 0;
    f.scalingDisplayTypes = scaled ? kScalingTypes : 0;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

std::array<FormatEntry, kFormatCount + 1> makeFormats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = format(0, 0, 0, false, false);
    f[kByteBin] = format(1, 0, 1, true, false);
    f[kByteBcd] = format(1, 1, 1, true, false);
    f[kWordBin] = format(2, 0, 2, true, true);
    f[kWordBcd] = format(2, 1, 2, true, true);
    f[kDwordBin] = format(4, 0, 3, true, true);
    f[kDwordBcd] = format(4, 1, 3, true, true);
    f[kAscii] = format(0, 0, 4, false, false);
    f[kFloat] = format(4, 0, 3, true, true, 1);
    return f;
}

using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kTypeCount + 1)>;

FormatAreas makeFormatAreas() {
    FormatAreas table{};
    const auto set = [&](WORD f, const std::vector<WORD>& types, BYTE bits) {
        for (const WORD type : types) table[f * (kTypeCount + 1) + type].displayTypes |= bits;
    };
    set(kBit, both({kBoolean, kBitArray, kShortInteger, kInteger, kLongInteger, kCounterActual}), kAllButAscii);
    set(kByteBin, both({kBitArray, kShortInteger, kInteger, kLongInteger}), kAllButAscii);
    set(kByteBcd, both({kBitArray, kShortInteger, kInteger, kLongInteger}), kNumericType);
    set(kWordBin, both({kBitArray, kInteger, kLongInteger}, {kStringLenArray, kStringLen}), kAllButAscii);
    set(kWordBcd, both({kBitArray, kInteger, kLongInteger}), kNumericType);
    const auto dwordTypes = [] {
        return both({kBitArray, kLongInteger, kTimerCtl, kTimerPreset, kTimerActual, kCounterCtl, kCounterPreset,
                     kCounterActual, kControlCtl, kControlLen, kControlPos});
    };
    set(kDwordBin, dwordTypes(), kAllButAscii);
    set(kDwordBin, {kStringLenArray, kStringLen}, kAllButAscii);
    set(kDwordBcd, dwordTypes(), kNumericType);
    set(kAscii, {kStringDataArray, kStringData}, kAsciiType);
    set(kAscii, both({kBitArray, kShortInteger, kInteger, kLongInteger}), kAsciiType);
    for (const WORD f : {kWordBin, kDwordBin}) set(f, {kStringLenArray, kStringLen}, kAsciiType);
    set(kFloat, both({kReal}), kNumericType | kHorzBar | kVertBar);
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD type = 1; type <= kTypeCount; ++type) {
            BYTE bases = kDecimalBase;
            const bool memberType = type <= kControlPosArray;
            if ((f == kByteBin && memberType) ||
                ((f == kWordBin || f == kDwordBin) && (memberType || type == kStringLenArray || type == kStringLen)))
                bases |= kHexBase;
            table[f * (kTypeCount + 1) + type].numericBases = bases;
        }
    return table;
}

AreaEntry areaEntry(WORD type) {
    const TypeRow& row = kTypes[type];
    AreaEntry a;
    a.available = 1;
    a.defaultFormat = row.preferredFormat;
    a.minOffset = a.validMinOffset = 0;
    a.maxOffset = a.validMaxOffset = row.array ? kHighestIndex : 0;
    a.elementSize = row.elementSize;
    a.wordSize = row.wordSize;
    a.projectCode = row.panelCode;
    if (type <= kControlPosArray) a.optimizableFormats = 0xFFFEu;
    else if (type == kStringLenArray || type == kStringLen) a.optimizableFormats = 1u << kWordBin | 1u << kDwordBin;
    else a.optimizableFormats = 1u << kAscii;
    return a;
}

ModelEntry modelEntry() {
    ModelEntry e;
    e.plcString = "LOGIX 5000.";
    e.minNode = 0;
    e.maxNode = 255;
    e.defaultArea = kInteger;
    e.rdaArea = kInteger + kArrayStep;
    e.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    e.bitSeparator = '.';
    return e;
}

}  // namespace

const TypeRow* TypeOf(WORD type) { return type >= 1 && type <= kTypeCount ? &kTypes[type] : nullptr; }

DriverDescription CipDescription() {
    static const std::array<ModelEntry, 2> models = {ModelEntry{}, modelEntry()};
    static std::array<AreaEntry, 2 * (kTypeCount + 1)> areas{};
    static std::array<BYTE, kTypeCount + 1> access{};
    static const std::array<FormatEntry, kFormatCount + 1> formats = makeFormats();
    static const FormatAreas formatAreas = makeFormatAreas();
    for (WORD type = 1; type <= kTypeCount; ++type) {
        areas[(kTypeCount + 1) + type] = areaEntry(type);
        access[type] = kReadWriteTypes;
    }

    DriverDescription d;
    d.protocol = 177;
    d.modelCount = 1;
    d.areaCount = kTypeCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = "Ethernet/IP CIP";
    d.defaultPlcString = "LOGIX 5000.";
    d.models = models;
    d.areas = areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByteBin, kWordBin, kDwordBin, kAscii};
    d.hooks.parseAddress = ParseCipAddress;
    d.hooks.formatAddress = FormatCipAddress;
    d.hooks.parseTagFile = ParseCipTagFile;
    d.variants.page.form = PageForm::NoOkAction;
    d.variants.page.maxBitItems = 32;
    d.variants.page.noAddressText = true;
    d.variants.page.refreshesAtStart = true;
    SetCipSetup(d);
    SetCipDatagrams(d);
    return d;
}

}  // namespace plc::cip
