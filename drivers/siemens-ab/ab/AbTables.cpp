// The tables of the Allen-Bradley family: nine models, seventeen file types
// (sixteen without the String file) and fourteen data formats, over the
// file member of the address.
#include <array>
#include <initializer_list>

#include "AbFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"

namespace plc::ab {
namespace {

Member g_member{};

// Display types as bits of the format/file-type table.
constexpr BYTE kNumericType = 0x01, kMessage = 0x02, kAsciiType = 0x04, kHorzBar = 0x08, kVertBar = 0x10,
               kGraphics = 0x20, kTouchGraphics = 0x40, kAttribute = 0x80;
constexpr BYTE kBarsAndGraphics = kHorzBar | kVertBar | kGraphics | kTouchGraphics;
constexpr BYTE kDecimalBase = 0x04, kHexBase = 0x08;
constexpr BYTE kScalingTypes = kNumericType | kHorzBar | kVertBar;

FormatEntry format(BYTE size, BYTE bcd, BYTE isFloat, BYTE swapped, BYTE projectCode, bool fixedPoint,
                   BYTE scalingTypes, WORD decimalForm = 0) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.isFloat = isFloat;
    f.swapped = swapped;
    f.projectCode = projectCode;
    f.fixedPointBases = fixedPoint ? kDecimalBase : 0;
    f.scalingDisplayTypes = scalingTypes;
    f.displayForms = CommonDisplayForms(decimalForm);
    return f;
}

std::array<FormatEntry, kFormatCount + 1> makeFormats(const Member& m) {
    const BYTE moreScaling = m.bargraphScalesMore ? kHorzBar : 0;
    return {{
        {},
        format(0, 0, 0, 0, 0, false, 0),                                 // 1 BIT
        format(1, 0, 0, 0, 1, false, 0),                                 // 2 BYTE(Bin)
        format(1, 1, 0, 0, 1, false, moreScaling),                       // 3 BYTE(BCD)
        format(2, 0, 0, 0, 2, true, kScalingTypes),                      // 4 WORD(Bin)
        format(2, 1, 0, 0, 2, false, kScalingTypes),                     // 5 WORD(BCD)
        format(4, 0, 0, 0, 3, true, kScalingTypes | moreScaling),        // 6 DBLE WORD(Bin)
        format(4, 1, 0, 0, 3, false, kScalingTypes | moreScaling),       // 7 DBLE WORD(BCD)
        format(0, 0, 0, 0, 4, false, 0),                                 // 8 ASCII
        format(4, 0, 1, 1, 3, true, 0, 129),                             // 9 FLOAT
        format(4, 0, 1, 1, 3, true, kScalingTypes, 4),                   // 10 FLOAT IEEE
        format(0, 0, 0, 0, m.asciiInverted ? 4 : 0, false, 0),           // 11 ASCII INV / SPC FORM 3
        format(0, 0, 0, 0, 0, false, 0),                                 // 12 SPC FORM 4
        format(0, 0, 0, 0, 0, false, 0),                                 // 13 SPC FORM 5
        format(0, 0, 0, 0, 0, false, 0),                                 // 14 SPC FORM 6
    }};
}

constexpr std::initializer_list<WORD> kOtoN = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::initializer_list<WORD> kCommands = {kRunMode, kProgramMode, kRomToRam, kRamToRom};

// Where each format may stand: display types of kind-2 fields, kind 3 as bit 7.
std::array<FormatAreaEntry, (kFormatCount + 1) * (kMaxFileTypes + 1)> makeFormatAreas(const Member& m, WORD types) {
    std::array<FormatAreaEntry, (kFormatCount + 1) * (kMaxFileTypes + 1)> table{};
    const auto set = [&](WORD f, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD area : areas)
            if (area <= types) table[f * (kMaxFileTypes + 1) + area].displayTypes |= bits;
    };
    const BYTE bitTypes = kNumericType | kMessage | kGraphics | kTouchGraphics;
    const BYTE valueTypes = kNumericType | kMessage | kBarsAndGraphics;
    set(kBit, kOtoN, bitTypes | kAttribute);
    set(kBit, {kBcdFile, kHighInteger, kLong}, bitTypes);
    set(kBit, {kLong}, kAttribute);
    set(kWordBin, kOtoN, valueTypes | kAttribute);
    set(kWordBin, {kBcdFile, kHighInteger}, valueTypes);
    set(kWordBin, kCommands, kMessage | kBarsAndGraphics);
    set(kWordBin, {kLong}, kAttribute);
    for (const WORD f : {kWordBcd, kDwordBin, kDwordBcd}) {
        set(f, kOtoN, valueTypes | kAttribute);
        set(f, {kBcdFile, kHighInteger}, valueTypes);
        set(f, {kLong}, kAttribute);
    }
    for (const WORD f : {kDwordBin, kDwordBcd}) set(f, {kLong}, valueTypes);
    set(kFloat, {kFloatFile}, kNumericType);
    if (m.floatIeeeNumeric) set(kFloatIeee, {kFloatFile}, kNumericType);
    for (WORD area = 1; area <= kMaxFileTypes; ++area)
        if (area != kFloatFile) set(kAscii, {area}, kAsciiType);
    if (m.asciiInverted) set(kAsciiInverted, {kInteger, kString}, kAsciiType);

    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD area = 1; area <= types; ++area) {
            BYTE bases = kDecimalBase;
            const bool wordFiles = area <= kHighInteger || area == kLong;
            if ((f == kWordBin || f == kDwordBin) && wordFiles) bases |= kHexBase;
            if (f == kByteBin && area == kLong) bases |= kHexBase;
            table[f * (kMaxFileTypes + 1) + area].numericBases = bases;
        }
    return table;
}

