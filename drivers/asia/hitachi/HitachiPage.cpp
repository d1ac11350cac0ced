// The reference page of the Hitachi members: beside the framework's area and
// format lists and address text, edits with spins for the master, unit and
// slot numbers (each shown where the area has that part), the offset, and
// the bit number of a BIT value in a word area.
#include <algorithm>
#include <cstdint>
#include <string>

#include "Hitachi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::hitachi {
namespace {

// Edit, spin, the spin's static and the label of each number.
struct NumberControls {
    // These are dialog control ids. showNumber switches all four together, while the text goes to
    // the edit alone.
    int edit, spin, stat, label;
};
constexpr NumberControls kMaster{404, 417, 423, 411}, kUnit{406, 419, 425, 413}, kSlot{408, 421, 427, 415},
    kOffset{405, 418, 424, 412}, kBitNumber{428, 420, 426, 429};
// Bits 1 to 4 of the field's usage mask are the ones handed to SpinAreaOffset; keptOffset adds
// 0x02, so the mask it passes on is never zero.
constexpr int kOffsetMask = 0x1E;

struct PartControls {
    Part part;
    NumberControls controls;
};
// refresh, command and spin walk this table, but command also tests the edit ids by name, so a new
// part must be added there too.
constexpr PartControls kParts[] = {{Part::Master, kMaster}, {Part::Unit, kUnit}, {Part::Slot, kSlot}};

// A number read in the radix; none when the text holds no digit.
bool readNumber(const std::string& text, int radix, std::int64_t& value) {
    // Reading stops at the first character that is no digit of the radix: "1F" gives 31 in radix
    // 16 but 1 in radix 10. The value is 0 whenever false is returned, as for an empty text or one
    // that starts with a blank.
    value = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        const int upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        const int d = upper >= '0' && upper <= '9' ? upper - '0' : upper >= 'A' && upper <= 'Z' ? upper - 'A' + 10 : -1;
        if (d < 0 || d >= radix) break;
        // Capping after each digit keeps the product within 64 bits however long the text is, and
        // the result within a LONG.
        value = std::min<std::int64_t>(value * radix + d, 0x7FFFFFFF);
        ++digits;
    }
    return digits != 0;
}

void showNumber(HWND page, const NumberControls& c, bool on) {
    for (const int id : {c.edit, c.spin, c.stat, c.label}) ShowAndEnablePageControl(page, id, on);
}

WORD modelOf(const _tagDEFIELD& context) { return ModelOf(&context.nodeSetup); }
WORD bitOf(const uPLCADR& address) { return static_cast<WORD>(AddressFieldValue(address, AddressField::Bit)); }
void setBit(uPLCADR& address, LONG bit) { SetAddressFieldValue(address, AddressField::Bit, static_cast<DWORD>(bit)); }

LONG keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step) {
    const uPLCADR& a = field.address;
    // The clamp comes before the cast, since a DWORD offset above 0x7FFFFFFF would turn negative
    // as a LONG.
    return SpinAreaOffset(modelOf(context), static_cast<LONG>(std::clamp<std::int64_t>(offset, -1, 0x7FFFFFFF)),
                          AddressFormat(a), AddressArea(a), field.width, (FieldUsageMask(context) & kOffsetMask) | 0x02,
                          step);
}

