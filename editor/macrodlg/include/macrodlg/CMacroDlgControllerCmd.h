#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 596: the command string of a send command, in the escaped
// notation of macro texts, at most 60 characters.
class CMacroDlgControllerCmd : public CMacroParamDlgBase {
public:
    explicit CMacroDlgControllerCmd(CWnd* parent);

    int m_nOpcode = 0;
    CString m_strCommand;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
