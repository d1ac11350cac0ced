/*
 * Puts a time picker over a placeholder in a dialog and carries the time as seconds since
 * midnight. CreateOver has to succeed first, since SetSeconds and GetSeconds work by messages to
 * the created window.
 */
#include "controls/CTimeOfDayEdit.h"

#include "win32ui/styles.h"

namespace {

constexpr int kIdOffset = 1000;

}  // namespace

BOOL CTimeOfDayEdit::CreateOver(CWnd* dialog, int placeholderId) {
    CWnd* placeholder = dialog ? dialog->GetDlgItem(placeholderId) : nullptr;
    if (!placeholder) return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
    if (!CreateEx(0, DATETIMEPICK_CLASS, "", WS_CHILD | WS_TABSTOP | DTS_TIMEFORMAT | DTS_UPDOWN, rect, dialog,
                  static_cast<UINT>(placeholderId + kIdOffset)))
        return FALSE;
    // Puts the new control right behind the placeholder in z-order, so it takes that place in the
    // tab order.
    SetWindowPos(placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

void CTimeOfDayEdit::SetSeconds(DWORD seconds) {
    // The day the time of day is kept on: 30 December 1899.
    SYSTEMTIME time{1899, 12, 6, 30, 0, 0, 0, 0};
    // For example, 45296 seconds split into 12:34:56.
    time.wHour = static_cast<WORD>(static_cast<BYTE>(seconds / 3600));
    time.wMinute = static_cast<WORD>(seconds / 60 % 60);
    time.wSecond = static_cast<WORD>(seconds % 60);
    SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

DWORD CTimeOfDayEdit::GetSeconds() const {
    SYSTEMTIME time{};
    // A control that reports no valid time reads as 0, the same as midnight.
    if (SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID) return 0;
    return DWORD{time.wHour} * 3600 + DWORD{time.wMinute} * 60 + time.wSecond;
}
