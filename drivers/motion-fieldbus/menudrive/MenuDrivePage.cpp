// The reference page of the menu-addressed drives: the menu list in menu
// order, and the "Display Format Only" flag of the drive flags.
#include <algorithm>
#include <vector>

#include "MenuDrive.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PageControls.h"
#include "plcframework/ReferencePage.h"
#include "plcframework/FormatTests.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"

namespace plc::menudrive {
namespace {

constexpr int kDisplayFormatOnly = 405;

// The menus the page offers the field, put in the member's display order.
void listMenusInOrder(HWND page, const tagFIELDREC& field) {
    HWND list = GetDlgItem(page, kPageArea);
    if (list == nullptr) return;
    std::vector<LONG> offered;
    const LRESULT count = SendMessage(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        offered.push_back(static_cast<LONG>(SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) & 0xFFFF));
    std::vector<LONG> ordered;
    for (const WORD area : ThisMember().displayOrder)
        if (std::find(offered.begin(), offered.end(), LONG{area}) != offered.end()) ordered.push_back(area);
    // The list compares its lines as a set: one in another order is filled anew.
    if (ordered != offered) SendMessage(list, CB_RESETCONTENT, 0, 0);
    FillCodeList(page, kPageArea, kAreaNameBase, ordered, AddressArea(field.address));
}

void refreshPage(HWND page, _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    if (!ThisMember().displayOrder.empty()) listMenusInOrder(page, *field);
    if (ThisMember().driveFlags) {
        const bool only = (field->address.bytes[kDriveFlagsByte] & kDisplayFormatOnly) != 0;
        CheckDlgButton(page, kDisplayFormatOnly, only ? BST_CHECKED : BST_UNCHECKED);
    }
}

bool onCommand(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    if (!ThisMember().driveFlags || id != kDisplayFormatOnly) return false;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr || code != BN_CLICKED || nested) return true;
    BYTE& flags = field->address.bytes[kDriveFlagsByte];
    if (IsDlgButtonChecked(page, kDisplayFormatOnly)) flags |= kDisplayFormatOnly;
    else flags &= static_cast<BYTE>(~kDisplayFormatOnly);
    return true;
}

}  // namespace

void SetMenuDrivePage(DriverDescription& d, const Member& member) {
    d.variants.page.form = PageForm::Common;
    d.variants.page.maxBitItems = 8 * 4;
    d.pageHooks.refresh = refreshPage;
    d.pageHooks.command = onCommand;
}

}  // namespace plc::menudrive
