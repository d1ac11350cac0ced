// CPasswordDlg: asks for the upload password of a panel whose project is
// protected. The typed text is only handed to the panel, never kept.
#pragma once

#include "afxui/afxwin.h"

class CPasswordDlg : public CDialog {
public:
    explicit CPasswordDlg(CWnd* parent = nullptr);
    CString m_password;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
