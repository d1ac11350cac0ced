// The driver description of the panel plug-in: the framework's tables over
// the panel variables.
#include <array>

#include "PanelVariables.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/FormatTests.h"

namespace plc {

// Builds the single DriverDescription that driverDescription() hands out. Variables and formats
// are both numbered from 1, so the format, area, access and model tables keep a blank slot 0 and
// are indexed by the number itself. Small make functions fill the tables from Row(), IsOffered()
// and HasBits() plus the variable lists written out here. makeDescription() then joins them with
// the address hooks and the page hooks. All of this runs once, on the first request.
BOOL PanelFormatAddressHook(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                            int blockForm);
BOOL PanelParseAddressHook(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
void SetPanelPage(DriverDescription& description);

namespace {

using namespace panel;

constexpr WORD kAreas = kVariableCount;
// Display type masks, shared by the format/area table and the access table. Together they use all
// eight bits of the BYTE (kBars takes two), so another display type would need a wider field.
constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x20, kTouch = 0x40,
               kAttribute = 0x80;
// Masks that build on each other: kDecimalHex is kDecimal plus 0x08, and kAllBases adds the two
// lowest bits.
constexpr BYTE kDecimal = 0x04, kDecimalHex = 0x0C, kAllBases = 0x0F;

// Makes a 7 by 4 table of form codes. Only row 0 depends on the argument: forms(129) gives 129,
// 129, 129, 129 there, while forms(kByBase) gives 0, 1, 2, 3. Rows 1 to 6 hold one fixed code
// each, whatever the base.
constexpr std::array<std::array<WORD, 4>, 7> forms(WORD numeric) {
    std::array<std::array<WORD, 4>, 7> table{};
    for (WORD base = 0; base < 4; ++base) {
        table[0][base] = numeric == 0xFFFF ? base : numeric;
        table[1][base] = 16;
        table[2][base] = 64;
        table[3][base] = 48;
        table[4][base] = 49;
        table[5][base] = 80;
        table[6][base] = 81;
    }
    return table;
}
// Marker for a row 0 that follows the base; 0xFFFF therefore cannot serve as a real form code.
constexpr WORD kByBase = 0xFFFF;

// The position in this list is the format number, so the order must stay in step with the format
// constants used as indexes below, such as kBit and kWord.
const std::array<FormatEntry, kFormatCount + 1> kFormats = {{
    {},
    {0, 0, 0, 0, 0, 0, 0, forms(kByBase)},        // BIT
    {1, 0, 0, 0, 1, kDecimal, 0x19, forms(kByBase)},  // BYTE(Bin)
    {1, 1, 0, 0, 1, kDecimal, 0x19, forms(kByBase)},  // BYTE(BCD)
    {2, 0, 0, 0, 2, kDecimal, 0x19, forms(kByBase)},  // WORD(Bin)
    {2, 1, 0, 0, 2, kDecimal, 0x19, forms(kByBase)},  // WORD(BCD)
    {4, 0, 0, 0, 3, kDecimal, 0x19, forms(kByBase)},  // DBLE WORD(Bin)
    {4, 1, 0, 0, 3, kDecimal, 0x19, forms(kByBase)},  // DBLE WORD(BCD)
    {0, 0, 0, 0, 4, 0, 0, forms(kByBase)},        // ASCII
    {4, 0, 1, 0, 3, 0, 0x01, forms(4)},           // FLOAT
    {0, 0, 1, 0, 0, 0, 0, forms(129)},            // SPC FORM 2
    {0, 0, 1, 0, 0, 0, 0, forms(130)},            // SPC FORM 3
    {0, 0, 1, 0, 0, 0, 0, forms(131)},            // SPC FORM 4
    {0, 0, 0, 0, 0, 0, 0, forms(132)},            // SPC FORM 5
    {0, 0, 0, 0, 0, 0, 0, forms(133)},            // SPC FORM 6
}};

// Row by row layout, one row of kAreas + 1 cells per format. If kAreas were 3, format 2 with area
// 1 would land in cell 2 * 4 + 1 = 9.
constexpr std::size_t cell(WORD format, WORD area) { return format * (kAreas + 1u) + area; }

// A cell that no list below reaches stays zero, which leaves that format without any display type
// for the variable.
std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreas + 1)> makeFormatAreas() {
    std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreas + 1)> table{};
    const auto allow = [&](WORD area, std::initializer_list<WORD> formats, BYTE types) {
        for (const WORD f : formats) {
            // Types are added with OR because a variable turns up in several lists.
            // kRecipeFileStatus as WORD grows from 0x81 (numeric and attribute) through 0x83, 0x9B
            // and 0xBB to 0xFB.
            table[cell(f, area)].displayTypes |= types;
            // Plain assignment is enough here: the bases depend on the format alone, so repeated
            // calls for a cell write the same value.
            table[cell(f, area)].numericBases = f == kWord || f == kByte || f == kDword ? kAllBases
                                                : f == kFloat                           ? kDecimal
                                                                                        : kDecimalHex;
        }
    };
    // Numeric fields, and attribute fields with them.
    for (const WORD v : {kRecipeFileStatus, kParameterSetSelect, kRecipeAction, kDataEntryStatus, kDataEntryField,
                         kRecipePageSelection, kPassThrough, kSchedulerSelector, kScheduler})
        allow(v, {kWord}, kNumeric | kAttribute);
    for (const WORD v : {kLanguage, kBackup, kPlcPortMode, kPcPortMode, kPlcPortModule, kPcPortModule})
        allow(v, {kByte}, kNumeric | kAttribute);
    allow(kForth, {kByte, kWord, kDword}, kNumeric | kAttribute);
    allow(kInternal, {kByte, kWord, kDword, kFloat}, kNumeric | kAttribute);
    // Message fields: as numeric fields, without Password, Recipe Key and Internal variable, Forth only WORD.
    for (const WORD v : {kRecipeFileStatus, kParameterSetSelect, kRecipeAction, kDataEntryStatus, kDataEntryField,
                         kRecipePageSelection, kPassThrough, kSchedulerSelector, kScheduler})
        allow(v, {kWord}, kMessage);
    for (const WORD v : {kLanguage, kBackup, kPlcPortMode, kPcPortMode, kPlcPortModule, kPcPortModule})
        allow(v, {kByte}, kMessage);
    allow(kForth, {kWord}, kMessage);
    // ASCII fields.
    for (const WORD v : {kPassword, kForth, kRecipeKey, kSchedulerSelector, kScheduler}) allow(v, {kAscii}, kAsciiField);
    // Bar graphs: WORD for the first three variables.
    for (const WORD v : {kRecipeFileStatus, kParameterSetSelect, kRecipeAction}) allow(v, {kWord}, kBars);
    // Graphics fields as numeric fields, and the Recipe Key with WORD.
    for (const WORD v : {kRecipeFileStatus, kParameterSetSelect, kRecipeAction, kDataEntryStatus, kDataEntryField,
                         kPassThrough, kRecipeKey})
        allow(v, {kWord}, kGraphics);
    for (const WORD v : {kLanguage, kBackup, kPlcPortMode, kPcPortMode, kPlcPortModule, kPcPortModule})
        allow(v, {kByte}, kGraphics);
    allow(kForth, {kByte, kWord, kDword}, kGraphics);
    // Touch graphics.
    for (const WORD v : {kRecipeFileStatus, kParameterSetSelect, kRecipeAction, kDataEntryStatus, kDataEntryField,
                         kRecipeKey})
        allow(v, {kWord}, kTouch);
    for (const WORD v : {kLanguage, kBackup}) allow(v, {kByte}, kTouch);
    // Attribute fields may take one bit of the byte and word variables.
    for (WORD v = 1; v <= kAreas; ++v)
        if (HasBits(v)) table[cell(kBit, v)].displayTypes |= kAttribute;
    // The bit cells got only a display type, so their numericBases is still 0.
    return table;
}

// Data entry: numeric fields, message fields and ASCII fields of the variables that take it.
std::array<BYTE, kAreas + 1> makeAccess() {
    // Indexed by variable number and built up with OR: kForth ends at 0x05 (numeric and ASCII),
    // kPassword at 0x04. Variables in none of the lists, such as kRecipeFileStatus, stay 0.
    std::array<BYTE, kAreas + 1> access{};
    for (const WORD v : {kParameterSetSelect, kRecipeAction, kLanguage, kForth, kRecipePageSelection, kPassThrough,
                         kInternal, kBackup})
        access[v] |= kNumeric;
    for (const WORD v : {kParameterSetSelect, kRecipeAction, kLanguage, kBackup}) access[v] |= kMessage;
    for (const WORD v : {kParameterSetSelect, kRecipeAction, kPassword, kForth, kRecipeKey}) access[v] |= kAsciiField;
    for (const WORD v : {kSchedulerSelector, kScheduler}) access[v] |= kNumeric | kMessage | kAsciiField;
    return access;
}

std::array<AreaEntry, 2 * (kAreas + 1)> makeAreas() {
    // Two blocks of kAreas + 1 entries, one per model number. The block of model 0 stays blank,
    // like entry 0 of kModels.
    std::array<AreaEntry, 2 * (kAreas + 1)> areas{};
    for (WORD v = 1; v <= kAreas; ++v) {
        const VariableRow& row = Row(v);
        // Skips the blank block: variable v of model 1 sits at kAreas + 1 + v.
        AreaEntry& entry = areas[kAreas + 1 + v];
        entry.available = IsOffered(v) ? 1 : 0;
        entry.availableSpecial = entry.available;
        entry.defaultFormat = row.preferred;
        // Two separate ranges come from the row: indexMin to indexMax here, entryMin to entryMax
        // for the valid offsets.
        entry.minOffset = row.indexMin;
        entry.maxOffset = row.indexMax;
        entry.validMinOffset = row.entryMin;
        entry.validMaxOffset = row.entryMax;
        entry.elementSize = row.elementBytes;
        entry.wordSize = row.elementBytes;
        entry.offsetRadix = 10;
        entry.projectCode = row.areaCode;
    }
    return areas;
}

std::array<AreaPrefix, kAreas> makePrefixes() {
    std::array<AreaPrefix, kAreas> prefixes{};
    // Unlike the other tables this one has no blank slot: variable 1 is at position 0, and the
    // entry carries the number v itself.
    for (WORD v = 1; v <= kAreas; ++v) prefixes[v - 1] = {Row(v).mnemonic, v, 0, 0};
    return prefixes;
}

// Entry 0 is blank, so the one real model is number 1, as defaultModel expects. Its text is
// repeated in defaultPlcString, so a change concerns both.
const std::array<ModelEntry, 2> kModels = {{{}, {.plcString = "Mirak Model.", .defaultArea = kRecipeFileStatus}}};

DriverDescription makeDescription() {
    // Static, so the tables outlive this call and remain valid for the whole run even where the
    // description merely refers to them.
    static const auto formatAreas = makeFormatAreas();
    static const auto access = makeAccess();
    static const auto areas = makeAreas();
    static const auto prefixes = makePrefixes();
    DriverDescription d;
    d.protocol = 99;
    // The counts leave out the blank slot 0; the arrays are one entry longer.
    d.modelCount = 1;
    d.areaCount = kAreas;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = "Panel";
    d.defaultPlcString = "Mirak Model.";
    d.models = kModels;
    d.areas = areas;
    d.formats = kFormats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.prefixes = prefixes;
    d.variants.conversions.signedUnsigned = SignedUnsignedRule::Never;
    d.hooks.formatAddress = PanelFormatAddressHook;
    d.hooks.parseAddress = PanelParseAddressHook;
    // Sets the refresh, command, spin, start and left hooks; keepsBitField is not among them and
    // is added next. The page's trigger list stores its selection in the address's bit field, the
    // value that hook is about.
    SetPanelPage(d);
    // A Time scheduler field holds its trigger in the bit word.
    d.pageHooks.keepsBitField = [](WORD area) { return area == kScheduler; };
    return d;
}

}  // namespace

const DriverDescription& driverDescription() {
    // A local static is initialised once, at the first call, even with several threads, so every
    // caller gets a reference to the same object.
    static const DriverDescription description = makeDescription();
    return description;
}

}  // namespace plc
