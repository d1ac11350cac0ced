// The prefix-table family's part of the controller reference page: in a
// restricted area (a drive command) the data format and the address text
// are fixed by the area, so the page offers neither for editing.
#include "PrefixTableFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"

namespace plc::prefixtable {
namespace {

void refresh(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const bool editable = !(ThisMember().restrictedLocksPage && IsAreaRestricted(AddressArea(field->address)));
    EnablePageControl(page, kPageFormat, editable);
    EnablePageControl(page, kPageAddress, editable);
    if (const auto own = ThisMember().pageRefresh) own(page, context);
}

}  // namespace

void SetPrefixTablePage(DriverDescription& d) {
    d.variants.page.form = PageForm::AddressOnly;
    d.variants.page.refreshesAtStart = true;
    d.pageHooks.refresh = refresh;
}

}  // namespace plc::prefixtable
