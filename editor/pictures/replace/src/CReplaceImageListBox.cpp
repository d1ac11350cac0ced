/*
 * Turns right clicks and the keyboard's menu request into one pop-up menu whose commands go to the
 * parent dialog. WindowProc brings each request to client coordinates, and ShowContextMenu selects
 * the item there before opening the menu, so a command acts on the item clicked.
 */
#include "replace/CReplaceImageListBox.h"

#include "replace/resource.h"
#include "win32/module.h"
#include "win32ui/menus.h"

namespace {
// Its address identifies the module whose resources hold the menu.
const int kModuleAnchor = 0;
}

void CReplaceImageListBox::ShowContextMenu(CPoint client) {
    const int index = ItemFromClientPoint(client);
    // Setting the selection by code sends no LBN_SELCHANGE, so the parent is notified by hand. Off
    // any item the selection stays and the menu still opens.
    if (index >= 0 && GetCurSel() != index) {
        SetCurSel(index);
        // The dialog shows the information of the item it now has.
        ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(m_hWnd));
    }
    HMENU bar = ::LoadMenu(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(IDR_REPLACE_IMAGE_MENU));
    HMENU popup = bar ? ::GetSubMenu(bar, 0) : nullptr;
    if (popup) {
        POINT screen = client;
        ::ClientToScreen(m_hWnd, &screen);
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, ::GetParent(m_hWnd), nullptr);
    }
    // Destroying the bar destroys its pop-up too.
    if (bar) ::DestroyMenu(bar);
}

LRESULT CReplaceImageListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONDOWN) return 0;
    // Not passed on, so default handling cannot answer the same click with WM_CONTEXTMENU and open
    // a second menu.
    if (message == WM_RBUTTONUP) {
        ShowContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        // From the keyboard (-1, -1) the menu opens over the selected item.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The rectangle is already in client coordinates; 4 pixels inside it, the point hits the
        // selected item.
        RECT item{};
        if (at.x == -1 && at.y == -1 &&
            SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(GetCurSel()), reinterpret_cast<LPARAM>(&item)) != LB_ERR)
            at = POINT{item.left + 4, item.top + 4};
        else
            ::ScreenToClient(m_hWnd, &at);
        ShowContextMenu(CPoint(at.x, at.y));
        return 0;
    }
    return CImageListBox::WindowProc(message, wParam, lParam);
}