struct FileTypeRow {
    WORD defaultFile;
    BYTE elementSize;
    WORD preferred;
    WORD plcCode;   // panel code of the PLC-3 and PLC-5 models
    WORD slcCode;   // panel code of the SLC and MicroLogix models
};
constexpr std::array<FileTypeRow, kMaxFileTypes + 1> kFileTypes = {{
    {},
    {0, 2, kBit, 0, 130},          // O
    {1, 2, kBit, 1, 131},          // I
    {2, 2, kWordBin, 2, 132},      // S
    {3, 2, kBit, 3, 133},          // B
    {4, 2, kWordBin, 4, 134},      // T
    {5, 2, kWordBin, 5, 135},      // C
    {6, 2, kWordBin, 6, 136},      // R
    {7, 2, kWordBin, 7, 137},      // N
    {8, 4, kFloatIeee, 8, 138},    // F
    {9, 2, kWordBin, 9, 145},      // D
    {10, 2, kWordBin, 10, 146},    // H
    {0, 2, kWordBin, 48, 48},      // Run Mode
    {0, 2, kWordBin, 49, 49},      // Prg Mode
    {0, 2, kWordBin, 64, 64},      // Rom2Ram
    {0, 2, kWordBin, 65, 65},      // Ram2Rom
    {8, 4, kDwordBin, 0, 0},       // L
    {11, 2, kAscii, 0, 141},       // String
}};

constexpr std::array<const char*, kMaxFileTypes + 1> kPrefixTexts = {
    nullptr, "O", "I", "S", "B", "T", "C", "R", "N", "F", "D", "H", nullptr, nullptr, nullptr, nullptr, "L", "STR "};

bool isPlc(WORD model) { return model >= 1 && model <= 4; }
bool isSlc(WORD model) { return model == 5 || model == 6; }
// The models whose tables follow the MicroLogix 1500: model 8, and model 9 where it is the Ultra 5000.
bool likeMicrologix1500(WORD model) { return model == 8 || (model == 9 && ThisMember().ultraModel9); }

bool available(const Member& m, WORD model, WORD type) {
    if (type > (m.stringFile ? kString : kLong)) return false;
    switch (type) {
    case kOutput: case kInput: case kStatus: case kBitFile: case kTimer: case kCounter: case kControl:
        return !(model == 9 && m.ultraModel9);
    case kInteger: return true;
    case kFloatFile: return model != 7 && (model != 8 || m.floatOnMicrologix1500);
    case kRunMode: case kProgramMode: case kRomToRam: return m.commandFileTypes && isSlc(model);
    case kLong: return model == 8;
    case kString: return model >= 5 && model <= 8;
    default: return false;
    }
}

