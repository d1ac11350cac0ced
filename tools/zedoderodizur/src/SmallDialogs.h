// The data exchanger's small dialogs: the separator character, the number
// of bytes to upload, the mass memory and the command-line help.
#pragma once

#include "afxui/afxwin.h"

class CSeparatorDialog : public CDialog {
public:
    explicit CSeparatorDialog(CWnd* parent = nullptr);
    CString m_separator;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CGetUploadSizeDlg : public CDialog {
public:
    explicit CGetUploadSizeDlg(CWnd* parent = nullptr);
    UINT m_byteCount = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

class CSelSsfdcDlg : public CDialog {
public:
    CSelSsfdcDlg(CWnd* parent, int memory);
    int m_memory;  // 0 external, 1 internal, 2 USB

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

class CCmdLineHlpDlg : public CDialog {
public:
    explicit CCmdLineHlpDlg(CWnd* parent = nullptr);
};
