// The module's tables and the framework description built over them: every
// model's entries become the framework's areas, an area being an area code
// (an entry index below 100, a parameter's register + 100 above).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FileFind.h"
#include "InverterFamily.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace plc::inverter {
namespace {

constexpr UINT kPanelMemoryName = 921;
constexpr UINT kKeyInformationName = 922;
constexpr std::size_t kIniPathSize = 255;
// A freeform entry goes to the panel as this base minus its register word: register 0x1000 gives
// 0x5FFF - 0x1000 = 0x4FFF.
constexpr WORD kFreeformPanelBase = 0x5FFF;
// This is kFreeformPanelBase + 100, which cancels the 100 added in a parameter's area code:
// register 5 has area code 105, and 0x6063 - 105 = 0x5FFA = 0x5FFF - 5.
constexpr WORD kParameterPanelBase = 0x6063;
constexpr DWORD kTextMaxOffset = 60;
constexpr WORD kWholeWord = 0xFFFF;

// What the INI file held. The description and its arrays below are derived from it, so whoever
// replaces it must call RebuildDescription afterwards.
Tables g_tables;
// Set before the file is read, whatever the outcome. The rebuild during a load calls lookups that
// go through ensureLoaded, and these would start the load again if the flag were still clear.
bool g_loadTried = false;
bool g_messageShown = false;

DriverDescription g_description;
std::vector<ModelEntry> g_models;
// The model entries hold c_str() pointers into these strings, so the strings must be complete
// before modelEntry runs and must not change until the entries are rebuilt.
std::vector<std::string> g_modelStrings;
std::vector<AreaEntry> g_areas;
std::vector<FormatAreaEntry> g_formatAreas;
std::vector<BYTE> g_access;
// The model that g_formatAreas and g_access were last built for; 0 until the first rebuild.
WORD g_formatAreaModel = 0;

// Models count from 1, slot 0 being a placeholder. With nothing loaded the list is empty and every
// model number is refused.
bool validModel(WORD model) { return model >= 1 && model < g_tables.models.size(); }

// Keeps the module's base name and swaps the extension: a path ending in "\P32MPLC147.dll" gives
// "P32MPLC147.ini". Both kinds of slash end the folder part.
std::string iniName() {
    char path[MAX_PATH] = {};
    GetModuleFileName(PluginModule(), path, sizeof path);
    std::string name = path;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
    return name + ".ini";
}

// Every load of the plug-in reads the file, also the editor's scan of the
// whole plug-in folder: a missing file is told only when the user sets up a
// controller of this plug-in, not for each plug-in the scan passes.
bool g_fileMissing = false;

void tellMissingFile() {
    if (!ThisMember().missingFileMessage || g_messageShown) return;
    // Marked before the box opens, because MessageBox runs its own message loop and a call
    // arriving during it must not open a second box.
    g_messageShown = true;
    const std::string text =
        "INI file \"" + iniName() + "\" not found in Pavimo directory.\nInvalid project parameters can appear.";
    MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}

bool isFreeform(std::size_t index) { return index >= kCommandEnd && index < kFreeformEnd; }

// Which formats an entry takes for a field of a display type (request 2) and
// for a tag (request 3).
bool fieldFormat(std::size_t index, const Entry& entry, WORD type, WORD format) {
    const TypeRow* row = TypeOf(entry);
    // The panel memory is judged apart from its type row: a number field may read it in four
    // widths, a text field only as ASCII.
    if (index == kPanelMemory) {
        if (type == kDisplayAscii) return format == kAscii;
        return format == kBit || format == kByte || format == kWord || format == kDword;
    }
    // A text field needs an entry whose type allows text or which carries the any-format mark; the
    // row's own format plays no part here.
    if (type == kDisplayAscii) return format == kAscii && ((row && row->asciiField) || (entry.flags & kAnyFormat));
    // A number field must match the type's format exactly, so a two-byte entry is refused as a
    // byte although a tag may read it that way.
    return row != nullptr && !row->text && format == row->format;
}

// Looser than fieldFormat: a tag may read an entry in a format no wider than its element. A
// two-byte entry takes bit, byte and word but not dword; text entries take none, and counter
// entries only their own format.
bool tagFormat(std::size_t index, const Entry& entry, WORD format) {
    const TypeRow* row = TypeOf(entry);
    if (index == kPanelMemory) return format == kBit || format == kByte || format == kWord || format == kDword;
    if (row == nullptr || row->text) return false;
    if (row->format == kCounter) return format == kCounter;
    switch (format) {
    case kBit:
    case kByte: return true;
    case kWord: return row->elementSize >= 2;
    case kDword: return row->elementSize >= 4;
    default: return false;
    }
}

// Returns a mask with one bit for each number base. Decimal is in it even for an entry without a
// type row; hexadecimal depends on the type and the width being read.
BYTE numericBases(const Entry& entry, WORD format) {
    constexpr BYTE kDecimal = 1u << kBaseDecimal, kHex = 1u << kBaseHexadecimal;
    const TypeRow* row = TypeOf(entry);
    if (row == nullptr) return kDecimal;
    const bool hex = ((format == kByte || format == kWord) && row->hexWords) || (format == kDword && row->hexDword) ||
                     (format == kCounter && row->format == kCounter);
    return hex ? kDecimal | kHex : kDecimal;
}

bool allows(std::size_t index, const Entry& entry, WORD type, bool tag, WORD format) {
    // A member's own rule replaces both functions above, for fields and tags alike, so a change to
    // them does not reach such a member.
    if (const auto rule = ThisMember().allowsFormat) return rule(index, entry, type, tag, format);
    return tag ? tagFormat(index, entry, format) : fieldFormat(index, entry, type, format);
}

// Packs the answers for one format into a cell: a bit for each display type, and a separate bit
// for tags. A cell with displayTypes 0 means that nothing may use the format, which refusesFormat
// relies on.
FormatAreaEntry formatAreaCell(std::size_t index, const Entry& entry, WORD format) {
    FormatAreaEntry cell;
    for (WORD type = 0; type < kDisplayTypeCount; ++type)
        if (allows(index, entry, type, false, format)) cell.displayTypes |= static_cast<BYTE>(1u << type);
    if (allows(index, entry, 0, true, format)) cell.displayTypes |= kAttributeFieldBit;
    // Bases matter only where display type 0 may use the format.
    if (cell.displayTypes & 1u) cell.numericBases = numericBases(entry, format);
    return cell;
}

// Access is all or nothing: access code 0, or a type code without a row, gives none.
BYTE accessOf(const Entry& entry) {
    const TypeRow* row = TypeOf(entry);
    return entry.access() != 0 && row != nullptr ? BYTE{0x07} : BYTE{0};
}

AreaEntry areaEntry(WORD model, WORD code) {
    AreaEntry a;
    // The entry index can differ from the area code: a parameter stored at index 120 with register
    // 2 is reached by code 102. The kind of an entry must be judged by index, not by code.
    const std::size_t index = FindEntryByAreaCode(model, code);
    const Entry* entry = EntryOfArea(model, code);
    if (entry == nullptr) return a;
    const TypeRow* row = TypeOf(*entry);
    const bool internal = index == kPanelMemory || index == kKeyInformation;
    a.available = 1;
    a.availableSpecial = index == kPanelMemory ? 1 : 0;
    a.defaultFormat = row ? row->format : 0;
    // The two internal entries are addressed by single elements, so their type row's size is
    // passed over.
    a.elementSize = internal ? 1 : row ? row->elementSize : 0;
    a.wordSize = a.elementSize;
    if (index == kPanelMemory) a.maxOffset = ThisMember().panelMemoryMaxOffset;
    else if (index == kKeyInformation) a.minOffset = 1, a.maxOffset = 2;
    else if (row && row->text) a.maxOffset = kTextMaxOffset;
    // Copied only after the offset limits are settled above.
    a.validMinOffset = a.minOffset;
    a.validMaxOffset = a.maxOffset;
    a.maxBlock = index == kPanelMemory ? 0 : ThisMember().blockMax;
    // Only a freeform entry takes a register typed by the user, and it may be any word.
    a.maxChannel = isFreeform(index) ? kWholeWord : 0;
    // Register word 0 stands in here, so a freeform entry is listed with the plain base 0x5FFF.
    a.projectCode = PanelAreaCode(model, code, 0);
    if (ThisMember().optimizesEveryFormat) {
        // Bit n stands for format n; bit 0 stays clear because formats count from 1.
        a.optimizableFormats = 0xFFFEu;
        a.readSpan = a.maxReadSpan = ThisMember().readBlock;
    } else if (row && row->format == kBit) {
        a.optimizableFormats = 1u << kBit;
        a.readSpan = a.maxReadSpan = ThisMember().readBlock;
    }
    return a;
}

// Fills the tables for one model. A cell lies at format * areas + code, so with 108 areas format 4
// of area 105 is cell 4 * 108 + 105 = 537. Row 0 and column 0 stay blank, as do absent entries.
// areaCount must be set before the call.
void rebuildFormatAreas(WORD model) {
    const std::size_t areas = g_description.areaCount + 1u;
    g_formatAreas.assign((kFormatCount + 1u) * areas, FormatAreaEntry{});
    g_access.assign(areas, 0);
    for (WORD code = 1; code < areas; ++code) {
        const Entry* entry = EntryOfArea(model, code);
        if (entry == nullptr) continue;
        const std::size_t index = FindEntryByAreaCode(model, code);
        g_access[code] = accessOf(*entry);
        for (WORD format = 1; format <= kFormatCount; ++format)
            g_formatAreas[format * areas + code] = formatAreaCell(index, *entry, format);
    }
    g_formatAreaModel = model;
    g_description.formatAreas = g_formatAreas;
    g_description.areaAccess = g_access;
}

// The format and access tables answer for one model at a time: the model of
// the setup an export was handed.
void takeSetup(const uPLCSETUP& setup) {
    // An unknown model number falls back to model 1, as the tables must always answer for some
    // model.
    const WORD model = validModel(setup.common.model) ? setup.common.model : WORD{1};
    if (model != g_formatAreaModel) rebuildFormatAreas(model);
}

// A model whose entry differs from the model the tables answer for refuses
// a format its own entry does not take.
bool refusesFormat(WORD model, WORD format, WORD area) {
    // For this model the format table already gives the answer, so nothing more is refused here.
    if (model == g_formatAreaModel) return false;
    const Entry* entry = EntryOfArea(model, area);
    if (entry == nullptr) return true;
    return formatAreaCell(FindEntryByAreaCode(model, area), *entry, format).displayTypes == 0;
}

// Entries with access code 2 are kept for fields marked for them.
bool acceptsArea(WORD model, WORD area, int mask) {
    const Entry* entry = EntryOfArea(model, area);
    // An absent entry is let through, since this check concerns access code 2 only.
    return entry == nullptr || entry->access() != 2 || (mask & kMaskFurtherClass) != 0;
}

std::vector<FormatEntry> formats() {
    constexpr BYTE kDecimalFixedPoint = 1u << kBaseDecimal;
    constexpr BYTE kScaled = 0x19;  // NUMERIC and the bar graphs
    // Indexed by format number; slot 0 is filler.
    std::vector<FormatEntry> f(kFormatCount + 1u, FormatRow(0, 0));
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1, false, kDecimalFixedPoint, kScaled);
    f[kByteBcd] = FormatRow(1, 1, true, kDecimalFixedPoint, kScaled);
    f[kWord] = FormatRow(2, 2, false, kDecimalFixedPoint, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimalFixedPoint, kScaled);
    f[kDword] = FormatRow(4, 3, false, kDecimalFixedPoint, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimalFixedPoint, kScaled);
    f[kAscii] = FormatRow(0, 4);
    f[kCounter] = FormatRow(4, 3, false, kDecimalFixedPoint, kScaled);
    f[kWord].swapped = f[kDword].swapped = f[kCounter].swapped = 1;
    if (ThisMember().floatFormat) {
        // The whole row is replaced, so the swapped mark set above does not carry over to the
        // float row.
        f[kCounter] = FormatRow(4, 3, false, kDecimalFixedPoint, kScaled, kFormFloat);
        f[kCounter].isFloat = 1;
    }
    return f;
}

