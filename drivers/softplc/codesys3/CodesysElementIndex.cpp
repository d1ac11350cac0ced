// The reference page's element index ("Array index:", its edit and spin) of
// the members whose addresses name one element of an array: typed or
// stepped, the index stays within the bounds the member gives.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "CodesysFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

namespace plc::codesys3 {
namespace {

enum : int { kIndexLabel = 413, kIndexEdit = 1001, kIndexSpin = 419 };

void setIndex(HWND page, _tagDEFIELD& context, long index, ElementBounds bounds) {
    tagFIELDREC* field = FieldOf(context);
    WORD lower = 0, upper = 0;
    if (field == nullptr || !bounds(field->address, lower, upper)) return;
    const long kept = std::clamp<long>(index, lower, std::max(lower, upper));
    SetAddressFieldValue(field->address, AddressField::ElementIndex, static_cast<DWORD>(kept));
    FillLocalDBControls(page, context, kChangePlain);
}

}  // namespace

void ShowElementIndex(HWND page, const uPLCADR& address, ElementBounds bounds) {
    WORD lower = 0, upper = 0;
    const bool shown = bounds(address, lower, upper);
    for (const int id : {kIndexLabel, kIndexEdit, kIndexSpin}) ShowAndEnablePageControl(page, id, shown);
    if (shown)
        SetPageTextIfDifferent(page, kIndexEdit, std::to_string(AddressFieldValue(address, AddressField::ElementIndex)));
}

bool ElementIndexCommand(HWND page, _tagDEFIELD& context, int id, int code, bool nested, ElementBounds bounds) {
    if (id != kIndexEdit) return false;
    if (code == EN_KILLFOCUS && !nested)
        setIndex(page, context, std::strtol(PageText(page, kIndexEdit).c_str(), nullptr, 10), bounds);
    return true;
}

bool ElementIndexSpin(HWND page, _tagDEFIELD& context, HWND control, int direction, ElementBounds bounds) {
    if (GetDlgCtrlID(control) != kIndexSpin) return false;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return true;
    const long step = direction == 0 ? 1 : direction == 1 ? -1 : 0;
    setIndex(page, context, static_cast<long>(AddressFieldValue(field->address, AddressField::ElementIndex)) + step,
             bounds);
    return true;
}

}  // namespace plc::codesys3
