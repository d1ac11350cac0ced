// The framework description of a member of the SAIA family, built from the
// member's models, area rows, formats and settings.
#include <algorithm>
#include <cstdlib>

#include "SaiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FixedTables.h"
#include "tagFIELDREC.h"

namespace plc::saia {
namespace {

// Holds a copy of the member's data, filled by SaiaDescription. The table, clock element and page
// helpers read it through ThisMember, while isIeee reads it directly.
Member g_member{};

// Bit n of the mask stands for model n, so 0b0110 means models 1 and 2. The check against 16 keeps
// the shift inside the mask's sixteen bits.
bool inModels(WORD bits, WORD model) { return model < 16 && ((bits >> model) & 1u) != 0; }

ModelEntry modelEntry(const Member& member, WORD model) {
    ModelEntry m;
    m.plcString = member.plcStrings[model];
    m.baudRate = member.baudRate;
    m.parity = member.parity;
    m.dataBits = member.dataBits;
    m.stopBits = 0;
    m.minNode = member.minNode;
    m.maxNode = member.maxNode;
    m.defaultNode = member.defaultNode;
    m.defaultArea = member.defaultArea;
    // A reserved area of 0 means that the member names none, and the default area is taken in its
    // place.
    m.rdaArea = member.rdaArea != 0 ? member.rdaArea : member.defaultArea;
    m.rdaElements = member.rdaElements;
    m.rdaParams = member.rdaParams;
    m.bitSeparator = member.bitSeparator;
    return m;
}

AreaEntry areaEntry(const Member& member, const AreaRow& row, WORD model) {
    AreaEntry a;
    a.available = inModels(row.models, model);
    a.availableSpecial = inModels(row.specialModels, model);
    a.defaultFormat = row.defaultFormat;
    a.minOffset = a.validMinOffset = row.offsets.min[model];
    a.maxOffset = a.validMaxOffset = row.offsets.max[model];
    a.minBlock = 0;
    // The framework's page edits data blocks; a table index is the family's.
    a.maxBlock = member.second == SecondElement::Block ? static_cast<WORD>(std::min<DWORD>(row.maxBlock[model], 0xFFFF)) : 0;
    a.blockRadix = 10;
    a.elementSize = row.elementSize;
    a.wordSize = row.elementSize;
    a.offsetRadix = 10;
    a.projectCode = row.projectCode;
    a.byteSwapped = row.mirrored;
    a.readSpan = row.readSpan;
    a.maxReadSpan = row.maxReadSpan != 0 ? row.maxReadSpan : row.readSpan;
    // Formats 1 to 8 join optimised reads of the areas that have them.
    a.optimizableFormats = row.readSpan != 0 ? 0x1FEu : 0;
    return a;
}

// A member without an IEEE format holds 0 here; the first test keeps format 0 from matching that.
BOOL isIeee(WORD format) { return g_member.ieeeFormat != 0 && format == g_member.ieeeFormat; }

// A new field names the lowest clock element only where it has one.
void fieldAddressDefaults(tagFIELDREC& field, const uPLCSETUP* setup);

}  // namespace

FormatEntry MakeFormat(BYTE size, BYTE projectClass, bool bcd, bool swapped, BYTE fixedPoint, BYTE scaling,
                       WORD decimalForm, bool isFloat) {
    FormatEntry f = FormatRow(size, projectClass, bcd, fixedPoint, scaling, decimalForm);
    f.swapped = swapped;
    f.isFloat = isFloat;
    return f;
}

// The description is asked for first because g_member is filled only while SaiaDescription runs.
const Member& ThisMember() {
    driverDescription();
    return g_member;
}

Formats PlainFormats() {
    constexpr BYTE fp = kBase2, kScaling = 0x19;  // NUMERIC and the two bar graphs
    Formats f{};
    f[kBit] = MakeFormat(0, 0);
    f[kByte] = MakeFormat(1, 1, false, false, fp, kScaling);
    f[kByteBcd] = MakeFormat(1, 1, true, false, fp, kScaling);
    f[kWord] = MakeFormat(2, 2, false, false, fp, kScaling);
    f[kWordBcd] = MakeFormat(2, 2, true, false, fp, kScaling);
    f[kDword] = MakeFormat(4, 3, false, false, fp, kScaling);
    f[kDwordBcd] = MakeFormat(4, 3, true, false, fp, kScaling);
    f[kAscii] = MakeFormat(0, 4);
    // The formats from kFloat upwards start as empty rows of size 0, which a member's own format
    // table can overwrite, as PcdFormats does for kFloat.
    for (WORD id = kFloat; id <= kFormatCount; ++id) f[id] = MakeFormat(0, 0);
    return f;
}

Formats PcdFormats() {
    Formats f = PlainFormats();
    for (const WORD id : {kWord, kWordBcd, kDword, kDwordBcd}) f[id].swapped = 1;
    f[kFloat] = MakeFormat(4, 3, false, true, kBase2, 0, kPcdFloatForm);  // FLOATING POINT
    return f;
}

// Entry 0 of the area list is not an area, so area 0 gives null, as does any number past the end.
// Callers test the pointer before they read the row.
const AreaRow* RowOf(WORD area) {
    const Member& member = ThisMember();
    return area >= 1 && area < member.areas.size() ? &member.areas[area] : nullptr;
}

WORD GetClockElementMin(WORD model, WORD area) {
    const AreaRow* row = RowOf(area);
    return IsValidModel(model) && row && row->hasClockElement ? 1 : 0;
}

WORD GetClockElementMax(WORD model, WORD area) {
    const AreaRow* row = RowOf(area);
    return IsValidModel(model) && row && row->hasClockElement ? kClockElementCount : 0;
}

// Direction 0 steps up, 1 steps down, and any other value just brings the element into range. With
// the range 1 to 8, 8 going up gives 1 and 1 going down gives 8; an area without clock elements
// has the range 0 to 0 and gives 0. The sum is a LONG so that 0 going down becomes -1 and not
// 65535.
WORD SpinClockElement(WORD model, WORD value, WORD area, int direction) {
    const WORD lowest = GetClockElementMin(model, area), highest = GetClockElementMax(model, area);
    LONG next = value;
    if (direction == 0) ++next;
    else if (direction == 1) --next;
    if (next > highest) return lowest;
    if (next < lowest) return highest;
    return static_cast<WORD>(next);
}

DWORD HighestSecondElement(WORD model, WORD area) {
    const AreaRow* row = RowOf(area);
    return IsValidModel(model) && row ? row->maxBlock[model] : 0;
}

DWORD SecondElementOf(const uPLCADR& address) { return AddressFieldValue(address, AddressField::Block); }
void SetSecondElement(uPLCADR& address, DWORD value) { SetAddressFieldValue(address, AddressField::Block, value); }

bool KeepsClockElements() { return ThisMember().neutral == NeutralForm::BlockAndClock; }

bool UsesClockElement(WORD model, WORD area, WORD format) {
    // Equal limits mean the range 0 to 0, the sign of an area or model without clock elements.
    return format == kTimeDate && GetClockElementMin(model, area) != GetClockElementMax(model, area);
}

DriverDescription SaiaDescription(const Member& member) {
    // The copy lets the hooks and helpers read the member after this call has ended, whatever
    // becomes of the argument.
    g_member = member;
    const WORD areaCount = static_cast<WORD>(member.areas.size() - 1);
    // A member without areas or without a PLC string per model is a build fault.
    if (member.areas.empty() || member.plcStrings.size() <= member.modelCount) std::abort();
    // The tables are static because the description keeps referring to them after the return; a
    // second call would refill the same storage.
    static MemberTables<kMaxModels, kMaxAreas, kFormatCount> tables;
    tables.fill(
        member.modelCount, areaCount, [&](WORD model) { return modelEntry(member, model); },
        [&](WORD model, WORD area) { return areaEntry(member, member.areas[area], model); },
        [&](WORD area) { return member.areas[area].access; });
    // The framework's prefix table: one general prefix per area.
    static std::array<AreaPrefix, kMaxAreas> prefixes{};
    for (WORD area = 1; area <= areaCount; ++area) prefixes[area - 1] = {member.areas[area].prefix, area, 0, 0};
    tables.formats = member.formats ? member.formats() : Formats{};
    tables.formatAreas = member.formatAreas ? member.formatAreas() : FormatAreas{};

    DriverDescription d;
    tables.describe(d, member.modelCount, areaCount);
    d.protocol = member.protocol;
    d.defaultModel = 1;
    d.capability = member.capability;
    d.defaultPlcString = member.plcStrings[1];
    d.familyText = member.familyText;
    d.variants.setup.controllerStringLength = member.controllerStringLength;
    // The span points into the static array above and covers just the areas in use.
    d.prefixes = std::span<const AreaPrefix>(prefixes.data(), areaCount);
    // Byte 12 (the clock element) belongs to the member: a tag hands it on.
    d.addressLayout = TenByteMember();
    // The layout ends right behind the clock element byte, which makes it part of the address that
    // is handed on.
    if (member.neutral == NeutralForm::BlockAndClock) d.addressLayout.size = kClockElementByte + 1;
    if (member.neutral == NeutralForm::Plain) d.addressLayout.set(AddressField::Block, 0, 0);
    // This comes after the neutral form's choices because it overrides them: the table index takes
    // four bytes from byte 10, so the address ends at 10 + 4 = 14.
    if (member.second == SecondElement::TableIndex) {
        d.addressLayout.set(AddressField::Block, 10, 4);
        d.addressLayout.size = 14;
    }
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = member.defaultArea;
    d.hooks.parseAddress = ParseSaiaAddress;
    d.hooks.formatAddress = FormatSaiaAddress;
    d.hooks.parseSpecialLimit = ParseSpecialLimit;
    d.hooks.formatSpecialLimit = FormatSpecialLimit;
    d.hooks.isIeeeFloat = isIeee;
    d.hooks.fieldAddressDefaults = fieldAddressDefaults;
    SetSaiaPage(d);
    // The member's own setup runs last, so it can replace any value or hook set above, the page's
    // included.
    if (member.setup) member.setup(d);
    return d;
}

namespace {

// Reads area and format from the address itself, so both must be in place before this hook runs.
// Members without clock elements keep the byte as it is, because for them it may belong to the
// table index.
void fieldAddressDefaults(tagFIELDREC& field, const uPLCSETUP* setup) {
    if (!KeepsClockElements()) return;
    const WORD model = ModelOf(setup);
    uPLCADR& a = field.address;
    a.bytes[kClockElementByte] =
        UsesClockElement(model, AddressArea(a), AddressFormat(a)) ? static_cast<BYTE>(GetClockElementMin(model, AddressArea(a))) : 0;
}

}  // namespace

}  // namespace plc::saia
