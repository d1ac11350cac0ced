#include "controls/CDlgToolBar.h"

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
