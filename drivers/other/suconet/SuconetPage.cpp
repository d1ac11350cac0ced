// The family's parts of the controller reference page: the framework's page
// of area, address text, format, bit index and byte position, with the offset
// in the family's own edit (405, spin 418) kept by the family's check (the
// byte-element models that align their wider values step those by the
// value's size).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "SuconetFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc::suconet {
namespace {

// The usage bits that bear on the offset range (room for the value,
// read/write range, special usage).
constexpr int kOffsetMask = 0x1E;

WORD modelOf(const _tagDEFIELD& context) { return context.nodeSetup.common.model; }
int widthOf(const _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    return field ? field->width : 0;
}
LONG checked(const _tagDEFIELD& context, const uPLCADR& address, LONG offset, int step) {
    return CheckOffset(modelOf(context), offset, AddressFormat(address), AddressArea(address), widthOf(context),
                       FieldUsageMask(context) & kOffsetMask, step);
}

// The offset edit (405 with spin 418): the offset in decimal, open only where
// the area has more than one offset.
bool offsetOpen(const _tagDEFIELD& context, const uPLCADR& address) {
    const WORD model = modelOf(context), area = AddressArea(address);
    return GetAreaMaxOffset(model, area) > GetAreaMinOffset(model, area);
}
void offsetText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%u", static_cast<unsigned>(AddressOffset(address)));
}
void enterOffset(const _tagDEFIELD& context, uPLCADR& address, const char* text) {
    char* end = nullptr;
    const unsigned long typed = std::strtoul(text, &end, 10);
    // A text that names no number leaves the offset; the edit shows it again.
    if (end == text) return;
    const auto value = static_cast<LONG>(std::min<unsigned long>(typed, 0x7FFFFFFF));
    SetAddressOffset(address, static_cast<DWORD>(checked(context, address, value, 2)));
}
void stepOffset(const _tagDEFIELD& context, uPLCADR& address, int direction) {
    SetAddressOffset(address,
                     static_cast<DWORD>(checked(context, address, static_cast<LONG>(AddressOffset(address)), direction)));
}

constexpr PageNumberEdit kOffsetEdit{405, 418, {424, 0}, nullptr, offsetOpen, offsetText, enterOffset, stepOffset,
                                     nullptr};
constexpr PageNumberEdit kNumberEdits[] = {kOffsetEdit};

// The extra elements Line (404, spin 417), Station (406, 419) and Module
// (408, 421), in decimal, shown where the member's area carries them.
bool elementsShown(const _tagDEFIELD& context, const uPLCADR& address) {
    const auto rule = MemberSyntax().carriesElements;
    return rule != nullptr && rule(modelOf(context), AddressArea(address));
}
template <std::size_t I>
BYTE kept(unsigned value) {
    const Range range = MemberSyntax().elementRanges[I];
    return static_cast<BYTE>(std::clamp<unsigned>(value, range.lowest, range.highest));
}
template <std::size_t I>
void elementText(const _tagDEFIELD&, const uPLCADR& address, char* text, std::size_t size) {
    std::snprintf(text, size, "%u", static_cast<unsigned>(address.bytes[kElementBytes[I]]));
}
template <std::size_t I>
void enterElement(const _tagDEFIELD&, uPLCADR& address, const char* text) {
    char* end = nullptr;
    const unsigned long typed = std::strtoul(text, &end, 10);
    if (end == text) return;
    address.bytes[kElementBytes[I]] = kept<I>(static_cast<unsigned>(std::min<unsigned long>(typed, 255)));
}
// Up from the highest wraps to the lowest, down from the lowest to the highest.
template <std::size_t I>
void stepElement(const _tagDEFIELD&, uPLCADR& address, int direction) {
    const Range range = MemberSyntax().elementRanges[I];
    BYTE& value = address.bytes[kElementBytes[I]];
    if (direction == 0) value = value >= range.highest ? range.lowest : static_cast<BYTE>(value + 1);
    if (direction == 1) value = value <= range.lowest ? range.highest : static_cast<BYTE>(value - 1);
    value = kept<I>(value);
}
// An area without elements keeps them 0; one with them inside their ranges.
template <std::size_t I>
void keepElement(const _tagDEFIELD& context, uPLCADR& address, bool) {
    BYTE& value = address.bytes[kElementBytes[I]];
    value = elementsShown(context, address) ? kept<I>(value) : BYTE{0};
}
template <std::size_t I>
constexpr PageNumberEdit elementEdit(int edit, int spin) {
    return {edit, spin, {0, 0}, elementsShown, nullptr, elementText<I>, enterElement<I>, stepElement<I>,
            keepElement<I>};
}
constexpr PageNumberEdit kElementNumberEdits[] = {kOffsetEdit, elementEdit<0>(404, 417), elementEdit<1>(406, 419),
                                                  elementEdit<2>(408, 421)};

std::int64_t pageOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const uPLCADR& address = field.address;
    const auto value = static_cast<LONG>(std::min<std::int64_t>(offset, 0x7FFFFFFF));
    return CheckOffset(context.nodeSetup.common.model, value, AddressFormat(address), AddressArea(address), field.width,
                       FieldUsageMask(context) & kOffsetMask, step);
}

}  // namespace

void SetSuconetPage(DriverDescription& d) {
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    d.pageHooks.offset = pageOffset;
    if (MemberSyntax().carriesElements != nullptr) d.pageHooks.numberEdits = kElementNumberEdits;
    else d.pageHooks.numberEdits = kNumberEdits;
}

}  // namespace plc::suconet
