// Asks for the name of a new folder.
#pragma once

#include "afxui/afxwin.h"

class CNewFolderDlg : public CDialog {
public:
    explicit CNewFolderDlg(CWnd* parent = nullptr);

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
};
