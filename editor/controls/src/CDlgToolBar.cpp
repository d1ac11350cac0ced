#include "controls/CDlgToolBar.h"

#include "afxui/CCmdUI.h"
#include "win32ui/styles.h"

BOOL CDlgToolBar::CreateOver(CWnd* parent, UINT placeholderId, UINT resourceId) {
    CWnd* placeholder = parent ? parent->GetDlgItem(placeholderId) : nullptr;
    if (!placeholder) return FALSE;
    CRect place;
    placeholder->GetWindowRect(&place);
    parent->ScreenToClient(&place);
    const DWORD style = WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!Create(style, place, parent, kStandardId)) return FALSE;
    placeholder->ShowWindow(SW_HIDE);
    return LoadToolBar(resourceId);
}

void CDlgToolBar::CheckButton(int command, BOOL checked) {
    SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(command), MAKELONG(checked ? TRUE : FALSE, 0));
}

BOOL CDlgToolBar::IsButtonChecked(int command) const {
    return static_cast<BOOL>(
        SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0));
}

BYTE CDlgToolBar::LoadedButtonStyle(int command) const {
    const auto style = m_styles.find(command);
    return style == m_styles.end() ? BYTE{TBSTYLE_BUTTON} : style->second;
}

void CDlgToolBar::UpdateButtons(BOOL disableIfNoHandler) {
    CWnd* target = GetParent();
    if (!target || !IsWindowVisible()) return;
    for (int index = 0; index < GetButtonCount(); ++index) {
        const int command = GetButtonCommand(index);
        if (command <= 0 || IsButtonHidden(command)) continue;
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(command);
        ui.m_nIndex = static_cast<UINT>(index);
        ui.m_pOther = this;
        ui.DoUpdate(target, disableIfNoHandler);
        if (ui.m_bEnableChanged)
            SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELONG(ui.m_bEnabled ? TRUE : FALSE, 0));
        if (ui.m_bCheckChanged) CheckButton(command, ui.m_nCheck != 0);
    }
}

LRESULT CDlgToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kIdleUpdateMessage) {
        UpdateButtons(static_cast<BOOL>(wParam));
        return 0;
    }
    return CPavToolBarCtrl::WindowProc(message, wParam, lParam);
}
