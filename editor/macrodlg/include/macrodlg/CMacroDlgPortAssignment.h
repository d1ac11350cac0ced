#pragma once

#include "macrodlg/CMacroParamDlgBase.h"

// Dialog template 589: port, action and module address of a port assignment.
class CMacroDlgPortAssignment : public CMacroParamDlgBase {
public:
    explicit CMacroDlgPortAssignment(CWnd* parent);

    int m_nOpcode = 0;
    int m_nPort = 0;
    int m_nAction = 0;
    int m_nModule = 0;
    CComboBox m_moduleList;
    CComboBox m_actionList;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnActionChanged();
    void ShowModule(bool show);

    DECLARE_MESSAGE_MAP()
};