// Needs g_modelStrings[model] already filled, because the entry keeps a pointer into that string.
ModelEntry modelEntry(WORD model) {
    const Member& member = ThisMember();
    ModelEntry m;
    m.plcString = g_modelStrings[model].c_str();
    m.baudRate = member.baudRate;
    m.parity = member.parity;
    m.dataBits = 1;
    m.minNode = 1;
    m.defaultNode = 1;
    m.maxNode = member.maxNode;
    m.defaultArea = member.defaultArea;
    m.rdaArea = kPanelMemory;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 8, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

// Sets what does not depend on the INI file, so once is enough and a reload leaves it alone.
void buildFixedParts(DriverDescription& d) {
    static const std::vector<FormatEntry> kFormats = formats();
    const Member& member = ThisMember();
    d.protocol = member.protocol;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = member.familyText;
    d.formats = kFormats;
    d.addressLayout = TenByteMember();
    // Two layouts share the 14 bytes. With a sub-index, byte 10 holds it and the register word
    // starts at 11; otherwise the register word sits at 12, behind the bytes 10 and 11.
    if (member.subIndexByte) {
        d.addressLayout.set(AddressField::Block, 10, 1);
        d.addressLayout.set(AddressField::Channel, 11, 2);
    } else {
        d.addressLayout.set(AddressField::Channel, 12, 2);
    }
    d.addressLayout.size = 14;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = kPanelMemory;
    d.hooks.formatAddress = FormatInverterAddress;
    d.hooks.takeSetup = takeSetup;
    d.hooks.refusesFormat = refusesFormat;
    d.hooks.modelName = [](WORD model, std::string& name) { return ModelText(model, name); };
    if (member.accessTwoMarked) d.hooks.checkTagArea = d.hooks.checkFieldArea = acceptsArea;
    if (member.parsesText) d.hooks.parseAddress = ParseInverterAddress;
    SetInverterPage(d);
    SetInverterSetupDialog(d);
    // Runs last so that a member can override anything set above.
    if (member.describe) member.describe(d);
}

void ensureLoaded() {
    if (!g_loadTried) LoadParameterIni();
}

}  // namespace

