// The T200 reference page: the line, substation and slot digits of an I/O
// address (each shown where the area has it), the data number in place of
// the offset, and the bit number of a BIT value in a word area; each an
// edit with its spin, wrapped within its range.
#include <cstdio>
#include <cstdlib>

#include "T200.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc::t200 {
namespace {

enum : int {
    // The spin ids do not follow the order of the edits (the bit spin lies between those of
    // substation and slot), so one cannot be computed from the other.
    kLineEdit = 404, kDataNumberEdit = 405, kSubstationEdit = 406, kSlotEdit = 408, kBitEdit = 428,
    kLineSpin = 417, kDataNumberSpin = 418, kSubstationSpin = 419, kSlotSpin = 421, kBitSpin = 420,
    kLineLabel = 411, kDataNumberLabel = 412, kSubstationLabel = 413, kSlotLabel = 415, kBitLabel = 429,
};
// Passed where a spin direction is expected: being neither 0 (up) nor 1 (down), it makes wrap()
// leave the value as it is and just bring it into range.
constexpr int kValidate = 2;
constexpr int kOffsetMask = 0x1E;

// The tables are indexed by model, so a number outside them is replaced by the default model
// before any lookup.
WORD modelOf(const _tagDEFIELD& context) {
    const WORD model = context.nodeSetup.common.model;
    return IsValidModel(model) ? model : GetDefaultModel();
}

// A typed decimal number; -1 when the text starts with none.
long typedNumber(const char* text) {
    while (*text == ' ') ++text;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // A negative number counts as no number. The cap keeps long inputs, for which strtol returns
    // its largest value, within eight digits; text behind the digits is ignored.
    return end == text || value < 0 ? -1 : std::min(value, 99999999L);
}

LONG wrap(LONG value, LONG min, LONG max, int direction) {
    if (direction == 0) ++value;
    else if (direction == 1) --value;
    if (value < min) return max;
    if (value > max) return min;
    return value;
}

// --- line, substation, slot --------------------------------------------------------
template <Part P>
bool hasPart(const _tagDEFIELD&, const uPLCADR& address) { return AreaHasPart(AddressArea(address), P); }
template <Part P>
void partText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%u", AddressPart(address, P));
}
// The range depends on the area, so the area must already be set in the address when a part is
// stored.
template <Part P>
void setPart(uPLCADR& address, LONG value, int direction) {
    const PartRange r = PartRangeOf(AddressArea(address), P);
    SetAddressPart(address, P, static_cast<BYTE>(wrap(value, r.min, r.max, direction)));
}
template <Part P>
void enterPart(const _tagDEFIELD&, uPLCADR& address, const char* text) {
    // Text without a number leaves the address unchanged. The cap at 255 still lies above the
    // ranges, so an oversized entry wraps to the minimum like any other.
    if (const long value = typedNumber(text); value >= 0) setPart<P>(address, static_cast<LONG>(std::min(value, 255L)), kValidate);
}
template <Part P>
void stepPart(const _tagDEFIELD&, uPLCADR& address, int direction) { setPart<P>(address, AddressPart(address, P), direction); }
// A part the area lacks reads 0; one it has starts at its minimum after an area change.
template <Part P>
void keepPart(const _tagDEFIELD&, uPLCADR& address, bool areaChanged) {
    const WORD area = AddressArea(address);
    // A part left over from another area must not stay: the conversion to the neutral address
    // copies line, substation and slot for any area, and SameStation would then keep fields of the
    // same memory apart.
    if (!AreaHasPart(area, P)) SetAddressPart(address, P, 0);
    else if (areaChanged) SetAddressPart(address, P, PartRangeOf(area, P).min);
    else setPart<P>(address, AddressPart(address, P), kValidate);
}

