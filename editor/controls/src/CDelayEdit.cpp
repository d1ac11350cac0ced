/*
 * Holds back the edit's change notice until no change has come for m_nDelay milliseconds.
 * EN_CHANGE only restarts a timer here; when the timer fires, the control sends EN_CHANGE to its
 * parent itself.
 */
#include "controls/CDelayEdit.h"

#include "win32ui/messages.h"

BOOL CDelayEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_COMMAND || HIWORD(wParam) != EN_CHANGE || m_bPassing)
        return CEdit::OnChildNotify(message, wParam, lParam, result);
    // Every change starts the delay again.
    ::SetTimer(m_hWnd, kDelayTimer, m_nDelay, nullptr);
    if (result) *result = 0;
    return TRUE;
}

LRESULT CDelayEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kDelayTimer) {
        passChangeOn();
        return 0;
    }
    if (message == WM_DESTROY) ::KillTimer(m_hWnd, kDelayTimer);
    return CEdit::WindowProc(message, wParam, lParam);
}

void CDelayEdit::passChangeOn() {
    ::KillTimer(m_hWnd, kDelayTimer);
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    // The sent message comes back through OnChildNotify; the flag makes it pass there instead of
    // starting another delay.
    m_bPassing = true;
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), reinterpret_cast<LPARAM>(m_hWnd));
    m_bPassing = false;
}
