#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 580: one number, caption, prompt and range by opcode.
class CMacroDlgNumberEntry : public CMacroParamDlgBase {
public:
    explicit CMacroDlgNumberEntry(CWnd* parent);

    int m_nOpcode = 0;
    int m_nValue = 0;
    CString m_strEntry;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