WORD panelCode(const Member& m, WORD model, WORD type) {
    const FileTypeRow& row = kFileTypes[type];
    if (isPlc(model)) return row.plcCode;
    if (type == kInteger && model == 9 && m.ultraModel9) return 142;
    if (type == kBcdFile && likeMicrologix1500(model)) return 0;
    if (type == kLong && likeMicrologix1500(model)) return 145;
    return row.slcCode;
}

bool octal(const Member& m, WORD model, WORD type) {
    return (type == kOutput || type == kInput) && m.octalIo && (isPlc(model) || (model == 9 && m.ultraModel9));
}

bool isCommand(WORD type) { return type >= kRunMode && type <= kRamToRom; }

// The formats that may join an optimised read of the file type: BIT to ASCII
// on S to H and L (the MicroLogix models not on timers and counters), FLOAT
// where the member reads it, inverted text on integers of the SLC and
// MicroLogix models.
DWORD optimizableFormats(const Member& m, WORD model, WORD type) {
    const bool micrologix = model == 7 || model == 8;
    if (type < kStatus || (type > kHighInteger && type != kLong)) return 0;
    if (micrologix && (type == kTimer || type == kCounter)) return 0;
    DWORD formats = 0;
    for (WORD f = kBit; f <= kAscii; ++f) formats |= 1u << f;
    if (!isPlc(model) || model == 1 || m.floatReadsOnPlc5) formats |= 1u << kFloat;
    if (model == 9 && m.floatIeeeReadsOnModel9) formats |= 1u << kFloatIeee;
    if (m.asciiInverted && type == kInteger && model >= 5 && model <= 8) formats |= 1u << kAsciiInverted;
    return formats;
}

AreaEntry areaEntry(const Member& m, WORD model, WORD type) {
    const FileTypeRow& row = kFileTypes[type];
    AreaEntry a;
    a.available = available(m, model, type) ? 1 : 0;
    // Index variables (the page's block form) live in N and L only.
    a.availableSpecial = a.available && OfferedForIndex(model, type) ? 1 : 0;
    a.defaultFormat = row.preferred;
    a.minOffset = a.validMinOffset = (model == 6 && (type == kOutput || type == kInput)) ? 1 : 0;
    a.maxOffset = a.validMaxOffset = isCommand(type) ? 0 : 999;
    a.elementSize = a.wordSize = row.elementSize;
    a.offsetRadix = octal(m, model, type) ? 8 : 10;
    a.projectCode = panelCode(m, model, type);
    // Timers and counters of the MicroLogix models (and the Ultra 5000) are read
    // and written one word a message.
    const bool wordMessages = (type == kTimer || type == kCounter) && (model == 7 || likeMicrologix1500(model));
    a.readSpan = a.maxReadSpan = wordMessages ? 2 : 60;
    a.writeBlockSize = wordMessages ? 2 : 60;
    a.optimizableFormats = optimizableFormats(m, model, type);
    return a;
}

ModelEntry modelEntry(const Member& m, WORD model) {
    static constexpr const char* kPlcStrings[kModelCount + 1] = {
        "", "PLC3.", "PLC5/10/12/15/25.", "PLC5/40/40L.", "PLC5/60/60L.", "SLC500.", "Modular I/O SLC.",
        "Micrologix.", "ML1500", nullptr};
    ModelEntry e;
    e.plcString = model == 9 ? m.model9PlcString : kPlcStrings[model];
    e.baudRate = 7;
    e.parity = 2;
    e.dataBits = 1;
    e.stopBits = 0;
    e.minNode = 0;
    e.maxNode = 254;
    e.defaultArea = kInteger;
    e.rdaArea = kInteger;
    e.defaultBlock = 7;  // new fields and the reserved blocks lie in N7
    e.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    e.bitSeparator = '\\';
    return e;
}

// DH-485: the special file types only under the special-area usage; without it
// they are withheld and with it every other file type stays offered.
bool checkTagArea(WORD, WORD area, int mask) {
    if (isCommand(area)) return ThisMember().commandFileTypes && (mask & kMaskSpecialArea) != 0;
    return true;
}

