/*
 * Loads the strip of 16-pixel tree pictures, with magenta as the see-through colour, and runs the
 * views' shortcut menus: one helper brings the main window forward and reads the pointer's
 * position, another shows a menu at such a position.
 */
#include "opcapp/ViewSupport.h"

#include "opcapp/resource.h"

#include <afxui/CWinApp.h>
#include <afxui/CWnd.h>
#include <win32/module.h>
#include <win32ui/gdi.h>
#include <win32ui/menus.h>
#include <win32ui/window.h>

namespace opcapp {

HIMAGELIST LoadViewImages()
{
    return ImageList_LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_TREE_IMAGES), 16, 1, RGB(255, 0, 255),
                               IMAGE_BITMAP, 0);
}

POINT ActivateForContextMenu()
{
    // Windows closes a popup menu on a click elsewhere only when its owner is the foreground
    // window.
    if (CWnd* main = AfxGetMainWnd())
        ::SetForegroundWindow(main->m_hWnd);
    POINT screen{};
    GetCursorPos(&screen);
    return screen;
}

void TrackContextMenu(UINT menuId, POINT screen)
{
    const HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(menuId));
    if (!menu)
        return;
    CWnd* main = AfxGetMainWnd();
    // A menu resource's top level is a bar, so its first submenu is what pops up; the chosen
    // command reaches the main window as WM_COMMAND.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, screen.x, screen.y, 0, main ? main->m_hWnd : nullptr, nullptr);
    DestroyMenu(menu);
}

}  // namespace opcapp
