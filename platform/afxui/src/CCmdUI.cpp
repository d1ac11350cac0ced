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
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (target == nullptr) return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) Enable(FALSE);
    return handled;
}
