// "Start panel": sends the start command to the panel on the serial link
// from a worker and shows its outcome. The one button reads "Cancel" while
// the worker runs and "OK" once it has said its result; either way it stops
// the link, waits for the worker and closes the dialog.
#pragma once

#include "pavimotransferdialogs_export.h"
#include "win32/thread.h"
#include "win32/types.h"

namespace transferdialogs {

class PAVIMOTRANSFERDIALOGS_EXPORT CStartDlg {
public:
    explicit CStartDlg(HWND parent);
    ~CStartDlg();
    CStartDlg(const CStartDlg&) = delete;
    CStartDlg& operator=(const CStartDlg&) = delete;

    INT_PTR DoModal();

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OnOK();

    HWND parent_;
    HWND dialog_ = nullptr;
    HANDLE thread_ = nullptr;
};

// The open start dialog (null when none is open) and its worker.
HWND StartWindow();
DWORD StartPanelThreadProc(LPVOID);

}  // namespace transferdialogs
