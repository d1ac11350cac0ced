// The easy800 reference page: the framework's page with the element (an
// analog channel, a clock element, a function-block instance) as its second
// number, the offset spin beside the address text, and for the function
// blocks a list of the block's fields in place of the address text.
#include <string>
#include <vector>

#include "Easy800Family.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace plc::easy800 {
namespace {

// Keeps the reference page in step with the area of the current field. The refresh hook reads the
// field's address and decides from the driver tables which controls show and what they hold, and
// the command hook writes a choice in the field list back as the address offset. Both reach the
// address through FieldOf and do nothing to it when there is no field. SetEasy800Page installs the
// two hooks in the driver description.
enum : int { kFieldList = 430 };
constexpr const char* kElementLabel = "Element:";
constexpr const char* kInstanceLabel = "Instance:";
constexpr const char* kAddressLabel = "Address Reference:";
constexpr const char* kFieldLabel = "FB Field:";

WORD modelOf(const _tagDEFIELD& context) { return context.nodeSetup.common.model; }

void showFieldList(HWND page, const FieldNames* names, DWORD offset) {
    ShowAndEnablePageControl(page, kFieldList, names != nullptr);
    if (names == nullptr) return;
    std::vector<LONG> fields;
    // The list codes are the offsets themselves, so 25 names give codes 0 to 24 and offset 12
    // selects the thirteenth name.
    for (WORD f = 0; f < names->count; ++f) fields.push_back(f);
    FillCodeList(page, kFieldList, names->firstString, fields, static_cast<LONG>(offset));
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const uPLCADR& address = field->address;
    const WORD model = modelOf(context), area = AddressArea(address);
    const FieldNames* names = FieldNamesOf(area);
    for (const int id : {kPageOffset, kPageOffsetLabel}) ShowPageControl(page, id, false);
    const bool offsets = GetAreaMaxOffset(model, area) != GetAreaMinOffset(model, area);
    ShowPageControl(page, kPageAddress, names == nullptr);
    ShowAndEnablePageControl(page, kPageOffsetSpin, offsets && names == nullptr);
    SetPageTextIfDifferent(page, kPageAddressLabel, names ? kFieldLabel : kAddressLabel);
    showFieldList(page, names, AddressOffset(address));
    const bool elements = GetAreaMaxBlockNumber(model, area) != GetAreaMinBlockNumber(model, area);
    for (const int id : {kPageSecondNumber, kPageSecondLabel, kPageSecondSpin}) ShowAndEnablePageControl(page, id, elements);
    SetPageTextIfDifferent(page, kPageSecondLabel, names ? kInstanceLabel : kElementLabel);
    // The areas whose bits the panel reads in part offer only those.
    const int bits = PageBitsOf(area);
    // An area 2 element has 16 bits of which PageBitsOf gives 8, so the list is refilled with 1 to
    // 8. Area 1 gives 16 of 16 and its list is left alone.
    if (AddressFormat(address) == kBit && bits > 0 && bits < 8 * GetAreaElementSize(model, area)) {
        std::vector<LONG> items;
        for (int bit = 1; bit <= bits; ++bit) items.push_back(bit);
        FillCodeList(page, kPageBitIndex, 1000, items, AddressBitField(address));
    }
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool) {
    // False is returned for any other control; the list's own notifications return true even when
    // nothing is changed.
    if (id != kFieldList) return false;
    if (code != CBN_SELCHANGE) return true;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return true;
    const LONG chosen = ChosenCode(page, kFieldList, static_cast<LONG>(AddressOffset(field->address)));
    // The offset is unsigned, so a negative code must not be stored: -1 would become 0xFFFFFFFF.
    if (chosen >= 0) SetAddressOffset(field->address, static_cast<DWORD>(chosen));
    FillLocalDBControls(page, context, kChangePlain);
    return true;
}

}  // namespace

void SetEasy800Page(DriverDescription& d) {
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    d.variants.page.secondNumber = true;
    d.variants.page.maxBitItems = 32;
    d.pageHooks.refresh = refresh;
    d.pageHooks.command = command;
}

}  // namespace plc::easy800
