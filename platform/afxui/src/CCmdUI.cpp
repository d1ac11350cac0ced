#include "afxui/CCmdUI.h"

#include "afxui/CWnd.h"

void CCmdUI::Enable(BOOL on) {
    m_bEnabled = on ? TRUE : FALSE;
    m_bEnableChanged = TRUE;
    if (m_pMenu != nullptr) ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int check) {
    m_nCheck = check;
    m_bCheckChanged = TRUE;
    if (m_pMenu != nullptr)
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCSTR text) {
    m_strText = text ? text : "";
    m_bTextChanged = TRUE;
    // A menu item shows the new text and keeps its command and state.
    if (m_pMenu != nullptr && m_pSubMenu == nullptr) {
        const UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION);
        if (state == static_cast<UINT>(-1) || (state & (MF_POPUP | MF_SEPARATOR)) != 0) return;
        ::ModifyMenu(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)),
                     m_nID, m_strText.GetString());
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (target == nullptr) return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // No update handler: the item is enabled exactly when some target of the
    // routing handles the command itself.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO lookup;
        Enable(target->OnCmdMsg(m_nID, static_cast<int>(CN_COMMAND), this, &lookup));
    }
    return handled;
}