// The parts and the bit kept within the area's ranges, then shown.
void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    uPLCADR& a = field->address;
    const WORD model = modelOf(context), area = AddressArea(a), format = AddressFormat(a);
    for (const PartControls& p : kParts) {
        const bool has = AreaHasPart(area, p.part);
        // A part the area lacks is set to 0, so no number of an earlier area stays in the address.
        // Mode 2 does not step but wraps a value outside the range: with a master range of 1 to 4,
        // a stored 0 becomes 4 and a 5 becomes 1.
        SetAddressPart(a, p.part, static_cast<BYTE>(has ? SpinAreaPart(model, area, p.part, AddressPart(a, p.part), 2) : 0));
        showNumber(page, p.controls, has);
        if (has) SetPageTextIfDifferent(page, p.controls.edit, RadixText(AddressPart(a, p.part), 16));
    }
    SetPageTextIfDifferent(page, kOffset.edit, RadixText(AddressOffset(a), GetAreaOffsetRadix(model, area)));
    showNumber(page, kOffset, true);
    // SpinBitIndex returns 0 for formats other than BIT, so a bit number left from a BIT format is
    // cleared here.
    setBit(a, SpinBitIndex(model, bitOf(a), format, area, 2));
    const bool bitShown = format == kBit && GetAreaElementSize(model, area) > 0;
    showNumber(page, kBitNumber, bitShown);
    // The bit is written in the offset's radix: bit 15 shows as F in a hexadecimal area and as 15
    // in a decimal one.
    if (bitShown) SetPageTextIfDifferent(page, kBitNumber.edit, RadixText(bitOf(a), GetAreaOffsetRadix(model, area)));
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool) {
    const bool ours = id == kMaster.edit || id == kUnit.edit || id == kSlot.edit || id == kOffset.edit || id == kBitNumber.edit;
    if (!ours) return false;
    tagFIELDREC* field = FieldOf(context);
    // The notification counts as handled whatever its code, but the text is taken over only when
    // the edit loses the focus, so a half-typed number is not stored.
    if (field == nullptr || code != EN_KILLFOCUS) return true;
    uPLCADR& a = field->address;
    const WORD model = modelOf(context), area = AddressArea(a);
    std::int64_t value = 0;
    const std::string text = PageText(page, id);
    if (id == kOffset.edit) {
        if (readNumber(text, GetAreaOffsetRadix(model, area), value))
            SetAddressOffset(a, static_cast<DWORD>(keptOffset(context, *field, value, 2)));
    } else if (id == kBitNumber.edit) {
        if (readNumber(text, GetAreaOffsetRadix(model, area), value))
            setBit(a, SpinBitIndex(model, static_cast<LONG>(value), AddressFormat(a), area, 2));
    } else {
        // Parts are typed in hexadecimal. A number past the range wraps to its low end instead of
        // stopping at the high one: 9 with a slot range of 0 to 7 stores 0.
        for (const PartControls& p : kParts)
            if (p.controls.edit == id && readNumber(text, 16, value))
                SetAddressPart(a, p.part, static_cast<BYTE>(SpinAreaPart(model, area, p.part, static_cast<LONG>(std::min<std::int64_t>(value, 0xFFFF)), 2)));
    }
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

bool spin(HWND page, _tagDEFIELD& context, HWND control, int direction) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return false;
    uPLCADR& a = field->address;
    const WORD model = modelOf(context), area = AddressArea(a);
    // Direction 0 steps up and 1 steps down; other values become mode 2, which only brings the
    // number into its range.
    const int step = direction == 0 || direction == 1 ? direction : 2;
    if (control == GetDlgItem(page, kOffset.spin)) {
        SetAddressOffset(a, static_cast<DWORD>(keptOffset(context, *field, AddressOffset(a), step)));
    } else if (control == GetDlgItem(page, kBitNumber.spin)) {
        setBit(a, SpinBitIndex(model, bitOf(a), AddressFormat(a), area, step));
    } else {
        const PartControls* found = nullptr;
        for (const PartControls& p : kParts)
            if (control == GetDlgItem(page, p.controls.spin)) found = &p;
        if (found == nullptr) return false;
        SetAddressPart(a, found->part, static_cast<BYTE>(SpinAreaPart(model, area, found->part, AddressPart(a, found->part), step)));
    }
    SetFocus(control);
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

}  // namespace

// HitachiDescription calls this last, so what is set here stands over the values it assigned
// before.
void SetHitachiPage(DriverDescription& d) {
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
    d.pageHooks.spin = spin;
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
}

}  // namespace plc::hitachi
