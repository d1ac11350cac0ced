/*
 * A tool bar whose drop-down buttons open a menu of commands below themselves. The manager's
 * button map decides which buttons do so, and the picked command goes to the notify window as if a
 * button had sent it. A double click also sets a shared flag before the base class handles the
 * message.
 */
#include "shell/PavToolBar.h"

#include "shell/PavToolBarMgr.h"
#include "win32ui/menus.h"

IMPLEMENT_DYNAMIC(CPavToolBar, CToolBar)

BOOL g_bStickyTool = FALSE;

LRESULT CPavToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) g_bStickyTool = TRUE;
    return CToolBar::WindowProc(message, wParam, lParam);
}

namespace {

// The tip of a command's prompt string (after the line break), else its number.
CString commandName(UINT command) {
    CString prompt;
    prompt.LoadString(command);
    // "Draw a line\nLine" gives "Line"; a prompt without a line break is used whole.
    const int newline = prompt.Find('\n');
    if (newline >= 0) prompt = prompt.Mid(newline + 1);
    if (prompt.IsEmpty()) prompt.Format("%u", command);
    return prompt;
}

}  // namespace

BOOL CPavToolBar::OnButtonClicked(UINT id, int index) {
    const SECToolBarMgr::ButtonMapEntry* entry = m_pManager != nullptr ? m_pManager->FindButtonMapEntry(id) : nullptr;
    if (entry == nullptr || entry->kind != SECToolBarMgr::ButtonMapEntry::DropDown || entry->commands.empty()) return FALSE;
    const HMENU list = ::CreatePopupMenu();
    for (UINT command : entry->commands) ::AppendMenu(list, MF_STRING, command, commandName(command).GetString());
    RECT button{};
    GetItemRect(index, &button);
    POINT below{button.left, button.bottom};
    ClientToScreen(&below);
    const HWND notify = NotifyWindow();
    // The menu returns the picked command and sends nothing itself, so the command goes out once,
    // below; 0 means the menu was dismissed.
    const auto chosen = static_cast<UINT>(::TrackPopupMenu(list, TPM_RETURNCMD | TPM_NONOTIFY, below.x, below.y, 0, notify, nullptr));
    ::DestroyMenu(list);
    if (chosen != 0) ::SendMessage(notify, WM_COMMAND, MAKEWPARAM(chosen, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    return TRUE;
}