// A reload replaces the tables behind this reference, so pointers to models or entries must not be
// kept across LoadParameterIni.
const Tables& LoadedTables() {
    ensureLoaded();
    return g_tables;
}

void TellMissingParameterFile() {
    if (g_fileMissing) tellMissingFile();
}

// Reads the file and rebuilds the description; returns 1 on success and 0 when no file is found. A
// member that loads once answers 1 without reading again.
int LoadParameterIni() {
    const Member& member = ThisMember();
    g_loadTried = true;
    if (g_tables.loaded && member.loadsOnce) return 1;
    char path[kIniPathSize] = {};
    if (!GetIniFileName(PluginModule(), path, sizeof path)) {
        // The tables of an earlier load stay in place, and the description is rebuilt from them,
        // or as an empty one if there are none.
        g_fileMissing = true;
        RebuildDescription();
        return 0;
    }
    g_fileMissing = false;
    // Read into a separate object, so the live tables are not half filled while the file is being
    // read.
    Tables fresh;
    const bool read = ReadParameterFile(path, member, LoadDriverString(kPanelMemoryName),
                                        LoadDriverString(kKeyInformationName), fresh);
    g_tables = std::move(fresh);
    RebuildDescription();
    return read ? 1 : 0;
}

const Entry* EntryAt(WORD model, std::size_t index) {
    ensureLoaded();
    if (!validModel(model) || index >= g_tables.entryCount) return nullptr;
    const auto& entries = g_tables.models[model].entries;
    return index < entries.size() ? &entries[index] : nullptr;
}

