// The panel password dialog "PasswordDlg": up to eight four-digit passwords
// with their rights, data-entry page ranges and automatic login or logout,
// and the logout time-out, checked before they are accepted.
#pragma once

#include "p32pavutil1_export.h"
#include "sPASSWORDREC.h"
#include "win32/types.h"
#include "win32ui/window.h"

// The caller's record; it lives in memory for the time of the call.
struct sPASSWORDDLG {
    DWORD* pageCount;      // pages used in the project
    BYTE* passwordCount;   // records in the password block
    DWORD reserved1;
    HGLOBAL passwords;     // passwordCount x 20 bytes, 0 when there are none
    DWORD reserved2;
    WORD logoutTimeout;    // 10 to 700; 600 when unset
};

inline constexpr int kPasswordRows = 8;
// The dialog sends it to itself to report a check that failed: wParam the
// string id of the message.
inline constexpr UINT kPasswordMessage = 1125;

extern "C" {
// 1 = OK (record updated), 0 = cancelled (record unchanged).
P32PAVUTIL1_EXPORT BOOL StartPasswordDlg(HWND parent, sPASSWORDDLG* record);
P32PAVUTIL1_EXPORT INT_PTR PasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}
