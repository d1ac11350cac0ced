// The state of a command's user interface (menu item, toolbar button, status
// pane) as the update handlers set it: DoUpdate offers the request to a
// command target's routing, whose ON_UPDATE_COMMAND_UI handler answers.
#pragma once

#include "afx/CString.h"
#include "afxui/CCmdTarget.h"
#include "platform_afxui_export.h"

class CMenu;
class CWnd;

class PLATFORM_AFXUI_EXPORT CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;            // the item's position in m_pMenu
    CMenu* m_pMenu = nullptr;     // the menu of the item, or null
    CMenu* m_pSubMenu = nullptr;  // for a pop-up item: its pop-up, asked for by its first item's command
    CWnd* m_pOther = nullptr;     // the toolbar or status bar, or null

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    // Kept for the holder to show (menus of the window layer keep their texts).
    virtual void SetText(LPCSTR text);

    // Offers the request to the target; when no update handler answers and
    // disableIfNoHandler is set, the item is enabled only when the routing
    // has a handler for the command. TRUE when an update handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    // What the handlers set, for holders that apply it themselves.
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    CString m_strText;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bCheckChanged = FALSE;
    BOOL m_bTextChanged = FALSE;
};