// A code below 100, an unknown model or a code past the map comes back unchanged. The result may
// therefore name no entry, and callers go through EntryAt, which checks it.
std::size_t FindEntryByAreaCode(WORD model, WORD code) {
    if (code < kFirstParameter || !validModel(model)) return code;
    const auto& map = g_tables.models[model].areaIndex;
    return code < map.size() ? map[code] : code;
}

// The reverse of FindEntryByAreaCode: index 120 with register 2 gives 102. When two parameters
// share a register both give the same code, and the code leads back to the first of them.
WORD GetEntryAreaCode(WORD model, std::size_t index) {
    if (index < kFirstParameter || ThisMember().areaCodeIsIndex) return static_cast<WORD>(index);
    const Entry* entry = EntryAt(model, index);
    return entry ? static_cast<WORD>(entry->reg + 100) : static_cast<WORD>(index);
}

// Null for area 0, for a code past the table and for an entry that is not marked present, so
// callers need only this one check.
const Entry* EntryOfArea(WORD model, WORD code) {
    if (code < 1 || code >= g_tables.entryCount) return nullptr;
    const Entry* entry = EntryAt(model, FindEntryByAreaCode(model, code));
    return entry && entry->present() ? entry : nullptr;
}

const TypeRow* TypeOf(const Entry& entry) {
    const auto types = ThisMember().types;
    const BYTE type = entry.type();
    // Type codes count from 1. A code past the member's table, such as 15 where no such row
    // exists, gives null, and the entry then takes no format unless it is the panel memory.
    return type >= 1 && type < types.size() ? &types[type] : nullptr;
}

bool ModelText(WORD model, std::string& text) {
    ensureLoaded();
    if (!validModel(model)) {
        // The text is set even on failure, so a caller that ignores the result still gets a
        // defined string.
        text = ".";
        return false;
    }
    const ModelTable& table = g_tables.models[model];
    if (!table.named) text = model == 1 ? ThisMember().unnamedModel : "";
    else text = ThisMember().nameFullStop ? table.name + "." : table.name;
    return true;
}

