// CCardProgressDlg: the "Communication status" window of the card
// operations (dialog 140). It runs modally in a thread of its own; the card
// operations steer it with the CPM_ messages.
#pragma once

#include "afxui/afxwin.h"
#include "p32ssfdcappui_export.h"

class P32SSFDCAPPUI_EXPORT CCardProgressDlg : public CDialog {
public:
    explicit CCardProgressDlg(CWnd* parent = nullptr);

    CWnd m_progress;
    UINT m_programSize = 0;
    CString m_lastMessage;
    CString m_transferMode;
    bool m_updatesAllowed = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Answers a CPM_ message; false for any other message.
    bool handleProgressMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void showControl(int id, bool show);
    void enableControl(int id, bool enable);
};