// --- data number -------------------------------------------------------------------
LONG keptOffset(const _tagDEFIELD& context, const uPLCADR& address, LONG offset, int direction) {
    // Without a field record the width passed on is 0. The usage mask is cut to bits 1 to 4, and
    // bit 1 is set whatever the field says.
    const tagFIELDREC* field = FieldOf(context);
    return SpinAreaOffset(modelOf(context), offset, AddressFormat(address), AddressArea(address),
                          field ? field->width : 0, (FieldUsageMask(context) & kOffsetMask) | 0x02, direction);
}
// The number shown is not always the stored offset: word 3 of MW' reads 101, the last two digits
// being the part behind the comma in MW'001,01.
void dataNumberText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%lu",
                  static_cast<unsigned long>(DataNumberOfOffset(modelOf(context), AddressArea(address), AddressOffset(address))));
}
void enterDataNumber(const _tagDEFIELD& context, uPLCADR& address, const char* text) {
    const long number = typedNumber(text);
    if (number < 0) return;
    // The typed number is turned into an offset first and the range is applied to that offset, so
    // 38301 in MW' ends as offset 767.
    const auto offset = static_cast<std::int32_t>(OffsetOfDataNumber(modelOf(context), AddressArea(address), static_cast<DWORD>(number)));
    const LONG clamped = offset < 0 ? -offset : std::min<LONG>(offset, 0x7FFFFFFF);
    SetAddressOffset(address, static_cast<DWORD>(keptOffset(context, address, clamped, kValidate)));
}
// The spin moves the stored offset, not the number shown, so it does not run through data numbers
// that stand for no element.
void stepDataNumber(const _tagDEFIELD& context, uPLCADR& address, int direction) {
    SetAddressOffset(address, static_cast<DWORD>(keptOffset(context, address, static_cast<LONG>(AddressOffset(address)), direction)));
}
void keepDataNumber(const _tagDEFIELD& context, uPLCADR& address, bool areaChanged) {
    const WORD area = AddressArea(address);
    // The old offset may lie outside the new area, so it restarts at the lowest one, which is not
    // always 0: the special bit flags begin at 1984.
    if (areaChanged) SetAddressOffset(address, GetAreaMinOffset(modelOf(context), area));
    else SetAddressOffset(address, static_cast<DWORD>(keptOffset(context, address, static_cast<LONG>(AddressOffset(address)), kValidate)));
}

// --- bit number ----------------------------------------------------------------------
bool hasBit(const _tagDEFIELD& context, const uPLCADR& address) {
    // In a bit area the offset already counts bits, so a separate bit number is needed just for a
    // BIT value inside a word.
    return AddressFormat(address) == kBit && GetAreaElementSize(modelOf(context), AddressArea(address)) != 0;
}
LONG bitOf(const uPLCADR& address) { return static_cast<LONG>(AddressFieldValue(address, AddressField::Bit)); }
void setBit(uPLCADR& address, LONG bit, int direction) {
    SetAddressFieldValue(address, AddressField::Bit, static_cast<DWORD>(wrap(bit, 0, 15, direction)));
}
void bitText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%ld", static_cast<long>(bitOf(address)));
}
void enterBit(const _tagDEFIELD&, uPLCADR& address, const char* text) {
    if (const long bit = typedNumber(text); bit >= 0) setBit(address, static_cast<LONG>(std::min(bit, 255L)), kValidate);
}
void stepBit(const _tagDEFIELD&, uPLCADR& address, int direction) { setBit(address, bitOf(address), direction); }
void keepBit(const _tagDEFIELD& context, uPLCADR& address, bool) {
    // Clears a bit number left from an earlier format or area, so that a field without one does
    // not keep a hidden value.
    if (hasBit(context, address)) setBit(address, bitOf(address), kValidate);
    else SetAddressFieldValue(address, AddressField::Bit, 0);
}

// Each row ties an edit to its spin and label, then gives the test for showing it and the routines
// that write, read, step and keep its value. The data number has no test, since an offset exists
// in each area.
constexpr PageNumberEdit kNumberEdits[] = {
    {kLineEdit, kLineSpin, {kLineLabel, 0}, hasPart<Part::Line>, nullptr, partText<Part::Line>, enterPart<Part::Line>,
     stepPart<Part::Line>, keepPart<Part::Line>},
    {kSubstationEdit, kSubstationSpin, {kSubstationLabel, 0}, hasPart<Part::Substation>, nullptr,
     partText<Part::Substation>, enterPart<Part::Substation>, stepPart<Part::Substation>, keepPart<Part::Substation>},
    {kSlotEdit, kSlotSpin, {kSlotLabel, 0}, hasPart<Part::Slot>, nullptr, partText<Part::Slot>, enterPart<Part::Slot>,
     stepPart<Part::Slot>, keepPart<Part::Slot>},
    {kDataNumberEdit, kDataNumberSpin, {kDataNumberLabel, 0}, nullptr, nullptr, dataNumberText, enterDataNumber,
     stepDataNumber, keepDataNumber},
    {kBitEdit, kBitSpin, {kBitLabel, 0}, hasBit, nullptr, bitText, enterBit, stepBit, keepBit},
};

}  // namespace

void SetT200Page(DriverDescription& d) {
    d.pageHooks.numberEdits = kNumberEdits;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    d.variants.page.checksVersion = true;
}

}  // namespace plc::t200