// The reserved blocks of a new project lie in N7 from element 100; the
// MicroLogix 1000 and 1500 keep them at the file's first element.
std::int64_t rdaPreset(WORD model, WORD area, std::int64_t) {
    return model == 7 || model == 8 ? std::int64_t{GetAreaValidMinOffset(model, area)} : 100;
}

// A start moved or recomputed stays where the blocks fit the file's valid
// elements: below them it takes the last start that fits, past that start
// the first element.
std::int64_t rdaStart(WORD model, WORD area, std::int64_t total, std::int64_t requested, WORD) {
    const std::int64_t lowest = GetAreaValidMinOffset(model, area);
    const std::int64_t lastStart = std::int64_t{GetAreaValidMaxOffset(model, area)} - (total - 1);
    if (requested < lowest) return lastStart;
    return requested > lastStart ? lowest : requested;
}

}  // namespace

const Member& ThisMember() { return g_member; }

FileRange FileRangeOf(WORD model, WORD type) {
    const Member& m = g_member;
    if (type < 1 || type > kMaxFileTypes || model < 1 || model > kModelCount) return {};
    FileRange r;
    r.defaultFile = kFileTypes[type].defaultFile;
    if (type == kLong && likeMicrologix1500(model)) r.defaultFile = 9;
    if (isCommand(type)) return {0, 0, 0};
    if (isPlc(model)) {
        r.lowestUserFile = type <= kHighInteger ? (model == 1 ? 11 : 9) : 0;
        r.highestFile = 999;
        return r;
    }
    // O, I and S are single files on the SLC and MicroLogix models.
    if (type <= kStatus) return {r.defaultFile, r.defaultFile, r.defaultFile};
    r.highestFile = 255;
    constexpr WORD kTen = 10;
    switch (type) {
    case kBitFile: r.lowestUserFile = isSlc(model) || (model == 9 && !m.ultraModel9) ? 9 : 3; break;
    case kInteger: r.lowestUserFile = isSlc(model) || (model == 9 && !m.ultraModel9) ? 9 : 7; break;
    case kTimer: case kCounter: case kControl:
        r.lowestUserFile = r.defaultFile;
        if (m.userFiles == UserFiles::Ethernet && (isSlc(model) || model == 9)) r.lowestUserFile = kTen;
        break;
    case kFloatFile:
        r.lowestUserFile = model == 7 ? kTen : 8;
        if (m.userFiles == UserFiles::Ethernet && (isSlc(model) || model == 9)) r.lowestUserFile = kTen;
        break;
    case kBcdFile: case kHighInteger: r.lowestUserFile = kTen; break;
    case kLong:
        if (model == 8) r.lowestUserFile = m.userFiles == UserFiles::Ethernet ? 3 : 9;
        else if (model == 9 && m.ultraModel9) r.lowestUserFile = 9;
        break;
    default: break;
    }
    // The MicroLogix 1000 keeps one file of each type up to the integers.
    if (model == 7 && type <= kInteger) r.highestFile = r.defaultFile;
    return r;
}

WORD LowestSubElement(WORD) { return 0; }
WORD HighestSubElement(WORD type) { return type == kTimer || type == kCounter || type == kControl ? 2 : 0; }

const char* SubElementName(WORD type, WORD sub) {
    if (HighestSubElement(type) == 0) return nullptr;
    if (sub == 1) return type == kControl ? "LEN" : "PRE";
    if (sub == 2) return type == kControl ? "POS" : "ACC";
    return nullptr;
}

const char* BitName(WORD type, WORD bit) {
    struct Named { WORD type; WORD bit; const char* name; };
    static constexpr Named kNames[] = {
        {kTimer, 13, "DN"}, {kTimer, 14, "TT"}, {kTimer, 15, "EN"},
        {kCounter, 10, "UA"}, {kCounter, 11, "UN"}, {kCounter, 12, "OV"}, {kCounter, 13, "DN"},
        {kCounter, 14, "CD"}, {kCounter, 15, "CU"},
        {kControl, 8, "FD"}, {kControl, 9, "IN"}, {kControl, 10, "UL"}, {kControl, 11, "ER"},
        {kControl, 13, "DN"}, {kControl, 15, "EN"},
    };
    for (const Named& n : kNames)
        if (n.type == type && n.bit == bit) return n.name;
    return nullptr;
}

