// The mode switching dialog: a worker switches an Ethernet or MPI panel to
// configuration mode (target 0) or operation mode (target 1) and posts the
// string ids of its steps; the dialog shows them with the panel's address.
#pragma once

#include "pavimotransferdialogs_export.h"
#include "win32/thread.h"
#include "win32/types.h"

namespace transferdialogs {

class PAVIMOTRANSFERDIALOGS_EXPORT CEthCommStatusDlg {
public:
    explicit CEthCommStatusDlg(HWND parent);
    ~CEthCommStatusDlg();
    CEthCommStatusDlg(const CEthCommStatusDlg&) = delete;
    CEthCommStatusDlg& operator=(const CEthCommStatusDlg&) = delete;

    int targetMode = 0;  // 0 configuration, 1 operation
    INT_PTR DoModal();

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    BOOL OnCommand(UINT id);
    void OnCancel();
    void End();

    HWND parent_;
    HWND dialog_ = nullptr;
    HANDLE thread_ = nullptr;
};

// The open mode switching dialog (null when none is open).
HWND ModeSwitchWindow();
DWORD SwitchToConfigThreadProc(LPVOID);
DWORD SwitchToOperThreadProc(LPVOID);

}  // namespace transferdialogs