// The code the panel uses for an area. Commands keep theirs, the internal entries count from 1 (96
// gives 1), a freeform entry uses registerWord. Parameters go by number (403 gives 303) or count
// down from the base (105 gives 0x5FFA), as the member demands.
WORD PanelAreaCode(WORD model, WORD code, WORD registerWord) {
    if (!validModel(model) || code < 1 || code >= g_tables.entryCount) return 0;
    if (code < kCommandEnd) return code;
    if (code < kFreeformEnd) return static_cast<WORD>(kFreeformPanelBase - registerWord);
    if (code < kFirstParameter) return static_cast<WORD>(code - kFreeformEnd);
    if (ThisMember().parameterPanelCode == ParameterPanelCode::Number) return static_cast<WORD>(code - kFirstParameter);
    return static_cast<WORD>(kParameterPanelBase - code);
}

// The low four bits hold the type, the high ones the kind. The panel memory, type 5, gives 0x25; a
// command of type 6 gives 0x86; an any-format parameter of type 2 gives 0x42.
BYTE PanelTypeByte(WORD model, WORD code) {
    const Entry* entry = EntryOfArea(model, code);
    if (entry == nullptr) return 0;
    const std::size_t index = FindEntryByAreaCode(model, code);
    BYTE type = entry->type();
    if (isFreeform(index)) type |= 0x10;
    if (index >= kFreeformEnd && index < kFirstParameter) type |= 0x20;
    if (entry->flags & kAnyFormat) type |= 0x40;
    if (index < kCommandEnd) type |= 0x80;
    return type;
}

// Area code -> entry index: the first parameter (from index 100 up) whose
// register + 100 is the code, else the code itself.
void mapAreaCodes(ModelTable& model, std::size_t count) {
    model.areaIndex.resize(count);
    for (std::size_t code = 0; code < count; ++code) model.areaIndex[code] = static_cast<WORD>(code);
    if (ThisMember().areaCodeIsIndex) return;
    std::vector<bool> mapped(count, false);
    for (std::size_t index = kFirstParameter; index < model.entries.size(); ++index) {
        const Entry& entry = model.entries[index];
        // Widened first, so that a register near the top of its range cannot overflow when 100 is
        // added.
        const long long code = static_cast<long long>(entry.reg) + 100;
        if (!entry.present() || code < static_cast<long long>(kFirstParameter) || code >= static_cast<long long>(count) ||
            mapped[static_cast<std::size_t>(code)])
            continue;
        mapped[static_cast<std::size_t>(code)] = true;
        model.areaIndex[static_cast<std::size_t>(code)] = static_cast<WORD>(index);
    }
}

// The order matters: area codes are mapped first because later steps look entries up by code, the
// counts size the arrays, and the strings come before the model entries that point into them.
void RebuildDescription() {
    DriverDescription& d = g_description;
    for (ModelTable& model : g_tables.models) mapAreaCodes(model, g_tables.entryCount);
    const WORD models = g_tables.models.empty() ? 0 : static_cast<WORD>(g_tables.models.size() - 1);
    const WORD areaCount = g_tables.entryCount > 0 ? static_cast<WORD>(g_tables.entryCount - 1) : 0;
    d.modelCount = models;
    d.areaCount = areaCount;
    g_modelStrings.assign(models + 1u, std::string());
    for (WORD model = 1; model <= models; ++model) ModelText(model, g_modelStrings[model]);
    g_models.assign(models + 1u, ModelEntry{});
    for (WORD model = 1; model <= models; ++model) g_models[model] = modelEntry(model);
    // One row for each model including the unused row 0: with 107 areas, area 60 of model 2 is
    // cell 2 * 108 + 60 = 276.
    g_areas.assign((models + 1u) * (areaCount + 1u), AreaEntry{});
    for (WORD model = 1; model <= models; ++model)
        for (WORD code = 1; code <= areaCount; ++code)
            g_areas[model * (areaCount + 1u) + code] = areaEntry(model, code);
    d.models = g_models;
    d.areas = g_areas;
    // The format tables start at model 1 again; takeSetup switches them when a setup names another
    // model.
    rebuildFormatAreas(1);
}

DriverDescription& MutableDescription() { return g_description; }

WORD CurrentModel() { return g_formatAreaModel; }

}  // namespace plc::inverter

namespace plc {

const DriverDescription& driverDescription() {
    // The static initialiser runs this once, at the first call. If a lookup has already tried the
    // file, the description is only rebuilt rather than the file read again.
    static const bool built = [] {
        inverter::buildFixedParts(inverter::MutableDescription());
        if (inverter::g_loadTried) inverter::RebuildDescription();
        else inverter::LoadParameterIni();
        return true;
    }();
    (void)built;
    return inverter::MutableDescription();
}

}  // namespace plc
