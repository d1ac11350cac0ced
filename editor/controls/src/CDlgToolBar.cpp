/*
 * Puts a toolbar in the place of a dialog's placeholder control and keeps its buttons in step with
 * the parent's command handlers. Creation takes over the placeholder's rectangle, hides it and
 * loads the buttons. On kIdleUpdateMessage, UpdateButtons asks the parent about the commands and
 * applies the changed states. Tooltip requests are answered from string resources.
 */
#include "controls/CDlgToolBar.h"

#include <cstring>

#include "afxui/CCmdUI.h"
#include "controls/ChainString.h"
#include "win32ui/commctrl.h"
#include "win32ui/styles.h"

BOOL CDlgToolBar::CreateOver(CWnd* parent, UINT placeholderId, UINT resourceId) {
    return CreateOver(parent, placeholderId, resourceId, kStandardId);
}

BOOL CDlgToolBar::CreateOver(CWnd* parent, UINT placeholderId, UINT resourceId, UINT id) {
    CWnd* placeholder = parent ? parent->GetDlgItem(placeholderId) : nullptr;
    if (!placeholder) return FALSE;
    CRect place;
    placeholder->GetWindowRect(&place);
    parent->ScreenToClient(&place);
    // CCS_NOPARENTALIGN and CCS_NORESIZE keep the common control from moving to the parent's edge
    // and choosing its own size, so it stays on the placeholder's rectangle.
    const DWORD style = WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!Create(style, place, parent, id)) return FALSE;
    // Hidden only after Create succeeded, so a failure leaves the placeholder visible.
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
        // Entries without a positive command have no handler to ask for, and a hidden button's
        // state cannot be seen.
        if (command <= 0 || IsButtonHidden(command)) continue;
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(command);
        ui.m_nIndex = static_cast<UINT>(index);
        ui.m_pOther = this;
        ui.DoUpdate(target, disableIfNoHandler);
        // The flags tell a state set during DoUpdate from one left alone; a button keeps the state
        // that was left alone.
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

CString CDlgToolBar::ToolTipOf(UINT command) {
    const CString text = controls::LoadChainString(command);
    const int lineBreak = text.Find('\n');
    // "Opens a file\nOpen" gives "Open"; a text without a line break is used whole.
    return lineBreak < 0 ? text : text.Mid(lineBreak + 1);
}

BOOL CDlgToolBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam) : nullptr;
    if (!header || header->hwndFrom != m_hWnd || header->code != TTN_GETDISPINFO)
        return CPavToolBarCtrl::OnChildNotify(message, wParam, lParam, result);
    const CString tip = ToolTipOf(static_cast<UINT>(header->idFrom));
    if (tip.IsEmpty()) return FALSE;
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    std::strncpy(info->szText, tip.GetString(), sizeof info->szText - 1);
    // strncpy writes no terminator when the tip fills the space, so the last byte is set here.
    info->szText[sizeof info->szText - 1] = '\0';
    info->lpszText = info->szText;
    if (result) *result = 0;
    return TRUE;
}