const char* FilePrefix(WORD type) {
    if (type < 1 || type > kMaxFileTypes || (type == kString && !g_member.stringFile)) return nullptr;
    return kPrefixTexts[type];
}

bool OfferedForIndex(WORD model, WORD type) {
    if (type == kInteger) return true;
    return type == kLong && !(model == 9 && g_member.ultraModel9);
}

BYTE ModelGroup(WORD model) {
    static constexpr BYTE kGroups[kModelCount + 1] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 4};
    return model <= kModelCount ? kGroups[model] : 0;
}

DriverDescription AbDescription(const Member& member) {
    g_member = member;
    const WORD types = member.stringFile ? kString : kLong;
    static std::array<ModelEntry, kModelCount + 1> models{};
    static std::array<AreaEntry, (kModelCount + 1) * (kMaxFileTypes + 1)> areas{};
    static std::array<BYTE, kMaxFileTypes + 1> access{};
    static std::array<FormatEntry, kFormatCount + 1> formats{};
    static std::array<FormatAreaEntry, (kFormatCount + 1) * (kMaxFileTypes + 1)> formatAreas{};
    for (WORD model = 1; model <= kModelCount; ++model) {
        models[model] = modelEntry(member, model);
        for (WORD type = 1; type <= types; ++type)
            areas[model * (types + 1) + type] = areaEntry(member, model, type);
    }
    // Numeric, message and ASCII fields may read and write; inputs never, outputs where the member allows.
    for (WORD type = 1; type <= types; ++type)
        access[type] = type == kInput || (type == kOutput && !member.writableOutputs) ? 0x00 : 0x07;
    formats = makeFormats(member);
    formatAreas = makeFormatAreas(member, types);
    // The format/area table is laid out for seventeen file types; a member with
    // sixteen gets it repacked to its own width.
    static std::array<FormatAreaEntry, (kFormatCount + 1) * (kMaxFileTypes + 1)> packed{};
    for (WORD f = 0; f <= kFormatCount; ++f)
        for (WORD type = 0; type <= types; ++type)
            packed[f * (types + 1) + type] = formatAreas[f * (kMaxFileTypes + 1) + type];

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = kModelCount;
    d.areaCount = types;
    d.formatCount = kFormatCount;
    d.defaultModel = member.defaultModel;
    d.familyText = member.familyText;
    d.defaultPlcString = models[member.defaultModel].plcString;
    d.models = models;
    d.areas = std::span<const AreaEntry>(areas.data(), (kModelCount + 1u) * (types + 1u));
    d.formats = formats;
    d.formatAreas = std::span<const FormatAreaEntry>(packed.data(), (kFormatCount + 1u) * (types + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), types + 1u);
    d.addressLayout = FileMember();
    d.formatIds = {kBit, kByteBin, kWordBin, kDwordBin, kAscii};
    d.variants.address.writeFormatsAsReads = member.writeSizesPerFormat;
    d.variants.setup.controllerStringLength = member.controllerStringLength;
    d.variants.setup.listedModels = member.listedModels;
    d.hooks.parseAddress = ParsePlcAddress;
    d.hooks.formatAddress = FormatPlcAddress;
    d.hooks.checkTagArea = checkTagArea;
    SetAbPage(d);
    d.hooks.rdaPreset = rdaPreset;
    d.hooks.rdaStart = rdaStart;
    const SetupForm& setup = *member.setup;
    d.hooks.modelDefaults = setup.defaults;
    d.hooks.packProtocolParams = setup.pack;
    d.hooks.unpackProtocolParams = setup.unpack;
    d.setupDialog.show = setup.show;
    d.setupDialog.apply = setup.apply;
    d.setupDialog.spin = setup.spin;
    d.setupDialog.nodeListHead = setup.nodeListHead;
    d.setupDialog.nodeText = setup.nodeListHead;
    d.setupDialog.sameNetworkAddress = setup.sameNetworkAddress;
    if (setup.sameNetworkAddress != nullptr) d.variants.setup.nodeAddressCheck = NodeAddressCheck::NetworkAddress;
    return d;
}

}  // namespace plc::ab
