// GetMenuItemInfo and SetMenuItemInfo for the members the menus keep, and the
// item pictures shown in Qt menus.
#include <QAction>
#include <QIcon>
#include <QPixmap>

#include "menu_object.h"
#include "text_convert.h"
#include "win32ui/gdi.h"
#include "win32ui/menuitems.h"

namespace win32::ui {
namespace {

constexpr UINT kKnownMasks = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_BITMAP;
constexpr UINT kStateBits = MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT | MF_HILITE;

// A record the caller sized for this layout and whose mask asks only for
// members the menus keep.
bool usableRecord(const MENUITEMINFO* info) {
    if (!info || info->cbSize < sizeof(MENUITEMINFO) || (info->fMask & ~kKnownMasks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

MenuItem* itemOf(HMENU menu, UINT item, BOOL byPosition) {
    return findMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
}

}  // namespace

void showItemPicture(QAction& action, const MenuItem& item) {
    const QImage* picture = item.bitmap ? imageOfBitmap(item.bitmap) : nullptr;
    if (picture && !picture->isNull()) action.setIcon(QIcon(QPixmap::fromImage(*picture)));
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
    if (!usableRecord(info)) return FALSE;
    const MenuItem* found = itemOf(menu, item, byPosition);
    if (!found) return FALSE;
    if (info->fMask & MIIM_STATE) info->fState = found->flags & kStateBits;
    if (info->fMask & MIIM_ID) info->wID = static_cast<UINT>(found->id);
    if (info->fMask & MIIM_BITMAP) info->hbmpItem = found->bitmap;
    if (info->fMask & MIIM_STRING) {
        if (info->dwTypeData && info->cch > 0)
            copyToBuffer(found->text, info->dwTypeData, static_cast<int>(info->cch));
        info->cch = static_cast<UINT>(found->text.size());
    }
    return TRUE;
}

extern "C" BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    if (!usableRecord(info)) return FALSE;
    MenuItem* found = itemOf(menu, item, byPosition);
    if (!found) return FALSE;
    if (info->fMask & MIIM_STATE) found->flags = (found->flags & ~kStateBits) | (info->fState & kStateBits);
    if (info->fMask & MIIM_ID) found->id = info->wID;
    if (info->fMask & MIIM_STRING) found->text = info->dwTypeData ? info->dwTypeData : "";
    if (info->fMask & MIIM_BITMAP) found->bitmap = info->hbmpItem;
    return TRUE;
}
