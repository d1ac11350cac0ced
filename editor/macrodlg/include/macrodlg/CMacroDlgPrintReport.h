#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 583: the report to print, by its number in the report set.
class CMacroDlgPrintReport : public CMacroParamDlgBase {
public:
    explicit CMacroDlgPrintReport(CWnd* parent);

    SHORT m_nOpcode = 0;
    int m_nReport = 0;
    CComboBox m_list;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
};
