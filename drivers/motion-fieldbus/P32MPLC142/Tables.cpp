// The Profibus HMI tables: the built-in PLC type, the types of the INI file,
// the 24 memory types and the framework description over them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FileFind.h"
#include "Hmi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/FormatTests.h"
#include "plcframework/IniModels.h"
#include "plcframework/PluginModule.h"
#include "plcframework/PlcExports.h"

namespace plc::hmi {
namespace {

// Holds the driver's model data and builds the framework description from it. LoadPlcTypeIni fills
// the list of PLC types, the built-in one first and the INI sections after it, and then rebuild
// derives the model and area tables from that list. PlcTypeOf and PlcTypeCount load the INI on
// first use, so other code needs no explicit start. The parts that do not depend on the INI are
// set once, when driverDescription is first called. Models, memory types and formats all count
// from 1, and entry 0 of each table is a blank.
constexpr MemoryType kMemory[kMemoryTypes + 1] = {
    {},
    {17, 1, kByte, 32767, 0, 0, false},     {18, 2, kWord, 32767, 0, 0, false},
    {22, 2, kWordInv, 32767, 0, 0, true},   {33, 1, kByte, 32767, 32767, 0, false},
    {34, 2, kWord, 32767, 32767, 0, false}, {38, 2, kWordInv, 32767, 32767, 0, true},
    {49, 1, kByte, 32767, 32767, 32767, false}, {50, 2, kWord, 32767, 32767, 32767, false},
    {54, 2, kWordInv, 32767, 32767, 32767, true}, {25, 1, kByte, 32767, 0, 0, false},
    {26, 2, kWord, 32767, 0, 0, false},     {30, 2, kWordInv, 32767, 0, 0, true},
    {41, 1, kByte, 32767, 32767, 0, false}, {42, 2, kWord, 32767, 32767, 0, false},
    {46, 2, kWordInv, 32767, 32767, 0, true}, {57, 1, kByte, 32767, 32767, 32767, false},
    {58, 2, kWord, 32767, 32767, 32767, false}, {62, 2, kWordInv, 32767, 32767, 32767, true},
    {19, 4, kDword, 16383, 0, 0, false},    {35, 4, kDword, 16383, 32767, 0, false},
    {51, 4, kDword, 16383, 32767, 32767, false}, {27, 4, kDword, 16383, 0, 0, false},
    {43, 4, kDword, 16383, 32767, 0, false}, {59, 4, kDword, 16383, 32767, 32767, false},
};

// The longest VarType entry without spaces takes 29 + 1 + 4 + 1 + 2 + 1 + 3 = 41 characters.
constexpr std::size_t kValueSize = 50;
constexpr int kIniSections = 100;

// The blank first entry lets a model number serve as index, so the count of types is size() - 1.
std::vector<PlcType> g_types;  // index 0 unused
WORD g_defaultType = 1;
bool g_loaded = false;

DriverDescription g_description;
std::vector<ModelEntry> g_models;
std::vector<AreaEntry> g_areas;

// All six variable types start with memory type 1 and the IDs 1 to 6. The user can rebind them in
// the setup dialog, as this is model 1.
PlcType builtIn() {
    PlcType t;
    t.name = "User Defined";
    t.showDataFormat = true;
    const char* names[] = {"Variable Type A", "Variable Type B", "Variable Type C",
                           "Variable Type D", "Variable Type E", "Variable Type F"};
    for (int k = 0; k < kVarTypes; ++k) {
        t.varTypes[k].name = names[k];
        t.varTypes[k].shortName = std::string(1, static_cast<char>('A' + k));
        t.varTypes[k].memoryType = 1;
        t.varTypes[k].id = static_cast<BYTE>(k + 1);
    }
    return t;
}

std::string value(const char* path, const std::string& section, const char* key) {
    return ReadIniValue(path, section, key, kValueSize);
}

// The flag after optional spaces, then the end or a space.
bool isFlag(const std::string& text, char flag) { return IniFlag(text, flag, IniBlanks::Spaces); }

// Splits at commas and strips leading spaces only; trailing ones stay. Empty fields are kept, so
// "a,,b" gives three fields and an empty text gives one.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The comparison includes the end of the text so that a trailing comma yields a last empty
    // field: for "a," the second round starts at 2, which equals the size.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // For a field of spaces alone the search returns npos, and the minimum then erases the
        // whole field.
        field.erase(0, std::min(field.find_first_not_of(' '), field.size()));
        out.push_back(field);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

VarType varTypeOf(const std::string& text) {
    VarType v;
    const auto f = fields(text);
    // An entry that is missing or has fewer than four fields leaves the variable type undefined,
    // with memory type 0. Fields after the fourth are ignored.
    if (text.empty() || f.size() < 4) return v;
    v.name = f[0].substr(0, 29);
    v.shortName = f[1].substr(0, 4);
    v.memoryType = static_cast<WORD>(std::strtol(f[2].c_str(), nullptr, 10));
    v.id = static_cast<BYTE>(std::strtol(f[3].c_str(), nullptr, 10));
    return v;
}

PlcType typeOf(const char* path, const std::string& section) {
    PlcType t;
    t.name = value(path, section, "Name").substr(0, 19);
    t.directAccess = isFlag(value(path, section, "DirectAccess"), '1');
    t.showDataFormat = isFlag(value(path, section, "ShowDataFormat"), '1');
    // Only the flag 2 selects radix 16; a missing or different value means 10.
    t.radix = isFlag(value(path, section, "NumericFormat"), '2') ? 16 : 10;
    for (int k = 1; k <= kVarTypes; ++k)
        t.varTypes[k - 1] = varTypeOf(value(path, section, ("VarType" + std::to_string(k)).c_str()));
    return t;
}

// The id must be within 1 to 24, as the table is indexed without a check. Limits, element size and
// code come from the memory type; only the radix depends on the model.
AreaEntry areaEntry(WORD model, WORD id) {
    const MemoryType& m = kMemory[id];
    const BYTE radix = PlcTypeOf(model) ? PlcTypeOf(model)->radix : 10;
    AreaEntry a;
    a.available = a.availableSpecial = 1;
    a.defaultFormat = m.format;
    a.maxOffset = a.validMaxOffset = m.numberMax;
    // Sub Ref 1 is kept in the framework's channel field and Sub Ref 2 in its setpoint group. A
    // maximum of 0 marks a field that the memory type does not have.
    a.maxChannel = m.subRef1Max;
    a.maxSetpointGroup = m.subRef2Max;
    a.offsetRadix = a.channelRadix = a.setpointGroupRadix = radix;
    a.elementSize = a.wordSize = m.element;
    a.projectCode = m.code;
    a.byteSwapped = m.inverted ? 1 : 0;
    a.readSpan = a.maxReadSpan = 16;
    a.optimizableFormats = 0xFFFEu;
    return a;
}

ModelEntry modelEntry(WORD model) {
    ModelEntry m;
    // Points into the string held by g_types and does not own it. Any change to g_types may leave
    // it dangling, so rebuild has to follow.
    m.plcString = PlcTypeOf(model)->name.c_str();
    m.baudRate = 10;
    m.parity = 2;
    m.dataBits = 1;
    m.minNode = 1;
    m.maxNode = 0;
    m.defaultNode = 0;
    m.defaultArea = 1;
    m.rdaArea = 1;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return m;
}

// Call it after the last change to g_types. It asks PlcTypeCount and PlcTypeOf for the data, which
// is why g_loaded must already be true.
void rebuild() {
    const WORD models = PlcTypeCount();
    g_models.assign(models + 1u, ModelEntry{});
    // One row of 25 entries per model, with row 0 and column 0 left blank. Model 2, memory type 3
    // is entry 2 x 25 + 3 = 53.
    g_areas.assign((models + 1u) * (kMemoryTypes + 1u), AreaEntry{});
    for (WORD model = 1; model <= models; ++model) {
        g_models[model] = modelEntry(model);
        for (WORD id = 1; id <= kMemoryTypes; ++id) g_areas[model * (kMemoryTypes + 1u) + id] = areaEntry(model, id);
    }
    // Count and tables are handed over together, since the size of both tables follows from the
    // count.
    g_description.modelCount = models;
    g_description.defaultModel = g_defaultType;
    g_description.models = g_models;
    g_description.areas = g_areas;
}

std::vector<FormatEntry> formats() {
    constexpr BYTE kDecimalFixedPoint = 1u << 2, kScaled = 0x19;
    struct Row { BYTE size, cls; bool bcd, isFloat, inverted; };
    // The rows are in the order of the Format values, with a blank for 0; a new format needs its
    // row at the same index.
    const Row rows[kFormatCount + 1] = {{}, {0, 0, false, false, false}, {1, 1, false, false, false},
        {1, 1, true, false, false}, {2, 2, false, false, false}, {2, 2, true, false, false},
        {4, 3, false, false, false}, {4, 3, true, false, false}, {0, 4, false, false, false},
        {4, 3, false, true, false}, {2, 2, false, false, true}, {4, 3, false, false, true},
        {2, 2, true, false, true}, {4, 3, true, false, true}, {4, 3, false, true, true}};
    std::vector<FormatEntry> f(kFormatCount + 1u);
    for (WORD id = 1; id <= kFormatCount; ++id) {
        const Row& r = rows[id];
        // Bit and ASCII fields are not numbers, so they get neither fixed point nor scaling.
        const bool numbers = id != kBit && id != kAscii;
        f[id] = FormatRow(r.size, r.cls, r.bcd, numbers ? kDecimalFixedPoint : 0, numbers ? kScaled : 0,
                          r.isFloat ? kFormFloat : 0);
        f[id].isFloat = r.isFloat ? 1 : 0;
        f[id].swapped = r.inverted ? 1 : 0;
    }
    return f;
}

std::vector<FormatAreaEntry> formatAreas() {
    // Here the format picks the row and the memory type the column: format 6 in memory type 3 is
    // cell 6 x 25 + 3 = 153.
    std::vector<FormatAreaEntry> cells((kFormatCount + 1u) * (kMemoryTypes + 1u));
    auto add = [&](std::initializer_list<WORD> list, WORD area, BYTE bits) {
        // Bits are added with OR, so several calls can build up the display types of one cell.
        for (const WORD f : list) cells[f * (kMemoryTypes + 1u) + area].displayTypes |= bits;
    };
    constexpr BYTE kNumeric = 0x01, kTextLike = 0x02 | 0x20 | 0x40, kAsciiField = 0x04, kBars = 0x08 | 0x10;
    for (WORD area = 1; area <= kMemoryTypes; ++area) {
        const bool inverted = kMemory[area].inverted;
        // Inverted memory types offer the inverted word formats but not the plain word and double
        // word ones (4 to 7).
        if (inverted) {
            add({1, 2, 3, 9, 10, 11, 12, 13, 14}, area, kNumeric);
            add({1, 2, 10, 11}, area, kTextLike | kAttributeFieldBit);
            add({1, 2, 9, 10, 11, 14}, area, kBars);
        } else {
            if (area == 1 || area == 4) add({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14}, area, kNumeric);
            else add({1, 2, 3, 4, 5, 6, 7, 9, 11, 14}, area, kNumeric);
            add({1, 2, 4, 6, 11}, area, kTextLike);
            add({1, 2, 4, 6}, area, kAttributeFieldBit);
            add({1, 2, 4, 6, 9, 11, 14}, area, kBars);
        }
        add({kAscii}, area, kAsciiField);
        // Each format gets the first number base; the second goes only to the byte, word and
        // double word formats that are neither BCD nor float.
        for (WORD f = 1; f <= kFormatCount; ++f) cells[f * (kMemoryTypes + 1u) + area].numericBases = 1u << 2;
        for (const WORD f : {2, 4, 6, 10, 11}) cells[f * (kMemoryTypes + 1u) + area].numericBases |= 1u << 3;
    }
    return cells;
}

void buildFixedParts(DriverDescription& d) {
    // Static, so the tables are built once and live as long as the description that uses them.
    static const std::vector<FormatEntry> kFormats = formats();
    static const std::vector<FormatAreaEntry> kFormatAreas = formatAreas();
    static const std::vector<BYTE> kAccess(kMemoryTypes + 1u, 0x07);
    d.protocol = 160;
    d.areaCount = kMemoryTypes;
    d.formatCount = kFormatCount;
    d.familyText = "Profibus HMI";
    d.formats = kFormats;
    d.formatAreas = kFormatAreas;
    d.areaAccess = kAccess;
    d.addressLayout = TenByteMemberWithChannel();
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.hooks.formatAddress = FormatHmiAddress;
    d.hooks.parseAddress = ParseHmiAddress;
    d.hooks.modelName = [](WORD model, std::string& name) {
        // For an unknown model the name is left untouched and false is returned.
        if (PlcTypeOf(model) == nullptr) return false;
        name = PlcTypeOf(model)->name;
        return true;
    };
    // Sets the hooks for the page and the dialog, which do not overlap with the address and name
    // hooks above.
    SetHmiPage(d);
    SetHmiSetup(d);
}

}  // namespace

// Returns null for 0 and for numbers above 24, so a null result also serves as the test for an
// undefined variable type. The blank entry 0 is never handed out.
const MemoryType* MemoryTypeOf(WORD id) { return id >= 1 && id <= kMemoryTypes ? &kMemory[id] : nullptr; }

WORD VarTypeOf(const uPLCADR& a) { return AddressBlock(a); }
void SetVarTypeOf(uPLCADR& a, WORD k) { SetAddressBlock(a, k); }

const PlcType* PlcTypeOf(WORD model) {
    if (!g_loaded) LoadPlcTypeIni();
    // The pointer refers into g_types and is valid only until the next LoadPlcTypeIni, which
    // refills the vector.
    return model >= 1 && model < g_types.size() ? &g_types[model] : nullptr;
}

WORD PlcTypeCount() {
    if (!g_loaded) LoadPlcTypeIni();
    return static_cast<WORD>(g_types.size() - 1);
}

// Unlike the two functions above, it does not trigger loading; until the INI has been read the
// result is 1.
WORD DefaultPlcType() { return g_defaultType; }

int LoadPlcTypeIni() {
    // Set before any work, because rebuild calls PlcTypeOf and PlcTypeCount; with the flag still
    // false they would call this function again without end.
    g_loaded = true;
    // Starts over from the blank entry and the built-in type, so a repeated call does not append
    // the INI types twice.
    g_types.assign(2, PlcType{});
    g_types[1] = builtIn();
    g_defaultType = 1;
    char path[255] = {};
    const bool found = GetIniFileName(PluginModule(), path, sizeof path) != FALSE;
    const auto read = [&](int, const std::string& section, const std::string& name) {
        // A missing first section still takes model 2.
        if (name.empty()) {
            // The placeholder has no name, no direct access and no defined variable types, but it
            // keeps the numbers of the later sections in place.
            g_types.emplace_back();
            return;
        }
        g_types.push_back(typeOf(path, section));
        // The new type is already in the list, so its model number is size() - 1. If several
        // sections carry the flag, the last one wins.
        if (isFlag(value(path, section, "DefModel"), '1')) g_defaultType = static_cast<WORD>(g_types.size() - 1);
    };
    if (found) ReadModelSections(path, "PLC", "Name", kIniSections, kValueSize, read);
    // Runs without an INI file too, so the built-in model always has its tables. The result 0 then
    // only tells that no file was found.
    rebuild();
    return found ? 1 : 0;
}

// Overwrites all six bindings, including edited ones, from the PLC type of the setup's current
// model. An unknown model clears them to 0, which means undefined.
void CopyPlcTypeVarTypes(uPLCSETUP& setup) {
    const PlcType* type = PlcTypeOf(setup.common.model);
    for (int k = 1; k <= kVarTypes; ++k) {
        setup.bytes[VarTypeMemoryByte(k)] = type ? static_cast<BYTE>(type->varTypes[k - 1].memoryType) : 0;
        setup.bytes[VarTypeIdByte(k)] = type ? type->varTypes[k - 1].id : 0;
    }
}

}  // namespace plc::hmi

namespace plc {

// The static initializer runs the setup once. PlcTypeCount is called for its side effect of
// loading the INI if that has not happened yet. Fixed parts and model tables use separate fields
// of the description, so either may be filled first.
const DriverDescription& driverDescription() {
    static const bool built = [] {
        hmi::buildFixedParts(hmi::g_description);
        hmi::PlcTypeCount();
        return true;
    }();
    (void)built;
    return hmi::g_description;
}

}  // namespace plc

// Reads the INI again on each call, even if the types are loaded already, and returns 1 only if
// the file was found.
WIN32_EXPORT BOOL ExpDoSpecialInit() {
    const int loaded = plc::hmi::LoadPlcTypeIni();
    return loaded;
}
