#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 590: the rectangle and attributes of an attribute command.
class CMacroDlgAttribute : public CMacroParamDlgBase {
public:
    explicit CMacroDlgAttribute(CWnd* parent);

    int m_nOpcode = 0;
    BYTE m_nRow = 0;
    BYTE m_nColumn = 0;
    BYTE m_nWidth = 0;
    BYTE m_nHeight = 0;
    BYTE m_nAttributes = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
